// The PC's code page 437: the glyph the display showed for each byte,
// control bytes included (the ROM font has a picture for every code).
#pragma once

#include <string>

namespace platform {

// The Unicode code point of the glyph shown for a byte (00h shows a blank).
char32_t cp437_glyph(unsigned char byte);

// Appends the glyph of a byte to out: in UTF-8 when utf8 is set; otherwise
// printable ASCII as it is and '?' for every other glyph (00h a blank), so
// no byte ever acts as a control on the terminal.
void append_cp437_glyph(std::string& out, unsigned char byte, bool utf8);

}  // namespace platform
