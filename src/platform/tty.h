// The user's terminal: its handle, its input mode and its reads. Used inside
// the platform layer only: the keyboard, the display and the console prompt
// are built on it; every byte read from it goes to the keyboard's queue
// (user_terminal_input(), platform/terminal_keyboard.h).
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct Terminal;          // platform/console.h
enum class TerminalMode;  // platform/console.h

// The terminal the program runs at from now on; the mode it is in now is
// the one to put back.
void tty_start(const Terminal& terminal);

// -1 when the process has no terminal at all.
int tty_fd();
bool stdin_is_terminal();
bool stdout_is_terminal();

// Raw mode (no ISIG, ICANON, ECHO, IEXTEN, IXON, ICRNL) is entered only when
// standard input is the terminal; the user's mode is put back exactly as it
// was kept, whatever mode the terminal is in (a child that a signal killed
// may have set any).
void tty_set_mode(TerminalMode mode);
// The terminal as the user had it: the cursor as found, once the display
// was written to, and the user's mode, once raw mode was set. In the
// background the mode is left to the job in the foreground (a change would
// stop the program on SIGTTOU, as when the shell's kill ends a stopped job
// by continuing it in the background).
void tty_reset_mode();
// Async-signal-safe: whether the program's process group is the terminal's
// foreground one (or the terminal is not its controlling one).
bool tty_in_foreground();
// A child has left the terminal in some mode; that mode becomes the user's,
// the one to put back at the end, as DOS keeps the break setting a command
// left.
void tty_take_current_as_user_mode();

// The terminal's codes that show the cursor in its own shape, which the
// endings send once the display was used.
void tty_set_cursor_reset(std::string_view codes);
// Async-signal-safe: shows the cursor, resets its shape and puts back the
// saved mode. Safe to call when nothing was changed.
void restore_terminal_from_signal_handler();
// Async-signal-safe, for a program that went on after a stop: raw mode
// again, when the program had it (not while a command has the terminal)
// and is in the foreground. In the background it leaves the mode alone (a
// change there would stop it again); its next read of the terminal stops
// it, and the next going on in the foreground takes the terminal.
void tty_take_back_after_stop();
// Notes that the display was written to, so the ending puts the cursor back.
void tty_note_display_used();

// Writes all bytes to the terminal in one go (retrying short writes).
void tty_write(std::string_view bytes);

enum class WaitResult { ready, timeout, signal };
// Waits until fd is readable, the timeout (ms, -1 for ever) passes, or a
// signal comes. A terminating signal runs the termination hook first.
WaitResult wait_readable(int fd, int timeout_ms);

// Reads what arrives within timeout_ms, for the keyboard's queue or as a
// reply to a query.
// A terminal that has gone (a read that gives the end of the input or
// EIO) is the hang-up: the program ends as on SIGHUP.
std::string tty_read_raw(int timeout_ms);

}  // namespace platform
