// Signals stand in for the keys and events that DOS delivered by interrupt.
// With the terminal in raw mode Ctrl-C arrives as a byte, so a SIGINT (from
// kill, or from a terminal that is not in raw mode) stands for the PC's
// Ctrl-Break keystroke. Every other signal whose default action ends a
// process (SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, ...; SIGKILL aside)
// ends the program through its ending steps, which put the terminal back.
// Handlers only note what came; the program acts on it at its next wait or
// file operation. A crash puts the terminal back and ends as the crash.
#pragma once

#include <string>

namespace platform {

// Called, outside any signal handler, when a terminating signal has come.
// The program's hook does not return (it unwinds to the ending steps).
using TerminationHook = void (*)(int signal_number);

void install_signal_handlers(TerminationHook hook);

// True once for every SIGINT that came since the last call.
bool take_break_request();

// Runs the termination hook if a terminating signal is pending.
void check_termination();
// The terminating signal that has come and not been acted on yet, or 0.
int pending_termination_signal();
// The terminal has gone without a SIGHUP (the program in a session of its
// own, or the signal lost): the program ends as if SIGHUP had come.
void hang_up();
// The same, noted only, for the program to act on once the command that
// runs has ended: a SIGHUP is pending as if it had come.
void note_hang_up();
// Whether the program was started with SIGHUP ignored (nohup): it keeps it
// ignored, and so do its commands, and a terminal that goes away while a
// command runs is no hang-up. (A read of a terminal that has gone still
// ends the program: nothing can come from it.)
bool hang_up_ignored();
// The last step of a program that ended for a signal, its ending steps
// done: a signal whose default action ends a process without a core dump
// is raised again with that action, so that the parent sees the death by
// it (a shell's loop stops at a Ctrl-C). Returns for 0 and for a signal
// whose default action dumps core, which a healthy program does not do:
// its exit status 128 + N tells of it.
void end_by_signal(int signal_number);
// "Killed", "Segmentation fault", ...
std::string signal_description(int signal_number);

// Signals that the interpreter's children must get with their default action,
// and the parent's handlers to put back afterwards.
void ignore_interactive_signals();  // SIGINT and SIGQUIT ignored while a child runs
void restore_interactive_signals();
void reset_signals_in_child();  // every handler back to its default (SIGHUP stays ignored under nohup)

// The read end of a pipe that every handled signal writes a byte to, so a
// wait in poll() wakes up at once.
int signal_wake_fd();
void drain_signal_wake_fd();

// Job control. SIGTSTP puts the terminal back as at an ending and stops
// the program by the signal's default action; once it goes on (SIGCONT,
// after SIGTSTP or SIGSTOP) it takes the terminal again, and notes it as a
// change of the window's size (which goes unsignalled while the program is
// stopped) and as a going on: take_continue() is true once after each.
// Installed with the handlers above. (A Ctrl-Z typed in raw mode is no
// signal but the byte 1Ah.)
bool take_continue();

// SIGWINCH: the terminal's window changed size. The handler notes it (and
// wakes a wait like the others); take_window_size_change() is true once
// after each change, window_size_change_pending() looks without taking.
void watch_window_size();
bool take_window_size_change();
bool window_size_change_pending();

}  // namespace platform
