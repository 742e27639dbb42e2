// The DIR listing's names, wildcards and layout. Nothing here touches the
// system; dir_scan.cpp reads the folder. A folder may hold many thousands of
// entries, so a line is built in place, without texts made on the way.
#include "platform/dir_listing.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/shown.h"

namespace platform {

namespace {

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kSizeWidth = 10;
constexpr std::size_t kTotalsColumn = 28;  // where both closing numbers end
constexpr std::string_view kLineEnd = "\r\n";

bool is_dos_name_character(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool all_dos_characters(std::string_view part) { return std::all_of(part.begin(), part.end(), is_dos_name_character); }

struct SplitName {
    std::string_view base;
    std::string_view extension;
};

SplitName split_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// A part of a name in its DOS width: cut to it, upper case, padded with blanks.
void put_part(std::string_view part, char* to, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) to[i] = i < part.size() ? upper_ascii(part[i]) : ' ';
}

NameField field_of(std::string_view name) {
    const SplitName parts = split_name(name);
    NameField field;
    put_part(parts.base, field.data(), kBaseWidth);
    put_part(parts.extension, field.data() + kBaseWidth, kExtensionWidth);
    return field;
}

// One part of a wildcard pattern in its DOS width: "*" fills the rest with
// "?", and what follows a "*" in the part does not count.
void put_pattern_part(std::string_view part, char* to, std::size_t width) {
    std::size_t i = 0;
    for (; i < width && i < part.size() && part[i] != '*'; ++i) to[i] = upper_ascii(part[i]);
    const char rest = i < part.size() && part[i] == '*' ? '?' : ' ';
    for (; i < width; ++i) to[i] = rest;
}

void append_right_aligned(std::string& out, std::string_view s, std::size_t width) {
    if (s.size() < width) out.append(width - s.size(), ' ');
    out += s;
}

// A line is put together in a buffer of its own and appended at once.
char* put_two_digits(char* at, int n) {
    n %= 100;
    *at++ = char('0' + n / 10);
    *at++ = char('0' + n % 10);
    return at;
}

char* put_text(char* at, std::string_view s) { return std::copy(s.begin(), s.end(), at); }

// hh:mm on the 12-hour clock, the hour padded with a blank, then a or p.
char* put_time(char* at, int hour, int minute) {
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    *at++ = twelve < 10 ? ' ' : char('0' + twelve / 10);
    *at++ = char('0' + twelve % 10);
    *at++ = ':';
    at = put_two_digits(at, minute % 60);
    *at++ = hour < 12 ? 'a' : 'p';
    return at;
}

// 1234567 as "1,234,567", in a buffer of its own.
struct Thousands {
    explicit Thousands(std::uint64_t number) {
        char* at = digits + sizeof digits;
        int in_group = 0;
        do {
            if (in_group++ == 3) {
                *--at = ',';
                in_group = 1;
            }
            *--at = char('0' + number % 10);
            number /= 10;
        } while (number != 0);
        text = std::string_view(at, std::size_t(digits + sizeof digits - at));
    }
    Thousands(const Thousands&) = delete;  // the text points into the digits
    char digits[32];
    std::string_view text;
};

void append_dir_line(std::string& out, const DirEntry& entry, const NameField& field) {
    char line[80];  // the longest size has 26 characters
    char* at = put_text(line, std::string_view(field.data(), kBaseWidth));
    *at++ = ' ';
    at = put_text(at, std::string_view(field.data() + kBaseWidth, kExtensionWidth));
    if (entry.folder) {
        at = put_text(at, " <DIR>    ");
    } else {
        const Thousands size(entry.size);
        if (size.text.size() < kSizeWidth) at = std::fill_n(at, kSizeWidth - size.text.size(), ' ');
        else *at++ = ' ';
        at = put_text(at, size.text);
    }
    *at++ = ' ';
    at = put_two_digits(at, entry.month);
    *at++ = '-';
    at = put_two_digits(at, entry.day);
    *at++ = '-';
    at = put_two_digits(at, entry.year);
    at = put_text(at, "  ");
    at = put_time(at, entry.hour, entry.minute);
    out.append(line, std::size_t(at - line));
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
    const NameField field = field_of(name);
    return std::string(field.begin(), field.end());
}

DosPattern::DosPattern(std::string_view pattern) {
    const std::size_t dot = pattern.find('.');
    const std::string_view base = pattern.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
    put_pattern_part(base, wanted_.data(), kBaseWidth);
    put_pattern_part(extension, wanted_.data() + kBaseWidth, kExtensionWidth);
}

bool DosPattern::matches(std::string_view name) const {
    if (!is_dos_name(name)) return false;
    const NameField field = field_of(name);
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (wanted_[i] != '?' && wanted_[i] != field[i]) return false;
    }
    return true;
}

bool DosPattern::names_extension(std::string_view extension) const {
    NameField field;
    put_part(extension, field.data() + kBaseWidth, kExtensionWidth);
    bool named = false;
    for (std::size_t i = kBaseWidth; i < field.size(); ++i) {
        if (wanted_[i] == '?') continue;
        if (wanted_[i] != field[i]) return false;
        named = true;
    }
    return named;
}

bool dos_wildcard_match(std::string_view pattern, std::string_view name) { return DosPattern(pattern).matches(name); }

DosPattern dir_pattern(std::string_view pattern) {
    if (pattern.empty()) return DosPattern("*.*");
    if (pattern.find('.') == std::string_view::npos) return DosPattern(std::string(pattern) + ".*");
    return DosPattern(pattern);
}

namespace {

// The character at the start of the text: one byte, or a whole UTF-8
// sequence (a lead byte and the continuation bytes after it).
std::string_view first_character(std::string_view text) {
    std::size_t end = 1;
    if (static_cast<unsigned char>(text[0]) >= 0xC0) {
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

// Why a name with a DOS extension after its last dot is no DOS name.
std::string why_no_dos_name(std::string_view base) {
    if (base.find('.') != std::string_view::npos) return "a DOS name holds one dot at most";
    const auto odd = std::find_if_not(base.begin(), base.end(), is_dos_name_character);
    if (odd != base.end()) {
        if (*odd == ' ') return "a DOS name holds no blank";
        return "a DOS name holds no \"" + shown(first_character(base.substr(std::size_t(odd - base.begin())))) + "\"";
    }
    if (base.empty()) return "it has no base name";
    return "its base name is longer than 8 characters";
}

// The DOS name made of the base's DOS characters, upper case, and the
// extension; when the folder has it already, the base ends in ~1, ~2, ...
std::string dos_name_for(std::string_view base, std::string_view extension, const std::set<std::string>& taken) {
    std::string kept;
    for (const char c : base) {
        if (is_dos_name_character(c)) kept += upper_ascii(c);
    }
    std::string suffix = ".";
    for (const char c : extension) suffix += upper_ascii(c);
    std::string name = kept.substr(0, kBaseWidth) + suffix;
    for (int n = 1; taken.count(name) != 0; ++n) {
        const std::string tail = "~" + std::to_string(n);
        name = kept.substr(0, kBaseWidth - std::min(tail.size(), kBaseWidth)) + tail + suffix;
    }
    return name;
}

}  // namespace

std::string left_out_note(std::string_view name, const DosPattern& pattern, std::set<std::string>& taken) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || is_dos_name(name)) return {};
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > kExtensionWidth || !all_dos_characters(extension) ||
        !pattern.names_extension(extension))
        return {};
    std::string note = "left out " + shown(name) + ": " + why_no_dos_name(base);
    if (std::none_of(base.begin(), base.end(), is_dos_name_character)) return note + " (no DOS name can be made of it)";
    const std::string instead = dos_name_for(base, extension, taken);
    if (!pattern.matches(instead)) return {};
    taken.insert(instead);
    return note + " (it could be " + instead + ")";
}

