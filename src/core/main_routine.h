// Start-up, the main routine and the whole run of the program.
#pragma once

namespace klordeck {

// Runs the program once: start-up, then exactly one mode, then the ending
// steps. Gives the exit status for main() to return.
int run_program();

// Reads the command tail and runs build mode for C, play mode otherwise.
// Does not return.
[[noreturn]] void main_routine();

}  // namespace klordeck
