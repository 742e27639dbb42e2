// Arbitrary bytes as a command line and as file names: the splitting and the
// DOS name rules hold their promises and never fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/dir_listing.h"
#include "platform/interpreter.h"

namespace {

bool has_separator(std::string_view word) { return word.find_first_of(" \t<>") != std::string_view::npos; }

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const platform::CommandWords split = platform::split_command_line(line);
    for (const std::string& word : split.words) require(!word.empty() && !has_separator(word));
    for (const platform::Redirection& r : split.redirections) require(!r.file.empty() && !has_separator(r.file));

    // The first half as a pattern, the second as a name.
    const std::string_view pattern = line.substr(0, size / 2);
    const std::string_view name = line.substr(size / 2);
    if (platform::is_dos_name(name)) {
        require(platform::dos_name_field(name).size() == 11);
        require(platform::dos_wildcard_match("*.*", name));
        require(platform::dos_wildcard_match(name, name));
        platform::DirEntry entry;
        entry.name = std::string(name);
        require(platform::dir_line(entry).size() == 39);
    }
    (void)platform::dos_wildcard_match(pattern, name.empty() ? "A" : name);
    return 0;
}
