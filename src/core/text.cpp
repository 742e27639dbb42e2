/*
 * Cuts, joins and compares texts by byte, checking ranges before building a result inside
 * make_text, which turns a failed allocation into a run-time error.
 */
#include "core/text.h"

#include <new>

#include "core/ending.h"
#include "core/messages.h"
#include "platform/ascii_case.h"

namespace klordeck {

namespace {

// Forming a result that needs memory the system cannot give is "Out of
// string space", the error of a full text store.
template <typename Make>
Text make_text(Make make) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        raise_error(kOutOfStringSpace);
    }
}

}  // namespace

Text left_part(const Text& s, int n) {
    if (n < 0) raise_error(kIllegalFunctionCall);
    return make_text([&] { return s.substr(0, std::size_t(n)); });
}

Text right_part(const Text& s, int n) {
    if (n < 0) raise_error(kIllegalFunctionCall);
    // Asking for the whole text or more ends here; otherwise the unsigned subtraction below would
    // wrap around.
    if (std::size_t(n) >= s.size()) return make_text([&] { return s; });
    return make_text([&] { return s.substr(s.size() - std::size_t(n)); });
}

Text middle_part(const Text& s, int p, int n) {
    if (n < 0 || p < 1) raise_error(kIllegalFunctionCall);
    if (p == 1) return left_part(s, n);
    if (p > text_length(s)) return "";
    // For "ABCDE", p = 2 and n = 3: the last 5 - 2 + 1 = 4 bytes are "BCDE", and their first 3 are
    // "BCD".
    return left_part(right_part(s, text_length(s) - p + 1), n);
}

Text upper_case(const Text& s) {
    return make_text([&] { return platform::upper_ascii(s); });
}

bool text_equal(const Text& a, const Text& b) { return a == b; }

int text_length(const Text& s) { return int(s.size()); }

Text concat(const Text& a, const Text& b) {
    // Checked before joining, so an overlong result is never built; exactly 32,767 bytes still
    // pass.
    if (a.size() + b.size() > std::size_t(kMaxTextLength)) raise_error(kIllegalFunctionCall);
    return make_text([&] { return a + b; });
}

}  // namespace klordeck
