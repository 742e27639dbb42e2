#include "platform/terminal_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace platform {

namespace {

// Enough bytes of the queue for any one keystroke.
constexpr std::size_t kLookahead = 64;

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
    std::deque<unsigned char>& queue() override { return tty_queue(); }
    bool fill_queue(int timeout_ms) override { return tty_fill_queue(timeout_ms); }
};

}  // namespace

TerminalInput& user_terminal_input() {
    static UserTerminal terminal;
    return terminal;
}

TerminalKeyboard::TerminalKeyboard(TerminalInput& input) : input_(input) {}

// Decodes the head of the queue, dropping what names no key. True when a
// keystroke is now held; false when the queue is empty or holds only the
// start of a sequence.
bool TerminalKeyboard::hold_head(bool timed_out) {
    std::deque<unsigned char>& queue = input_.queue();
    while (!queue.empty()) {
        const std::string bytes(queue.begin(), queue.begin() + std::ptrdiff_t(std::min(queue.size(), kLookahead)));
        const DecodedKey decoded =
            timed_out ? decode_key_at_timeout(bytes, input_.erase_byte()) : decode_key(bytes, input_.erase_byte());
        if (decoded.match == KeyMatch::partial) return false;
        queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(decoded.length));
        if (decoded.match == KeyMatch::complete) {
            held_ = decoded.key;
            return true;
        }
    }
    return false;
}

// Reads from the terminal until a keystroke is held, a Ctrl-Break request
// has come, or wait_ms (-1: no limit) has passed with nothing to decode;
// with until_resize, also until the window changes size.
bool TerminalKeyboard::settle(int wait_ms, bool until_resize) {
    bool waited = false;
    for (;;) {
        if (take_break_request()) break_pending_ = true;
        if (break_pending_ || held_) return true;
        if (hold_head(false)) return true;
        if (!input_.queue().empty()) {  // the start of a sequence: wait for the rest
            if (!input_.fill_queue(kEscapeMilliseconds)) hold_head(true);
            continue;
        }
        if (!input_.can_wait() || (waited && wait_ms >= 0)) return false;
        if (until_resize && window_size_change_pending()) return false;
        input_.fill_queue(wait_ms);
        waited = true;
    }
}

bool TerminalKeyboard::is_console() { return input_.is_standard_input(); }

bool TerminalKeyboard::keystroke_waiting(int wait_ms) { return settle(wait_ms); }

bool TerminalKeyboard::wait_for_keystroke_or_resize() {
    if (!input_.can_wait()) return true;
    return settle(-1, true);
}

Keystroke TerminalKeyboard::take_keystroke() {
    // Without a terminal nothing can come: the wait ends as a Ctrl-Break.
    if (!settle(-1) || break_pending_) {
        break_pending_ = false;
        return kCtrlBreak;
    }
    const Keystroke key = *held_;
    held_.reset();
    return key;
}

std::optional<unsigned char> TerminalKeyboard::read_stdin_byte() {
    for (;;) {
        // The wait acts on terminating signals; a Ctrl-Break request is
        // left for the keyboard, which is not being read.
        if (wait_readable(STDIN_FILENO, -1) != WaitResult::ready) continue;
        unsigned char byte = 0;
        const ssize_t n = read(STDIN_FILENO, &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return std::nullopt;
    }
}

Keyboard& terminal_keyboard() {
    static TerminalKeyboard keyboard(user_terminal_input());
    return keyboard;
}

}  // namespace platform
