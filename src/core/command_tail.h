// The command tail and the letters the modes take from it.
#pragma once

#include "core/text.h"

namespace klordeck {

// The text after the program's name: leading blanks passed over (only
// blanks), taken up to a carriage return or NUL, a to z upper-cased. Gives
// the same text every time.
Text read_command_tail();

// Play mode: 1 when the tail begins with D.
int show_description_flag();
// Build mode: E gives 1, D 2, B 3, U 4 (the update), anything else 0, from
// the second letter (the first, when the tail has only one).
int build_sub_mode();

}  // namespace klordeck
