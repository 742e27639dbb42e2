// The user's terminal: its handle, its input mode and one queue for every
// byte read from it. Used inside the platform layer only: the keyboard, the
// display and the console prompt are built on it.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace platform {

struct Terminal;  // platform/console.h

// The terminal the program runs at from now on; the mode it is in now is
// the one to put back.
void tty_start(const Terminal& terminal);

// -1 when the process has no terminal at all.
int tty_fd();
bool stdin_is_terminal();
bool stdout_is_terminal();

// Raw input mode (no ISIG, ICANON, ECHO, IEXTEN, IXON, ICRNL): entered only
// when standard input is the terminal. The mode found first is kept, and
// every restore puts back exactly that copy.
void tty_enter_raw();
void tty_restore_saved();
// The child leaves the terminal in some mode; that mode becomes the one to
// put back at the end, as DOS keeps the break setting a command left.
void tty_save_current_as_user_mode();
// Puts the saved mode back on the terminal, raw mode or not (after a child
// that a signal killed, whatever mode it had set).
void tty_put_back_user_mode();
bool tty_raw_active();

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

// Bytes read from the terminal and not yet taken, in arrival order.
std::deque<unsigned char>& tty_queue();
// Bytes read from the terminal, into the queue as the keyboard decodes them
// (converted from the locale's character set).
void tty_queue_bytes(std::string_view bytes);
// Reads what the terminal has within timeout_ms into the queue.
// Returns false when nothing came.
bool tty_fill_queue(int timeout_ms);
// Reads what arrives within timeout_ms without queueing it (for replies).
// A terminal that has gone (a read that gives the end of the input or
// EIO) is the hang-up: the program ends as on SIGHUP.
std::string tty_read_raw(int timeout_ms);

}  // namespace platform
