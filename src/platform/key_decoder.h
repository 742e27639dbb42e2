// Turns the bytes a terminal sends into the keystrokes of a PC keyboard: a
// pair of character code and scan code, as the BIOS keystroke buffer gives
// them (F1 is 00h 3Bh, Left 00h 4Bh, Alt-Y 00h 15h, é 82h 00h). Pure: it
// reads nothing itself, so the keyboard can wait for the rest of a sequence
// and tests can feed it any bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct Keystroke {
    unsigned char character = 0;
    unsigned char scan = 0;
    friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// (00h, 00h): the PC's Ctrl-Break.
constexpr Keystroke kCtrlBreak{0x00, 0x00};

enum class KeyMatch {
    complete,  // a keystroke: `key`, made of the first `length` bytes
    partial,   // the bytes so far begin a sequence: wait for more
    no_match,  // the first `length` bytes name no key: drop them whole
};

struct DecodedKey {
    KeyMatch match;
    std::size_t length;
    Keystroke key;
};

// The first keystroke in bytes (which must not be empty). erase_byte is the
// terminal's erase character, the one its Backspace key sends.
DecodedKey decode_key(std::string_view bytes, unsigned char erase_byte);

// The same, once the escape time has passed without a further byte: a
// sequence still open is taken for what it is on its own (a lone Esc is the
// Esc key, Esc and O is Alt-O), anything longer is dropped.
DecodedKey decode_key_at_timeout(std::string_view bytes, unsigned char erase_byte);

// How long to wait for the rest of a sequence, in milliseconds.
constexpr int kEscapeMilliseconds = 40;

}  // namespace platform
