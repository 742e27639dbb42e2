#include "platform/keyboard_buffer.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/tty.h"

namespace platform {

namespace {

enum class Script { none, keystrokes, terminal_bytes, stdin_bytes };
Script script = Script::none;
std::deque<Keystroke> scripted_keys;
std::string scripted_stdin;
std::size_t scripted_stdin_at = 0;
std::optional<unsigned char> scripted_erase;

// A keystroke decoded from the queue and not yet taken, and a Ctrl-Break
// request not yet taken; the request comes first.
std::optional<Keystroke> held;
bool break_pending = false;

// Enough bytes of the queue for any one keystroke.
constexpr std::size_t kLookahead = 64;

// The terminal's erase character, as the user's mode has it (raw mode
// leaves it as it is). 7Fh when the terminal does not say.
unsigned char erase_byte() {
    if (scripted_erase) return *scripted_erase;
    static const unsigned char erase = [] {
        struct termios mode {};
        if (tty_fd() >= 0 && tcgetattr(tty_fd(), &mode) == 0 && mode.c_cc[VERASE] != _POSIX_VDISABLE) {
            return static_cast<unsigned char>(mode.c_cc[VERASE]);
        }
        return static_cast<unsigned char>(0x7F);
    }();
    return erase;
}

// Decodes the head of the queue, dropping what names no key. True when a
// keystroke is now held; false when the queue is empty or holds only the
// start of a sequence.
bool hold_head(bool timed_out) {
    std::deque<unsigned char>& queue = tty_queue();
    while (!queue.empty()) {
        const std::string bytes(queue.begin(), queue.begin() + std::ptrdiff_t(std::min(queue.size(), kLookahead)));
        const DecodedKey decoded =
            timed_out ? decode_key_at_timeout(bytes, erase_byte()) : decode_key(bytes, erase_byte());
        if (decoded.match == KeyMatch::partial) return false;
        queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(decoded.length));
        if (decoded.match == KeyMatch::complete) {
            held = decoded.key;
            return true;
        }
    }
    return false;
}

// Reads from the terminal until a keystroke is held, a Ctrl-Break request
// has come, or wait_ms (-1: no limit) has passed with nothing to decode;
// with until_resize, also until the window changes size.
bool settle(int wait_ms, bool until_resize = false) {
    bool waited = false;
    for (;;) {
        if (take_break_request()) break_pending = true;
        if (break_pending || held) return true;
        if (hold_head(false)) return true;
        if (!tty_queue().empty()) {  // the start of a sequence: wait for the rest
            if (!tty_fill_queue(kEscapeMilliseconds)) hold_head(true);
            continue;
        }
        if (tty_fd() < 0 || (waited && wait_ms >= 0)) return false;
        if (until_resize && window_size_change_pending()) return false;
        tty_fill_queue(wait_ms);
        waited = true;
    }
}

}  // namespace

bool keyboard_is_console() {
    switch (script) {
        case Script::keystrokes:
        case Script::terminal_bytes: return true;
        case Script::stdin_bytes: return false;
        case Script::none: break;
    }
    return !stdin_redirected();
}

bool keystroke_waiting(int wait_ms) {
    if (script == Script::keystrokes) return !scripted_keys.empty();
    return settle(wait_ms);
}

bool wait_for_keystroke_or_resize() {
    if (script == Script::keystrokes || tty_fd() < 0) return true;
    return settle(-1, true);
}

Keystroke take_keystroke() {
    if (script == Script::keystrokes) {
        if (scripted_keys.empty()) return kCtrlBreak;
        const Keystroke key = scripted_keys.front();
        scripted_keys.pop_front();
        return key;
    }
    // Without a terminal nothing can come: the wait ends as a Ctrl-Break.
    if (!settle(-1) || break_pending) {
        break_pending = false;
        return kCtrlBreak;
    }
    const Keystroke key = *held;
    held.reset();
    return key;
}

std::optional<unsigned char> read_stdin_byte() {
    if (script == Script::stdin_bytes) {
        if (scripted_stdin_at >= scripted_stdin.size()) return std::nullopt;
        return static_cast<unsigned char>(scripted_stdin[scripted_stdin_at++]);
    }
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

void script_keystrokes_for_test(const std::vector<Keystroke>& keystrokes) {
    end_keyboard_script_for_test();
    script = Script::keystrokes;
    scripted_keys.assign(keystrokes.begin(), keystrokes.end());
}

void script_terminal_bytes_for_test(std::string_view bytes, unsigned char erase) {
    end_keyboard_script_for_test();
    script = Script::terminal_bytes;
    scripted_erase = erase;
    tty_queue().insert(tty_queue().end(), bytes.begin(), bytes.end());
}

void script_stdin_for_test(std::string_view bytes) {
    end_keyboard_script_for_test();
    script = Script::stdin_bytes;
    scripted_stdin.assign(bytes);
}

void end_keyboard_script_for_test() {
    script = Script::none;
    scripted_keys.clear();
    scripted_stdin.clear();
    scripted_stdin_at = 0;
    scripted_erase.reset();
    held.reset();
    break_pending = false;
    tty_queue().clear();
}

}  // namespace platform
