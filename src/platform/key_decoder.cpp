#include "platform/key_decoder.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "platform/pc_keys.h"

namespace platform {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr Keystroke kEscKey{0x1B, pc_key::kEsc};
// A sequence longer than this is no key that any terminal sends.
constexpr std::size_t kLongestSequence = 32;

// Scan codes of the letter keys A to Z on the PC keyboard.
constexpr std::array<unsigned char, 26> kLetterScan = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Scan codes of the printable characters 20h to 7Eh on the US layout.
constexpr std::array<unsigned char, 33> kPunctuationScan = {
    // blank ! " # $ % & ' ( ) * + , - . /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 0 to 9 are computed; : ; < = > ? @
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,
    // [ \ ] ^ _ `
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,
    // { | } ~
    0x1A, 0x2B, 0x1B, 0x29};

unsigned char ascii_scan(unsigned char c) {
    if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
    if (c == '0') return 0x0B;
    if (c >= '1' && c <= '9') return static_cast<unsigned char>(0x02 + (c - '1'));
    if (c >= 0x20 && c <= 0x2F) return kPunctuationScan[c - 0x20];
    if (c >= 0x3A && c <= 0x40) return kPunctuationScan[16 + (c - 0x3A)];
    if (c >= 0x5B && c <= 0x60) return kPunctuationScan[23 + (c - 0x5B)];
    if (c >= 0x7B && c <= 0x7E) return kPunctuationScan[29 + (c - 0x7B)];
    return 0;
}

// A byte other than Esc and below 80h, as the PC key that gives it.
Keystroke single_byte_key(unsigned char b, unsigned char erase_byte) {
    if (b == erase_byte) return {0x08, pc_key::kBackspace};
    switch (b) {
        case 0x00: return {0x00, pc_key::kCtrl2};   // Ctrl-Space too
        case 0x08: return {0x08, ascii_scan('h')};  // Ctrl-H
        case 0x09: return {0x09, pc_key::kTab};
        case 0x0A: return {0x0A, pc_key::kEnter};  // Ctrl-Enter, Ctrl-J
        case 0x0D: return {0x0D, pc_key::kEnter};
        case 0x1C: return {0x1C, ascii_scan('\\')};    // Ctrl-backslash
        case 0x1D: return {0x1D, ascii_scan(']')};     // Ctrl-]
        case 0x1E: return {0x1E, ascii_scan('^')};     // Ctrl-^
        case 0x1F: return {0x1F, ascii_scan('_')};     // Ctrl-_
        case 0x7F: return {0x7F, pc_key::kBackspace};  // Ctrl-Backspace
        default: break;
    }
    if (b < 0x20) return {b, kLetterScan[b - 1]};  // Ctrl with a letter
    return {b, ascii_scan(b)};
}

// Alt with a key that sends c: the letters and the top row's digits, - and =.
std::optional<Keystroke> alt_key(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return Keystroke{0x00, ascii_scan(c)};
    if (c >= '1' && c <= '9') return Keystroke{0x00, static_cast<unsigned char>(pc_key::kAlt1 + (c - '1'))};
    if (c == '0') return Keystroke{0x00, pc_key::kAlt0};
    if (c == '-') return Keystroke{0x00, pc_key::kAltMinus};
    if (c == '=') return Keystroke{0x00, pc_key::kAltEquals};
    return std::nullopt;
}

// The byte of code page 437 that shows code point cp, from 7Fh (the house)
// up. The glyphs of the control bytes 01h to 1Fh are not taken: typed, they
// would act as Enter, Esc or Backspace.
std::optional<unsigned char> cp437_byte(uint32_t cp) {
    for (unsigned byte = 0x7F; byte <= 0xFF; ++byte) {
        if (uint32_t(cp437_glyph(static_cast<unsigned char>(byte))) == cp) return static_cast<unsigned char>(byte);
    }
    // Letters that other tables give for the same places.
    switch (cp) {
        case 0x03B2: return 0xE1;  // beta, for the sharp s
        case 0x03BC: return 0xE6;  // mu
        case 0x03D5: return 0xED;  // phi
        case 0x2208: return 0xEE;  // element of, for epsilon
        default: return std::nullopt;
    }
}

DecodedKey complete(std::size_t length, Keystroke key) { return {KeyMatch::complete, length, key}; }
DecodedKey partial() { return {KeyMatch::partial, 0, {}}; }
DecodedKey no_match(std::size_t length) { return {KeyMatch::no_match, length, {}}; }

// One UTF-8 character from the start of b (b[0] is 80h or above).
DecodedKey decode_utf8(std::string_view b) {
    const auto lead = static_cast<unsigned char>(b[0]);
    std::size_t need = 0;
    uint32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        cp = lead & 0x07u;
    } else {
        return no_match(1);
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= b.size()) return partial();
        const auto next = static_cast<unsigned char>(b[i]);
        if ((next & 0xC0) != 0x80) return no_match(i);
        cp = (cp << 6) | (next & 0x3Fu);
    }
    const bool overlong = (need == 3 && cp < 0x800) || (need == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return no_match(need);
    const std::optional<unsigned char> byte = cp437_byte(cp);
    if (!byte) return no_match(need);
    return complete(need, {*byte, 0x00});
}

