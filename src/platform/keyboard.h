// The PC keyboard buffer on a terminal: keystrokes decoded from the bytes the
// terminal sends (every byte read from it goes through the one input queue
// of tty.h), with a SIGINT standing for Ctrl-Break; and, with standard input
// redirected, its bytes one at a time, untranslated.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"

namespace platform {

// True when keys come from the keyboard (standard input is the terminal),
// false when bytes come from redirected standard input.
bool keyboard_is_console();

// Whether a keystroke waits, waiting up to wait_ms for one to come (0: only
// what the terminal has already sent). The rest of a sequence begun is
// waited for up to the escape time. A Ctrl-Break request (SIGINT) counts as
// a waiting keystroke.
bool keystroke_waiting(int wait_ms);

// Waits until take_keystroke() has its answer ready (a keystroke, a
// Ctrl-Break request, or no terminal to wait on), or the terminal's window
// changes size first: then false, with nothing taken, so that the caller
// can draw again before it waits on.
bool wait_for_keystroke_or_resize();

// Takes the next keystroke, waiting for it. A Ctrl-Break request gives
// (00h, 00h).
Keystroke take_keystroke();

// Redirected standard input: the next byte, waiting for it; nothing once
// standard input has ended (or cannot be read).
std::optional<unsigned char> read_stdin_byte();

// Tests: the keyboard as if standard input were the terminal, giving these
// keystrokes, or the keystrokes that these terminal bytes give (Backspace
// sending erase_byte); or redirected standard input holding these bytes.
// When the keystrokes run out, the keyboard gives Ctrl-Break, so that a wait
// for a key ends. end_keyboard_script_for_test() puts the real keyboard back.
void script_keystrokes_for_test(const std::vector<Keystroke>& keystrokes);
void script_terminal_bytes_for_test(std::string_view bytes, unsigned char erase_byte = 0x7F);
void script_stdin_for_test(std::string_view bytes);
void end_keyboard_script_for_test();

}  // namespace platform
