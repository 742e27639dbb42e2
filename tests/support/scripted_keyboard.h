// Keyboards for tests, each put in use while it lives; the test machine's
// keyboard comes back after it. When what a test gave runs out, a wait for
// a key ends as the real keyboard's does with nothing to wait on: with a
// Ctrl-Break, or the end of the input.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal_keyboard.h"

namespace klordeck::testing_support {

// Puts a keyboard in use for its lifetime.
class KeyboardInUse {
public:
    explicit KeyboardInUse(platform::Keyboard& keyboard) { platform::use_keyboard(keyboard); }
    ~KeyboardInUse() { platform::use_keyboard(platform::terminal_keyboard()); }
    KeyboardInUse(const KeyboardInUse&) = delete;
    KeyboardInUse& operator=(const KeyboardInUse&) = delete;
};

// Standard input is the terminal, and these keystrokes wait, as when pasted.
class ScriptedKeystrokes final : public platform::Keyboard {
public:
    explicit ScriptedKeystrokes(const std::vector<platform::Keystroke>& keys) : keys_(keys.begin(), keys.end()) {}

    bool is_console() override { return true; }
    bool keystroke_waiting(int) override { return !keys_.empty(); }
    bool wait_for_keystroke_or_resize() override { return true; }
    platform::Keystroke take_keystroke() override {
        if (keys_.empty()) return platform::kCtrlBreak;
        const platform::Keystroke key = keys_.front();
        keys_.pop_front();
        return key;
    }
    std::optional<unsigned char> read_stdin_byte() override { return std::nullopt; }

private:
    std::deque<platform::Keystroke> keys_;
    KeyboardInUse in_use_{*this};
};

// Standard input is the terminal, which has sent these bytes and sends no
// more: the user's keyboard decodes them, Backspace sending erase_byte.
class TypedAtTheTerminal {
public:
    explicit TypedAtTheTerminal(std::string_view bytes, unsigned char erase_byte = 0x7F) : input_(bytes, erase_byte) {}

private:
    class SentBytes final : public platform::TerminalInput {
    public:
        SentBytes(std::string_view bytes, unsigned char erase_byte)
            : queue_(bytes.begin(), bytes.end()), erase_(erase_byte) {}
        bool is_standard_input() override { return true; }
        bool can_wait() override { return false; }
        unsigned char erase_byte() override { return erase_; }
        std::deque<unsigned char>& queue() override { return queue_; }
        bool fill_queue(int) override { return false; }

    private:
        std::deque<unsigned char> queue_;
        unsigned char erase_;
    };

    SentBytes input_;
    platform::TerminalKeyboard keyboard_{input_};
    KeyboardInUse in_use_{keyboard_};
};

// Standard input is redirected and holds these bytes.
class RedirectedInput final : public platform::Keyboard {
public:
    explicit RedirectedInput(std::string_view bytes) : bytes_(bytes) {}

    bool is_console() override { return false; }
    bool keystroke_waiting(int) override { return false; }
    bool wait_for_keystroke_or_resize() override { return true; }
    platform::Keystroke take_keystroke() override { return platform::kCtrlBreak; }
    std::optional<unsigned char> read_stdin_byte() override {
        if (next_ >= bytes_.size()) return std::nullopt;
        return static_cast<unsigned char>(bytes_[next_++]);
    }

private:
    std::string bytes_;
    std::size_t next_ = 0;
    KeyboardInUse in_use_{*this};
};

}  // namespace klordeck::testing_support
