// Texts are byte strings in the DOS code page, 0 to 32,767 bytes long, with
// positions counted from 1. Every operation gives a new text and leaves its
// arguments alone. The program never reads them as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace klordeck {

using Text = std::string;

constexpr int kMaxTextLength = 32767;

// The bytes that end a line (CR, and LF after it in a file) and a text file
// (1Ah, Ctrl-Z, wherever it stands).
constexpr unsigned char kCR = 0x0D;
constexpr unsigned char kLF = 0x0A;
constexpr unsigned char kEndOfFileByte = 0x1A;

// The first n bytes of s (all of s when n reaches its length). n < 0 is
// "Illegal function call".
Text left_part(const Text& s, int n);
// The last n bytes of s, with the same rules.
Text right_part(const Text& s, int n);
// At most n bytes of s from position p (1 is the first byte). n < 0 or p < 1
// is "Illegal function call"; p past the end gives the empty text.
Text middle_part(const Text& s, int p, int n);
// a to z become A to Z; every other byte, those from 80h up included, stays.
Text upper_case(const Text& s);
bool text_equal(const Text& a, const Text& b);
int text_length(const Text& s);
// a followed by b; a result past 32,767 bytes is "Illegal function call".
Text concat(const Text& a, const Text& b);

}  // namespace klordeck
