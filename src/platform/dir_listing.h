// The DIR command of the program's own command interpreter: a listing of the
// current folder in the default layout of the DOS 5 DIR command, so that a
// captured listing reads as it did on DOS (base name in columns 1 to 8, a
// blank in column 9, the extension in columns 10 to 12).
//
// The pure parts (names, wildcards, the layout) are separate from the
// reading of the folder, so they can be tested on their own.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when the name is a DOS file name: 1 to 8 characters, optionally a dot
// and 1 to 3 characters of extension, each character a letter (either case),
// a digit or one of ! # $ % & ' ( ) - @ ^ _ ` { } ~. "." and ".." are not.
bool is_dos_name(std::string_view name);

// The 11 characters DOS compares: the base name padded with blanks to 8 and
// the extension padded to 3, upper case. For a DOS name only.
std::string dos_name_field(std::string_view name);
using NameField = std::array<char, 11>;

// DOS wildcard matching, as DOS finds files (functions 4Eh and 4Fh): the
// pattern is cut into a base name and an extension at its first dot (no
// dot: no extension), each part padded as dos_name_field does, a "*"
// filling the rest of its part with "?" (characters after it in that part
// do not count), a part too long cut to its width. "?" matches any
// character, the padding blank included; everything else matches its own
// letter in either case. A name that is no DOS name matches nothing: DOS
// never sees it.
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// A wildcard pattern made ready once for matching many names.
class DosPattern {
public:
    explicit DosPattern(std::string_view pattern);
    bool matches(std::string_view name) const;
    // True when the pattern's extension names at least one character (it is
    // not "*" or missing) and matches this extension of up to 3 characters.
    bool names_extension(std::string_view extension) const;

private:
    NameField wanted_;  // the pattern's two parts in their widths; "?" matches anything
};

// Why DIR leaves out a file that it would list under the pattern if the
// file's name were a DOS name, and the DOS name it could have instead:
//   left out door-creak.voc: its base name is longer than 8 characters
//   (it could be DOORCREA.VOC)
// (on one line). This is for a name that is no DOS name, whose extension
// (after its last dot) is a DOS extension that the pattern names, not "*",
// and whose DOS name would match the pattern; for any other name the note
// is empty. The name is shown with each control byte as \xHH. `taken` holds
// the DOS names, upper case, that the folder has or that were offered
// already: the name offered is another (DOORCR~1.VOC), and is added to it.
std::string left_out_note(std::string_view name, const DosPattern& pattern, std::set<std::string>& taken);

// 1234567 as "1,234,567".
std::string with_thousands(std::uint64_t number);

struct DirEntry {
    std::string name;  // a DOS name as it stands in the folder, either case
    bool folder = false;
    std::uint64_t size = 0;  // bytes; not shown for a folder
    int year = 1980;         // the time of the last change, local time
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

struct DirFolder {
    std::string directory;  // as DOS names it: "C:\" or "C:\TMP\VOICES"
    std::uint32_t serial = 0;
    std::uint64_t free_bytes = 0;
};

// One line of the listing, without its line end. The columns are those of
// the DOS 5 default layout:
//    1-8   base name, padded with blanks
//    9     blank
//   10-12  extension, padded with blanks
//   13-22  size right-aligned, with thousands separators, or " <DIR>    "
//          (so "<DIR>" stands in columns 14 to 18); a size of 10 characters
//          or more ("99,999,999") keeps one blank before it and pushes the
//          rest of the line right
//   23     blank
//   24-31  date mm-dd-yy, the month zero-padded
//   32-33  blanks
//   34-38  time hh:mm on the 12-hour clock, the hour padded with a blank
//   39     "a" or "p"
std::string dir_line(const DirEntry& entry);

// The whole listing, every line ending CR LF:
//   a blank line
//   " Volume in drive C has no label"
//   " Volume Serial Number is XXXX-XXXX"
//   " Directory of C:\..."
//   a blank line
//   one dir_line for each entry, sorted by base name, then extension
//   the count (right-aligned in columns 1 to 9) and " file(s)", then the
//   bytes of the files right-aligned to column 28 and " bytes"
//   the free bytes right-aligned to column 28 and " bytes free"
// With no entry, "File not found" stands after the header instead of the
// entry lines and the closing lines. Folders count as files; their size
// does not count.
std::string dir_listing(const DirFolder& folder, const std::vector<DirEntry>& entries);

// The pattern the DIR command matches with: "*.*" when none is given, and
// any extension when the pattern has no dot ("KLOR" lists KLOR.EXE).
DosPattern dir_pattern(std::string_view pattern);

// The DIR command on the current folder: the entries whose names are DOS
// names and match dir_pattern(pattern). Each file it leaves out for its
// name gets its left_out_note on standard error, "klordeck: " first. A
// folder that cannot be read whole gives no listing: host_error says why.
struct FolderListingText {
    int host_error = 0;
    std::string text;
};
FolderListingText current_folder_listing(std::string_view pattern);

}  // namespace platform
