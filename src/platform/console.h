// The DOS console services the program's core needs: whether the standard
// handles are redirected, DOS break checking (the terminal's input mode),
// character output to standard output, and the keyboard wait of the
// console prompt.
#pragma once

#include <string_view>

namespace platform {

// The terminal the program runs at: the handle it is reached by (-1: there
// is none), and whether standard input and standard output are it.
struct Terminal {
    int fd = -1;
    bool is_stdin = false;
    bool is_stdout = false;
};

// The process's own: its controlling terminal, or standard input or output
// when they are one and there is no controlling terminal.
Terminal find_terminal();

// Start-up: the program runs at this terminal, from now on.
void console_start(const Terminal& terminal);

// A standard handle is redirected exactly when it is not a terminal.
bool stdin_redirected();
bool stdout_redirected();

// DOS break checking as the terminal's input mode: raw ("break checking
// off"), in which Ctrl-C, Ctrl-Z and Ctrl-\ arrive as bytes, or the user's,
// the saved break setting: the mode found at start, or the one a command
// left.
enum class TerminalMode { user, raw };
void set_terminal_mode(TerminalMode mode);
// What the program leaves behind, at its end and for a command: standard
// output flushed, the user's mode put back exactly, and the cursor as found.
void reset_terminal_mode();

// Output to standard output, in order. While it is redirected the bytes are
// buffered; stdout_flush() writes them out (before a command runs, before a
// wait for input, at the end). A failed write is ignored, as DOS ignores it.
void stdout_write(std::string_view bytes);
void stdout_flush();

// The console prompt's pause, its discarding of keys typed ahead and its
// wait for one key press (any key; a Ctrl-Break counts as one).
void pause_milliseconds(int milliseconds);
void discard_typeahead();
void wait_for_any_key();

}  // namespace platform
