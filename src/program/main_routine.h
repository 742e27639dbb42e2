// The program itself: start-up, the main routine and the whole run. It sits
// above everything else: the main routine runs one of the modes, and
// start-up puts the services' steps into the ending steps of core.
#pragma once

#include <functional>

namespace klordeck {

// Runs the program once: start-up, then exactly one mode, then the ending
// steps. Gives the exit status for main() to return.
int run_program();

// The same run with another body in place of the main routine: start-up,
// the body, the normal end, the ending steps. For the small test programs
// built on the program's services.
int run_with_startup(const std::function<void()>& body);

// Reads the command tail and runs build mode for C, play mode otherwise.
// Does not return.
[[noreturn]] void main_routine();

}  // namespace klordeck
