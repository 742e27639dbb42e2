/*
 * Works the mode letters out of the raw command tail, which is read afresh on each call.
 */
#include "core/command_tail.h"

#include "platform/dos.h"

namespace klordeck {

Text read_command_tail() {
    const std::string raw = platform::raw_command_tail();
    std::size_t i = 0;
    while (i < raw.size() && raw[i] == ' ') ++i;
    Text tail;
    for (; i < raw.size() && raw[i] != '\r' && raw[i] != '\0'; ++i) tail += raw[i];
    return upper_case(tail);
}

int show_description_flag() { return text_equal(upper_case(left_part(read_command_tail(), 1)), "D") ? 1 : 0; }

int build_sub_mode() {
    // CEX is cut to CE, then to E; a lone C stays C and gives 0.
    const Text letter = upper_case(right_part(left_part(read_command_tail(), 2), 1));
    if (text_equal(letter, "E")) return 1;
    if (text_equal(letter, "B")) return 3;
    if (text_equal(letter, "D")) return 2;
    if (text_equal(letter, "U")) return 4;
    return 0;
}

}  // namespace klordeck
