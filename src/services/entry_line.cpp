#include "services/entry_line.h"

namespace klordeck {

namespace {

constexpr int kFirstProbe = 2;
constexpr int kLastProbe = 9;

}  // namespace

Text base_name_of(const Text& line) {
    int k = kFirstProbe;
    for (; k <= kLastProbe; ++k) {
        // The k-th character, the last one of a shorter line, or the empty
        // text for the empty line.
        const Text probe = right_part(left_part(line, k), 1);
        if (text_equal(probe, " ") || text_equal(probe, "")) break;
    }
    return left_part(line, k - 1);
}

Text description_of(const Text& line) { return right_part(line, text_length(line) - text_length(base_name_of(line))); }

Text player_command_for(const Text& base_name) { return concat(concat("KLOR ", base_name), " /O"); }

bool holds_refused_character(const Text& base_name) {
    for (const char c : base_name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '|') return true;
    }
    return false;
}

}  // namespace klordeck