// The extent of a sequence begun by Esc [ or Esc O: parameter and
// intermediate bytes, then one final byte. The Linux console's F1 to F5
// are Esc [ [ and a letter.
DecodedKey sequence_span(std::string_view b) {
    if (b[1] == '[' && b.size() > 2 && b[2] == '[') return b.size() < 4 ? partial() : complete(4, {});
    for (std::size_t i = 2; i < b.size() && i < kLongestSequence; ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c >= 0x20 && c <= 0x3F) continue;
        if (c >= 0x40 && c <= 0x7E) return complete(i + 1, {});
        return no_match(i);  // cannot be part of it: what came before is dropped
    }
    return b.size() >= kLongestSequence ? no_match(kLongestSequence) : partial();
}

// --- the table of sequences ------------------------------------------------

using SequenceTable = std::map<std::string, Keystroke, std::less<>>;

// The code a key gives with the modifier parameter m (1 + Shift 1, Alt 2,
// Ctrl 4); 0 where the PC has no such key.
unsigned char with_modifier(int m, unsigned char plain, unsigned char shift, unsigned char ctrl, unsigned char alt) {
    const int mask = m - 1;
    const bool has_shift = mask & 1, has_alt = mask & 2, has_ctrl = mask & 4;
    if (has_ctrl && has_alt) return 0;
    if (has_ctrl) return ctrl;
    if (has_alt) return alt;
    if (has_shift) return shift;
    return plain;
}

struct ModifiedKey {
    const char* plain_form;  // after Esc [ (or Esc O)
    const char* number;      // the first parameter of the modified forms
    char final;
    unsigned char plain, shift, ctrl, alt;
};

void add(SequenceTable& table, const std::string& bytes, Keystroke key) { table.emplace(bytes, key); }

void add_extended(SequenceTable& table, const std::string& bytes, unsigned char scan) {
    if (scan != 0) add(table, bytes, {0x00, scan});
}

void add_modified(SequenceTable& table, const ModifiedKey& k) {
    add_extended(table, std::string("\x1b[") + k.plain_form, k.plain);
    for (int m = 2; m <= 8; ++m) {
        add_extended(table, std::string("\x1b[") + k.number + ";" + std::to_string(m) + k.final,
                     with_modifier(m, k.plain, k.shift, k.ctrl, k.alt));
    }
}

