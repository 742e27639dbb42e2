/*
 * Cuts a middle piece as the left part of a right part.
 */
#include "builder/middle_part.h"

#include "core/ending.h"

namespace klordeck {

Text middle_part(const Text& s, int p, int n) {
    if (n < 0 || p < 1) raise_error(kIllegalFunctionCall);
    if (p == 1) return left_part(s, n);
    // Without this, p two past the length would ask right_part for -1 bytes.
    if (p > text_length(s)) return "";
    return left_part(right_part(s, text_length(s) - p + 1), n);
}

}  // namespace klordeck
