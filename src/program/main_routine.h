// The program itself: start-up, the main routine and the whole run. It sits
// above everything else: the main routine runs one of the modes, and
// start-up puts the services' steps into the ending steps of core.
#pragma once

#include <functional>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/file_host.h"
#include "platform/keyboard.h"

namespace klordeck {

// What the program runs on: the DOS it asks for its version and command
// tail, the host under the DOS file services, the keyboard and the
// terminal. Start-up puts them in use.
struct Machine {
    platform::DosProcess& dos;
    platform::FileHost& files;
    platform::Keyboard& keyboard;
    platform::Terminal terminal;
};

// The host's: its file system, the user's keyboard and terminal, and the
// process as given.
Machine host_machine(platform::DosProcess& process);

// Runs the program once: start-up, then exactly one mode, then the ending
// steps. Gives the exit status for main() to return.
int run_program(const Machine& machine);

// The same run with another body in place of the main routine: start-up,
// the body, the normal end, the ending steps. For the small test programs
// built on the program's services.
int run_with_startup(const Machine& machine, const std::function<void()>& body);

// Reads the command tail and runs build mode for C, play mode otherwise.
// Does not return.
[[noreturn]] void main_routine();

}  // namespace klordeck
