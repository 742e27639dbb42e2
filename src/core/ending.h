// Every way the program ends: the error end with its run-time error report,
// the normal end, the break ending, the start-up failures and the signals.
// Each ends by unwinding (ProgramEnding) to run_program(), where the ending
// steps run: every file closed, the console prompt after an error, the
// terminal put back, and the exit status returned to main().
#pragma once

#include "core/call_site.h"
#include "core/messages.h"

namespace klordeck {

// Thrown by every ending; caught only by run_program(). Not a
// std::exception, so that nothing else catches it by accident.
struct ProgramEnding {};

// Steps that the services add to the ending steps. The services sit above
// this part of the program (they end it through raise_error), so it calls
// their steps through this table, which start-up fills. Unset steps are
// absent.
struct AddedSteps {
    void (*close_all_files)() = nullptr;  // ending step 1
    void (*screen_restore)() = nullptr;   // ending step 3
};
AddedSteps& added_steps();

// The error end: the report (a line break, the message text, for ordinary
// errors " in module KLORDECK at address SSSS:OOOO", a line break), then the
// ending steps.
[[noreturn]] void raise_error(ErrorNumber error, const SourcePlace& where = SourcePlace::current());
// The normal end. Its exit status is 0, or the failing status of the
// command that play mode ran, passed on so that a caller sees the failure.
[[noreturn]] void end_program(int exit_status = 0);
// Ctrl-C or Ctrl-Break in line entry ("*Break*" right after the typed
// text), with the console prompt's key wait.
[[noreturn]] void break_ending();
// A command that Ctrl-C ended: "*Break*", and the end at once, without the
// key wait, since the user has pressed the key that stops the program.
[[noreturn]] void command_break_ending();
// A terminating signal came (or ended a command): exit status 128 + N, no
// console prompt, and the signal is the ending signal.
[[noreturn]] void signal_ending(int signal_number);

// Carries out the ending steps once an ending has been thrown, and gives the
// exit status: the last thing a run of the program does.
int carry_out_ending_steps();

// The state the endings keep: each ending sets all three.
ErrorNumber current_error_number();
int exit_status();
// The signal that the program ends by, once its ending steps are done (a
// break is SIGINT), so that its parent sees it end by that signal and a
// shell's loop stops; 0 for every other ending.
int ending_signal();

}  // namespace klordeck
