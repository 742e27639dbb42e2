// The middle part of a text, which build mode's column test uses.
#pragma once

#include "core/text.h"

namespace klordeck {

// At most n bytes of s from position p (1 is the first byte). n < 0 or p < 1
// is "Illegal function call"; p past the end gives the empty text.
Text middle_part(const Text& s, int p, int n);

}  // namespace klordeck
