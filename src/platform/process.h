// Running a child process and waiting for it, as DOS load and execute did,
// and handing the terminal to it and back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The terminal back from a child (which got it through
// reset_terminal_mode(), platform/console.h), and the program's raw mode
// comes back. A child that exited chose the mode it left, which becomes the
// user's mode; one that a signal killed chose nothing, and the mode it was
// given is put back.
void take_terminal_back(bool child_was_killed);

enum class RunOutcome {
    ran,             // whatever became of it
    cannot_run,      // no such program, not a program, no permission, ...
    out_of_memory,   // no memory or no process slot for it (ENOMEM, EAGAIN)
    too_many_files,  // no file handle left for it, the program's or the system's (EMFILE, ENFILE)
};

struct ChildEnd {
    RunOutcome outcome = RunOutcome::ran;
    int exit_status = 0;  // when it exited
    int killed_by = 0;    // the signal that ended it; 0 when it exited
    // Ctrl-C ended it: SIGINT killed it, or it exited as a shell does after
    // Ctrl-C ended its command (128 + SIGINT).
    bool interrupted = false;
};

// Runs the command interpreter with the arguments and waits until it has
// ended: the program at interpreter_path, or the program's own interpreter
// (platform/interpreter.h) when there is none. While it runs the program
// ignores SIGINT and SIGQUIT, so a Ctrl-C or Ctrl-\ at the terminal reaches
// the child alone; the child gets every signal with its default action. A
// terminating signal that reaches the program meanwhile is passed on to the
// child, and stays pending for the program to act on once the child ended.
ChildEnd run_interpreter_and_wait(const std::optional<std::string>& interpreter_path,
                                  const std::vector<std::string>& arguments);

}  // namespace platform
