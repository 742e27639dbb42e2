// The user's keyboard: keystrokes decoded from the bytes the terminal sends
// (every byte read from it goes through the one queue of the user's
// terminal input), and, with standard input redirected, the bytes of
// standard input.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace platform {

// The bytes a terminal sends, as the keyboard takes them.
class TerminalInput {
public:
    virtual ~TerminalInput() = default;
    // Whether standard input is this terminal, so that keys come from it.
    virtual bool is_standard_input() = 0;
    // Whether there is a terminal to wait on for more bytes.
    virtual bool can_wait() = 0;
    // The byte its Backspace key sends.
    virtual unsigned char erase_byte() = 0;
    // The bytes it has sent and nobody has taken yet, in arrival order.
    virtual std::deque<unsigned char>& queue() = 0;
    // Reads what it sends within timeout_ms (-1: no limit) into the queue;
    // false when nothing came.
    virtual bool fill_queue(int timeout_ms) = 0;
};

// The user's terminal, the one real TerminalInput.
TerminalInput& user_terminal_input();
// Bytes read from the user's terminal outside the keyboard's own reads (around
// a reply to a query), into its queue as it decodes them: converted from the
// locale's character set.
void queue_terminal_bytes(std::string_view bytes);

// Keys as a terminal sends them; the rest of a sequence begun is waited for
// up to the escape time.
class TerminalKeyboard final : public Keyboard {
public:
    explicit TerminalKeyboard(TerminalInput& input);

    bool is_console() override;
    bool keystroke_waiting(int wait_ms) override;
    bool wait_for_keystroke_or_resize() override;
    Keystroke take_keystroke() override;
    std::optional<unsigned char> read_stdin_byte() override;

private:
    bool hold_head(bool timed_out);
    bool settle(int wait_ms, bool until_resize = false);

    TerminalInput& input_;
    // A keystroke decoded from the queue and not yet taken, and a Ctrl-Break
    // request not yet taken; the request comes first.
    std::optional<Keystroke> held_;
    bool break_pending_ = false;
};

// The user's keyboard, on the user's terminal.
Keyboard& terminal_keyboard();

}  // namespace platform