std::string with_thousands(std::uint64_t number) { return std::string(Thousands(number).text); }

std::string dir_line(const DirEntry& entry) {
    std::string line;
    append_dir_line(line, entry, field_of(entry.name));
    return line;
}

std::string dir_listing(const DirFolder& folder, const std::vector<DirEntry>& entries) {
    std::string listing;
    listing += kLineEnd;
    listing += " Volume in drive C has no label";
    listing += kLineEnd;
    listing += " Volume Serial Number is ";
    for (int shift = 28; shift >= 0; shift -= 4) {
        listing += "0123456789ABCDEF"[(folder.serial >> shift) & 0xF];
        if (shift == 16) listing += '-';
    }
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
    // Each field is made once, not at every comparison, and compared as two
    // numbers (its bytes are ASCII, so they order as the field does).
    struct Sorted {
        std::uint64_t high;  // the field's first 8 bytes, the first one highest
        std::uint32_t low;   // the last 3
        NameField field;
        const DirEntry* entry;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(entries.size());
    for (const DirEntry& entry : entries) {
        Sorted s{0, 0, field_of(entry.name), &entry};
        for (std::size_t i = 0; i < kBaseWidth; ++i) s.high = s.high << 8 | static_cast<unsigned char>(s.field[i]);
        for (std::size_t i = kBaseWidth; i < s.field.size(); ++i)
            s.low = s.low << 8 | static_cast<unsigned char>(s.field[i]);
        sorted.push_back(s);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return a.entry->name < b.entry->name;
    });
    listing.reserve(listing.size() + 48 * (entries.size() + 2));
    std::uint64_t bytes = 0;
    // The entries are met in name order, far from the folder's order they
    // stand in: each is asked for from memory a few lines ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i + kAhead < sorted.size()) __builtin_prefetch(sorted[i + kAhead].entry);
        const DirEntry& entry = *sorted[i].entry;
        append_dir_line(listing, entry, sorted[i].field);
        listing += kLineEnd;
        if (!entry.folder) bytes += entry.size;
    }
    std::string count;
    append_right_aligned(count, Thousands(entries.size()).text, 9);
    count += " file(s)";
    listing += count;
    append_right_aligned(listing, Thousands(bytes).text, kTotalsColumn - count.size());
    listing += " bytes";
    listing += kLineEnd;
    append_right_aligned(listing, Thousands(folder.free_bytes).text, kTotalsColumn);
    listing += " bytes free";
    listing += kLineEnd;
    return listing;
}

}  // namespace platform
