// The character set of the user's locale, which the terminal shows and
// sends: UTF-8, or any other that the C library can convert. The program's
// own texts stay in code page 437 throughout; only the terminal's side is
// converted.
#pragma once

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace platform {

// The terminal's bytes for each byte's glyph.
GlyphTable locale_glyph_table();

// Bytes the terminal sent, as the keyboard decodes them: in UTF-8. From a
// locale in another set they are converted; a byte that is no character of
// it is dropped, and a character not yet complete waits for the next call.
std::string terminal_input_as_utf8(std::string_view bytes);

}  // namespace platform
