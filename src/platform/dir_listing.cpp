// The DIR listing's names, wildcards and layout. Nothing here touches the
// system; dir_scan.cpp reads the folder.
#include "platform/dir_listing.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kSizeWidth = 10;
constexpr std::size_t kTotalsColumn = 28;  // where both closing numbers end
constexpr std::string_view kLineEnd = "\r\n";

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string upper_text(std::string_view s) {
    std::string result(s);
    for (char& c : result) c = upper(c);
    return result;
}

bool is_dos_name_character(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool all_dos_characters(std::string_view part) { return std::all_of(part.begin(), part.end(), is_dos_name_character); }

std::string padded(std::string_view s, std::size_t width) {
    std::string result(s.substr(0, width));
    result.resize(width, ' ');
    return result;
}

std::string right_aligned(std::string_view s, std::size_t width) {
    if (s.size() >= width) return std::string(s);
    return std::string(width - s.size(), ' ') + std::string(s);
}

// One part of a wildcard pattern in its DOS width: "*" fills the rest with
// "?", and what follows a "*" in the part does not count.
std::string pattern_part(std::string_view part, std::size_t width) {
    std::string result;
    for (char c : part) {
        if (result.size() == width) break;
        if (c == '*') {
            result.resize(width, '?');
            break;
        }
        result += upper(c);
    }
    result.resize(width, ' ');
    return result;
}

std::string two_digits(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n % 100);
    return buffer;
}

std::string time_text(int hour, int minute) {
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2d:%02d%c", twelve, minute % 60, hour < 12 ? 'a' : 'p');
    return buffer;
}

struct SplitName {
    std::string_view base;
    std::string_view extension;
};

SplitName split_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool is_dos_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const SplitName parts = split_name(name);
    if (parts.base.empty() || parts.base.size() > kBaseWidth) return false;
    if (dot != std::string_view::npos && (parts.extension.empty() || parts.extension.size() > kExtensionWidth))
        return false;
    return all_dos_characters(parts.base) && all_dos_characters(parts.extension);
}

std::string dos_name_field(std::string_view name) {
    const SplitName parts = split_name(name);
    return upper_text(padded(parts.base, kBaseWidth) + padded(parts.extension, kExtensionWidth));
}

bool dos_wildcard_match(std::string_view pattern, std::string_view dos_name) {
    const std::size_t dot = pattern.find('.');
    const std::string_view base = pattern.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "*" : pattern.substr(dot + 1);
    const std::string wanted = pattern_part(base, kBaseWidth) + pattern_part(extension, kExtensionWidth);
    const std::string field = dos_name_field(dos_name);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != '?' && wanted[i] != field[i]) return false;
    }
    return true;
}

std::string with_thousands(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

std::string dos_directory_name(std::string_view posix_path) {
    std::string name = "C:";
    std::size_t i = 0;
    while (i < posix_path.size()) {
        while (i < posix_path.size() && posix_path[i] == '/') ++i;
        if (i == posix_path.size()) break;
        const std::size_t end = std::min(posix_path.find('/', i), posix_path.size());
        name += '\\';
        name += upper_text(posix_path.substr(i, end - i));
        i = end;
    }
    if (name == "C:") name += '\\';
    return name;
}

std::string dir_line(const DirEntry& entry) {
    const std::string field = dos_name_field(entry.name);
    std::string line = field.substr(0, kBaseWidth) + " " + field.substr(kBaseWidth);
    if (entry.folder) {
        line += " <DIR>    ";
    } else {
        const std::string size = with_thousands(entry.size);
        line += size.size() < kSizeWidth ? right_aligned(size, kSizeWidth) : " " + size;
    }
    line += " " + two_digits(entry.month) + "-" + two_digits(entry.day) + "-" + two_digits(entry.year);
    line += "  " + time_text(entry.hour, entry.minute);
    return line;
}

std::string dir_listing(const DirFolder& folder, std::vector<DirEntry> entries) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04X-%04X", unsigned(folder.serial >> 16), unsigned(folder.serial & 0xFFFF));
    std::string listing;
    listing += kLineEnd;
    listing += " Volume in drive C has no label";
    listing += kLineEnd;
    listing += std::string(" Volume Serial Number is ") + serial;
    listing += kLineEnd;
    listing += " Directory of " + folder.directory;
    listing += kLineEnd;
    listing += kLineEnd;
    if (entries.empty()) {
        listing += "File not found";
        listing += kLineEnd;
        return listing;
    }

    // Sorting on the padded field puts "A.VOC" before "A-B.VOC", as DOS sorts
    // by name, then by extension; the folder's own spelling breaks ties.
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        const std::string field_a = dos_name_field(a.name);
        const std::string field_b = dos_name_field(b.name);
        return field_a != field_b ? field_a < field_b : a.name < b.name;
    });
    std::uint64_t bytes = 0;
    for (const DirEntry& entry : entries) {
        listing += dir_line(entry);
        listing += kLineEnd;
        if (!entry.folder) bytes += entry.size;
    }
    const std::string count = right_aligned(with_thousands(entries.size()), 9) + " file(s)";
    listing += count + right_aligned(with_thousands(bytes), kTotalsColumn - count.size()) + " bytes";
    listing += kLineEnd;
    listing += right_aligned(with_thousands(folder.free_bytes), kTotalsColumn) + " bytes free";
    listing += kLineEnd;
    return listing;
}

}  // namespace platform
