#include "builder/old_list.h"

#include <unordered_map>
#include <vector>

#include "services/entry_line.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

struct NamedLines {
    std::vector<Text> lines;  // in the list's order
    bool written = false;
};

// By the base name in upper case.
std::unordered_map<Text, NamedLines> old_lines;

}  // namespace

void read_old_list(const Text& name, int file_number) {
    if (!open_file_if_present(name, file_number)) return;
    while (!at_end(file_number)) {
        Text line = read_line(file_number);
        const Text base_name = base_name_of(line);
        // Play mode would not play such a line, so it is no entry to keep.
        if (holds_refused_character(base_name)) continue;
        old_lines[upper_case(base_name)].lines.push_back(std::move(line));
    }
    close_file(file_number);
}

bool write_old_lines_named(const Text& base_name, int file_number) {
    const auto found = old_lines.find(upper_case(base_name));
    if (found == old_lines.end()) return false;
    NamedLines& named = found->second;
    if (named.written) return true;
    for (const Text& line : named.lines) print_items(file_number, {line}, true);
    named.written = true;
    named.lines.clear();
    return true;
}

}  // namespace klordeck
