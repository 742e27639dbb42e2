/*
 * Turns a name into components from the root and their DOS form. The drive comes off first, a
 * relative name starts from the current directory, and the rest is split before dots and wildcards
 * are settled part by part. Lengths are measured last, on the resolved path.
 */
#include "services/full_path.h"

#include <string_view>

#include "core/ending.h"
#include "platform/ascii_case.h"
#include "platform/dos_files.h"

namespace klordeck {

namespace {

// The drive's colon is removed before this check, so any further colon is refused.
constexpr std::string_view kInvalidCharacters = "\"+,:;<=>[]|";

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool invalid_byte(unsigned char c) { return c < 0x20 || kInvalidCharacters.find(char(c)) != std::string_view::npos; }

bool has_wildcards(const Text& component) { return component.find_first_of("*?") != Text::npos; }

}  // namespace

FullPath full_path(const Text& name, bool wildcards_allowed) {
    Text rest = name;
    if (rest.size() >= 2 && rest[1] == ':') {
        const char drive = platform::upper_ascii(rest[0]);
        if (drive < 'A' || drive > 'Z') raise_error(kBadFileName);
        if (drive != 'C') raise_error(kDeviceUnavailable);
        rest.erase(0, 2);
    }

    FullPath path;
    if (rest.empty() || !is_separator(rest[0])) {
        const auto current = platform::current_directory();
        if (!current) raise_error(kDeviceUnavailable);
        path.components = *current;
    }

    std::vector<Text> named;
    Text component;
    // Runs one step past the end so that the last part is stored too. An empty rest gives one
    // empty part, skipped below, so "C:" alone yields the current directory.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !is_separator(rest[i])) {
            if (invalid_byte(static_cast<unsigned char>(rest[i]))) raise_error(kBadFileName);
            component += rest[i];
            continue;
        }
        named.push_back(component);
        component.clear();
    }
    for (std::size_t i = 0; i < named.size(); ++i) {
        const Text& part = named[i];
        if (has_wildcards(part)) {
            // A trailing separator adds an empty last part, so "*.*\" is refused even where
            // wildcards are allowed.
            if (!wildcards_allowed || i + 1 != named.size()) raise_error(kBadFileName);
            path.wildcards = true;
        }
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (path.components.empty()) raise_error(kBadFileName);
            path.components.pop_back();
            continue;
        }
        path.components.push_back(part);
    }

    // DIR and A.TXT give 1 + 4 + 6 = 11, one more than the length of /DIR/A.TXT.
    std::size_t host_length = 1;
    for (const Text& part : path.components) {
        if (part.size() > platform::host_component_limit()) raise_error(kBadFileName);
        host_length += part.size() + 1;
    }
    if (host_length > platform::host_path_limit()) raise_error(kBadFileName);
    path.dos = platform::dos_path_form(path.components);
    return path;
}

}  // namespace klordeck
