// The user's terminal as the keyboard reads it, and redirected standard
// input read a byte at a time.
#include "platform/terminal_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/charset.h"
#include "platform/console.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace platform {

namespace {

class UserTerminal final : public TerminalInput {
public:
    bool is_standard_input() override { return !stdin_redirected(); }
    bool can_wait() override { return tty_fd() >= 0; }
    // As the user's mode has it (raw mode leaves it as it is); 7Fh when the
    // terminal does not say.
    unsigned char erase_byte() override {
        static const unsigned char erase = [] {
            struct termios mode {};
            if (tty_fd() >= 0 && tcgetattr(tty_fd(), &mode) == 0 && mode.c_cc[VERASE] != _POSIX_VDISABLE) {
                return static_cast<unsigned char>(mode.c_cc[VERASE]);
            }
            return static_cast<unsigned char>(0x7F);
        }();
        return erase;
    }
    std::deque<unsigned char>& queue() override { return queue_; }
    bool fill_queue(int timeout_ms) override {
        const std::string bytes = tty_read_raw(timeout_ms);
        add(bytes);
        return !bytes.empty();
    }
    void add(std::string_view bytes) {
        const std::string keys = terminal_input_as_utf8(bytes);
        queue_.insert(queue_.end(), keys.begin(), keys.end());
    }

private:
    // Every byte read from the terminal and not yet taken, in arrival order:
    // keys, and what came around a reply the display asked for.
    std::deque<unsigned char> queue_;
};

UserTerminal& the_user_terminal() {
    static UserTerminal terminal;
    return terminal;
}

}  // namespace

TerminalInput& user_terminal_input() { return the_user_terminal(); }

void queue_terminal_bytes(std::string_view bytes) { the_user_terminal().add(bytes); }

std::optional<unsigned char> TerminalKeyboard::read_stdin_byte() {
    for (;;) {
        // The wait acts on terminating signals; a Ctrl-Break request is
        // left for the keyboard, which is not being read.
        if (wait_readable(STDIN_FILENO, -1) != WaitResult::ready) continue;
        unsigned char byte = 0;
        const ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 1) return byte;
        // Interrupted, back to the wait, which acts on the signal.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return std::nullopt;
    }
}

Keyboard& terminal_keyboard() {
    static TerminalKeyboard keyboard(user_terminal_input());
    return keyboard;
}

}  // namespace platform
