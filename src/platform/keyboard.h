// The PC's keyboard as the program reads it: keystrokes while standard input
// is the terminal, with a SIGINT standing for Ctrl-Break; and, with standard
// input redirected, its bytes one at a time, untranslated. The program has
// one, the user's (platform/terminal_keyboard.h); its start-up puts it in
// use.
#pragma once

#include <optional>

#include "platform/key_decoder.h"

namespace platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;

    // True when keys come from the keyboard (standard input is the
    // terminal), false when bytes come from redirected standard input.
    virtual bool is_console() = 0;

    // Whether a keystroke waits, waiting up to wait_ms for one to come (0:
    // only what has already come; -1: until one comes, or at once when there
    // is nothing to wait on). A Ctrl-Break request counts as a waiting
    // keystroke.
    virtual bool keystroke_waiting(int wait_ms) = 0;

    // Waits until take_keystroke() has its answer ready (a keystroke, a
    // Ctrl-Break request, or nothing to wait on), or the terminal's window
    // changes size first: then false, with nothing taken, so that the
    // caller can draw again before it waits on.
    virtual bool wait_for_keystroke_or_resize() = 0;

    // Takes the next keystroke, waiting for it. A Ctrl-Break request, or a
    // wait with nothing to wait on, gives (00h, 00h).
    virtual Keystroke take_keystroke() = 0;

    // Redirected standard input: the next byte, waiting for it; nothing
    // once standard input has ended (or cannot be read).
    virtual std::optional<unsigned char> read_stdin_byte() = 0;
};

void use_keyboard(Keyboard& keyboard);
// The keyboard in use.
Keyboard& keyboard();

}  // namespace platform