SequenceTable make_table() {
    SequenceTable table;
    // The grey cursor keys: Shift gives the plain codes, as on the PC.
    using namespace pc_key;
    const ModifiedKey cursor_keys[] = {
        {"A", "1", 'A', kUp, kUp, kCtrlUp, kAltUp},
        {"B", "1", 'B', kDown, kDown, kCtrlDown, kAltDown},
        {"C", "1", 'C', kRight, kRight, kCtrlRight, kAltRight},
        {"D", "1", 'D', kLeft, kLeft, kCtrlLeft, kAltLeft},
        {"H", "1", 'H', kHome, kHome, kCtrlHome, kAltHome},
        {"F", "1", 'F', kEnd, kEnd, kCtrlEnd, kAltEnd},
        {"1~", "1", '~', kHome, kHome, kCtrlHome, kAltHome},
        {"7~", "7", '~', kHome, kHome, kCtrlHome, kAltHome},
        {"4~", "4", '~', kEnd, kEnd, kCtrlEnd, kAltEnd},
        {"8~", "8", '~', kEnd, kEnd, kCtrlEnd, kAltEnd},
        {"2~", "2", '~', kIns, kIns, kCtrlIns, kAltIns},
        {"3~", "3", '~', kDel, kDel, kCtrlDel, kAltDel},
        {"5~", "5", '~', kPgUp, kPgUp, kCtrlPgUp, kAltPgUp},
        {"6~", "6", '~', kPgDn, kPgDn, kCtrlPgDn, kAltPgDn},
    };
    for (const ModifiedKey& k : cursor_keys) add_modified(table, k);
    for (const char* final : {"A", "B", "C", "D", "H", "F"}) {  // application cursor mode
        add(table, std::string("\x1bO") + final, table.at(std::string("\x1b[") + final));
    }
    // Ctrl-Left and Ctrl-Right as rxvt sends them, and the older form with
    // the modifier alone.
    add_extended(table, "\x1bOd", kCtrlLeft);
    add_extended(table, "\x1bOc", kCtrlRight);
    add_extended(table, "\x1b[5D", kCtrlLeft);
    add_extended(table, "\x1b[5C", kCtrlRight);

    // F1 to F12 with Shift, Ctrl and Alt.
    const char* const numbers[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21", "23", "24"};
    for (int i = 0; i < 12; ++i) {
        const auto code = [i](int base10, int base11) {
            return static_cast<unsigned char>(i < 10 ? base10 + i : base11 + (i - 10));
        };
        const unsigned char plain = code(kF1, kF11), shift = code(kShiftF1, kShiftF11), ctrl = code(kCtrlF1, kCtrlF11),
                            alt = code(kAltF1, kAltF11);
        const std::string number = numbers[i];
        add_modified(table, {(number + "~").c_str(), numbers[i], '~', plain, shift, ctrl, alt});
        if (i < 4) {
            const std::string final(1, char('P' + i));
            add_extended(table, "\x1bO" + final, plain);
            add_modified(table, {final.c_str(), "1", final[0], plain, shift, ctrl, alt});
        }
        if (i < 5) add_extended(table, std::string("\x1b[[") + char('A' + i), plain);  // Linux console
    }
    // The Linux console's Shift-F3 to Shift-F10.
    const char* const linux_shifted[] = {"25", "26", "28", "29", "31", "32", "33", "34"};
    for (int i = 0; i < 8; ++i) {
        add_extended(table, std::string("\x1b[") + linux_shifted[i] + "~",
                     static_cast<unsigned char>(kShiftF1 + 2 + i));
    }

    add_extended(table, "\x1b[Z", kTab);  // Shift-Tab
    // Ctrl-Enter, where the terminal tells it from Enter.
    add(table, "\x1b[27;5;13~", {0x0A, kEnter});
    add(table, "\x1b[13;5u", {0x0A, kEnter});
    add_extended(table, "\x1b[50;5u", kCtrl2);  // in the same form
    // The keypad in application mode.
    add(table, "\x1bOM", {0x0D, kGreyKeypad});
    const struct {
        char final;
        Keystroke key;
    } keypad[] = {{'j', {'*', kKeypadStar}}, {'k', {'+', kKeypadPlus}}, {'m', {'-', kKeypadMinus}},
                  {'n', {'.', kDel}},        {'o', {'/', kGreyKeypad}}, {'p', {'0', kIns}},
                  {'q', {'1', kEnd}},        {'r', {'2', kDown}},       {'s', {'3', kPgDn}},
                  {'t', {'4', kLeft}},       {'u', {'5', kKeypad5}},    {'v', {'6', kRight}},
                  {'w', {'7', kHome}},       {'x', {'8', kUp}},         {'y', {'9', kPgUp}}};
    for (const auto& k : keypad) add(table, std::string("\x1bO") + k.final, k.key);
    return table;
}

const SequenceTable& sequence_table() {
    static const SequenceTable table = make_table();
    return table;
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, unsigned char erase_byte) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first != kEsc) {
        if (first < 0x80) return complete(1, single_byte_key(first, erase_byte));
        return decode_utf8(bytes);
    }
    if (bytes.size() == 1) return partial();
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == '[' || second == 'O') {
        const DecodedKey span = sequence_span(bytes);
        if (span.match != KeyMatch::complete) return span;
        const auto found = sequence_table().find(bytes.substr(0, span.length));
        if (found == sequence_table().end()) return no_match(span.length);
        return complete(span.length, found->second);
    }
    if (second == kEsc) return complete(1, kEscKey);  // Esc, then whatever the second begins
    if (second >= 0x80) {                             // Alt with a character the PC has no key for
        const DecodedKey rest = decode_utf8(bytes.substr(1));
        if (rest.match == KeyMatch::partial) return rest;
        return no_match(1 + rest.length);
    }
    if (const std::optional<Keystroke> alt = alt_key(second)) return complete(2, *alt);
    return no_match(2);
}

DecodedKey decode_key_at_timeout(std::string_view bytes, unsigned char erase_byte) {
    const DecodedKey decoded = decode_key(bytes, erase_byte);
    if (decoded.match != KeyMatch::partial) return decoded;
    const bool escape = static_cast<unsigned char>(bytes[0]) == kEsc;
    if (escape && bytes.size() == 1) return complete(1, kEscKey);
    if (escape && bytes.size() == 2) {
        if (const std::optional<Keystroke> alt = alt_key(static_cast<unsigned char>(bytes[1]))) {
            return complete(2, *alt);
        }
    }
    return no_match(bytes.size());
}

}  // namespace platform
