// The process services that DOS gives a program: its version, its command
// tail, its environment and its exit. On POSIX they come from the process.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct DosVersion {
    int major;
    int minor;
};

// Records argc/argv for raw_command_tail(). Called once by main().
void init_process(int argc, char** argv);

// The DOS version the program runs under: 5.00 on this platform, unless a
// test has put another one in its place.
DosVersion dos_version();
void set_dos_version_for_test(DosVersion version);
void reset_dos_version_for_test();

// The bytes DOS would have stored in the program segment prefix from 81h:
// the arguments joined by single blanks (with the leading blank DOS keeps),
// cut to 126 bytes, then a carriage return.
std::string raw_command_tail();
void set_command_tail_for_test(const std::string& text_after_program_name);
void reset_command_tail_for_test();

// The environment strings of the process, in order ("NAME=value").
std::vector<std::string> environment_strings();

// Leaves the process at once with the given status. Only main() and a
// child process use it; the program's endings return to main instead.
[[noreturn]] void exit_process(int status);

}  // namespace platform
