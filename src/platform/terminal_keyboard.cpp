#include "platform/terminal_keyboard.h"

#include <algorithm>
#include <string>

#include "platform/signals.h"

namespace platform {

namespace {

// Enough bytes of the queue for any one keystroke.
constexpr std::size_t kLookahead = 64;

}  // namespace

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

}  // namespace platform
