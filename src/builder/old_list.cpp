#include "builder/old_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "services/entry_line.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

// A name of a listing line has at most 8 characters, so a longer base name
// (or the empty one) names no file. One of 1 to 8 characters, upper-cased
// and packed into a number from its first byte down, is a key that sorts as
// the listing's names do: no line holds a NUL (reading drops it), so no two
// names pack alike, and the zero bytes after a short name sort before every
// character, as the blanks after it do in the listing.
constexpr std::size_t kLongestName = 8;
using NameKey = std::uint64_t;

bool may_name_a_file(const Text& base_name) { return !base_name.empty() && base_name.size() <= kLongestName; }

NameKey key_of(const Text& base_name) {
    const Text name = upper_case(base_name);
    NameKey key = 0;
    for (std::size_t i = 0; i < kLongestName; ++i)
        key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return key;
}

// The old list's lines that may name a file, in the list's order.
std::vector<Text> old_lines;
// One (key, line number) for each of them, sorted, so that a name's lines
// stand together in the list's order.
std::vector<std::pair<NameKey, std::uint32_t>> lines_by_name;
// Beside lines_by_name: set at the first line of a name once its lines are
// written.
std::vector<bool> written;
// Where in lines_by_name the lines of the name last asked for ended. The
// listing comes in the keys' order, so the next name is most often found
// right there, and the listing walks the old list once.
std::size_t after_last_name = 0;

// Where the name's lines start, or would stand if there were any.
std::size_t first_line_of(NameKey key) {
    if (after_last_name < lines_by_name.size() && lines_by_name[after_last_name].first == key) return after_last_name;
    const auto found =
        std::lower_bound(lines_by_name.begin(), lines_by_name.end(), std::make_pair(key, std::uint32_t(0)));
    return static_cast<std::size_t>(found - lines_by_name.begin());
}

}  // namespace

void read_old_list(const Text& name, int file_number) {
    if (!open_file_if_present(name, file_number)) return;
    while (!at_end(file_number)) {
        Text line = read_line(file_number);
        const Text base_name = base_name_of(line);
        // Play mode would not play such a line, so it is no entry to keep.
        if (!may_name_a_file(base_name) || holds_refused_character(base_name)) continue;
        lines_by_name.emplace_back(key_of(base_name), static_cast<std::uint32_t>(old_lines.size()));
        old_lines.push_back(std::move(line));
    }
    close_file(file_number);
    std::sort(lines_by_name.begin(), lines_by_name.end());
    written.assign(lines_by_name.size(), false);
}

bool write_old_lines_named(const Text& base_name, int file_number) {
    if (!may_name_a_file(base_name)) return false;
    const NameKey key = key_of(base_name);
    const std::size_t first = first_line_of(key);
    std::size_t end = first;
    while (end < lines_by_name.size() && lines_by_name[end].first == key) ++end;
    after_last_name = end;
    if (end == first) return false;
    if (written[first]) return true;
    written[first] = true;
    for (std::size_t at = first; at < end; ++at) print_items(file_number, {old_lines[lines_by_name[at].second]}, true);
    return true;
}

}  // namespace klordeck
