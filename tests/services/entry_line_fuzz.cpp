// Any line of a hand-written data file: the base name and the description
// are the line cut in two, the name at most 9 characters, ended by the first
// blank among positions 2 to 9, and the player command at most 17 characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/text.h"
#include "services/entry_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(klordeck::kMaxTextLength)) return 0;
    const klordeck::Text line(reinterpret_cast<const char*>(data), size);
    const klordeck::Text name = klordeck::base_name_of(line);
    const klordeck::Text description = klordeck::description_of(line);
    if (name + description != line) std::abort();
    if (name.size() > 9) std::abort();
    const std::size_t blank = line.find(' ', 1);
    const std::size_t expected = blank != klordeck::Text::npos && blank <= 8 ? blank : std::min<std::size_t>(9, size);
    if (name.size() != expected) std::abort();
    if (klordeck::player_command_for(name).size() > 17) std::abort();
    return 0;
}
