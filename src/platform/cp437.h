// The PC's code page 437: the glyph the display showed for each byte,
// control bytes included (the ROM font has a picture for every code).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// The Unicode code point of the glyph shown for a byte (00h shows a blank).
char32_t cp437_glyph(unsigned char byte);

// What the terminal is sent for each byte's glyph, in its character set.
using GlyphTable = std::array<std::string, 256>;

// A character in some character set: its bytes, or nothing when the set
// lacks it.
using CharacterEncoder = std::function<std::optional<std::string>(char32_t)>;

// The glyphs of the 256 bytes in the set of encode: '?' for a glyph the set
// lacks, or whose bytes would act as a control on the terminal; 00h a blank.
GlyphTable cp437_glyph_table(const CharacterEncoder& encode);

// The two sets the program knows without a converter: UTF-8, and printable
// ASCII alone.
std::optional<std::string> utf8_of(char32_t code);
std::optional<std::string> ascii_of(char32_t code);

}  // namespace platform
