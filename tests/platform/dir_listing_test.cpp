#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dir_listing.h"
#include "platform/dos_files.h"
#include "support/crlf_lines.h"
#include "support/environment_variable.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace platform {
namespace {

using klordeck::testing_support::lines_of;

TEST(DosName, TakesEightDotThreeNamesOnly) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"A.VOC", true},
        {"longname.voc", true},
        {"README", true},
        {"{X}~1.$$$", true},
        {"A-B_C@!.#%&", true},
        {"X.VOC", true},
        {"LONGNAME1.VOC", false},  // base too long
        {"A.VOCS", false},         // extension too long
        {"A.", false},
        {".A", false},
        {".", false},
        {"..", false},
        {"A.B.VOC", false},
        {"A B.VOC", false},
        {"A+B.VOC", false},
        {"A[1].VOC", false},
        {"", false},
        {"\xC3\x89T\xC3\x89.VOC", false},  // a UTF-8 name is no name in the DOS code page
    };
    for (const Case& c : cases) EXPECT_EQ(is_dos_name(c.name), c.valid) << c.name;
}

// As DOS finds files (found), and as DIR lists them (listed), where a
// pattern without a dot takes any extension.
TEST(DosWildcard, MatchesAsDosDoesOnThePaddedName) {
    struct Case {
        const char* pattern;
        const char* name;
        bool found;
        bool listed;
    } cases[] = {
        {"*.VOC", "a.voc", true, true},
        {"*.voc", "LONGNAME.VOC", true, true},
        {"*.VOC", "A.VO", false, false},
        {"*.VOC", "VOC", false, false},
        {"*.VOC", "A.VOCX", false, false},  // no DOS name
        {"*.VOC", "LONGERNAME.VOC", false, false},
        {"*.VOC", "A.B.VOC", false, false},
        {"*.*", "README", true, true},
        {"*", "A.VOC", false, true},
        {"*", "README", true, true},
        {"A?.VOC", "AB.VOC", true, true},
        {"A?.VOC", "A.VOC", true, true},  // "?" matches the padding
        {"A?.VOC", "ABC.VOC", false, false},
        {"A*B.VOC", "AXYZ.VOC", true, true},            // after "*" nothing counts
        {"LONGNAMES.VOC", "LONGNAME.VOC", true, true},  // cut to 8
        {"*.V*", "X.VOC", true, true},
        {"*.V*", "X.TXT", false, false},
        {"KLOR", "KLOR", true, true},
        {"KLOR", "KLOR.EXE", false, true},
        {"KLOR", "KLORA.EXE", false, false},
        {"X.", "X", true, true},
        {"X.", "X.VOC", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.found) << c.pattern << " on " << c.name;
        EXPECT_EQ(dir_pattern(c.pattern).matches(c.name), c.listed) << "DIR " << c.pattern << " on " << c.name;
    }
    EXPECT_TRUE(dir_pattern("").matches("A.VOC"));
}

// A file that *.VOC would list if its name were a DOS name gets a note
// that says why it is left out and what it could be called; no other does.
TEST(LeftOutNote, SaysWhyAndOffersADosNameNotTaken) {
    struct Case {
        const char* pattern;
        const char* name;
        const char* note;  // "" for none
    } cases[] = {
        {"*.VOC", "door-creak.voc",
         "left out door-creak.voc: its base name is longer than 8 characters (it could be DOOR-CRE.VOC)"},
        {"*.VOC", "bird song.voc", "left out bird song.voc: a DOS name holds no blank (it could be BIRDSONG.VOC)"},
        {"*.VOC", "x.y.VOC", "left out x.y.VOC: a DOS name holds one dot at most (it could be XY.VOC)"},
        {"*.VOC", "caf\xC3\xA9.voc",
         "left out caf\xC3\xA9.voc: a DOS name holds no \"\xC3\xA9\" (it could be CAF.VOC)"},
        {"*.VOC", "\x1B[2J.voc", "left out \\x1B[2J.voc: a DOS name holds no \"\\x1B\" (it could be 2J.VOC)"},
        {"*.VOC", ".voc", "left out .voc: it has no base name (no DOS name can be made of it)"},
        {"*.VOC", "ringtone.voc", ""},  // a DOS name: listed
        {"*.VOC", "song.vocx", ""},     // another extension
        {"*.VOC", "notes.txt", ""},
        {"*.*", "bird song.voc", ""},  // a pattern that names no extension
        {"B*.VOC", "bird song.voc", "left out bird song.voc: a DOS name holds no blank (it could be BIRDSONG.VOC)"},
        {"B*.VOC", "zebra song.voc", ""},  // ZEBRASON.VOC would not be listed either
    };
    for (const Case& c : cases) {
        std::set<std::string> taken;
        EXPECT_EQ(left_out_note(c.name, DosPattern(c.pattern), taken), c.note) << c.pattern << " " << c.name;
    }

    // A name the folder has, or that was offered already, is not offered again.
    std::set<std::string> taken{"DOOR-CRE.VOC"};
    const DosPattern voc("*.VOC");
    EXPECT_EQ(left_out_note("door-creak.voc", voc, taken),
              "left out door-creak.voc: its base name is longer than 8 characters (it could be DOOR-C~1.VOC)");
    EXPECT_EQ(left_out_note("door-creaks.voc", voc, taken),
              "left out door-creaks.voc: its base name is longer than 8 characters (it could be DOOR-C~2.VOC)");
}

TEST(DirLayout, NumbersAndFolderNames) {
    EXPECT_EQ(with_thousands(0), "0");
    EXPECT_EQ(with_thousands(999), "999");
    EXPECT_EQ(with_thousands(1000), "1,000");
    EXPECT_EQ(with_thousands(1234567), "1,234,567");
    EXPECT_EQ(dos_path_form({}), "C:\\");
    EXPECT_EQ(dos_path_form({"tmp", "Voices.d", "\xE9t\xE9"}), "C:\\TMP\\VOICES.D\\\xE9T\xE9");
}

TEST(DirLayout, OneLineForAFileOrAFolder) {
    struct Case {
        DirEntry entry;
        const char* line;
    } cases[] = {
        //                                            1         2         3
        //                                   123456789012345678901234567890123456789
        {{"a.voc", false, 47845, 1991, 4, 9, 5, 0}, "A        VOC    47,845 04-09-91   5:00a"},
        {{"LongName.Voc", false, 0, 2024, 12, 31, 23, 59}, "LONGNAME VOC         0 12-31-24  11:59p"},
        {{"X.VOC", true, 4096, 2000, 1, 2, 0, 5}, "X        VOC <DIR>     01-02-00  12:05a"},
        {{"README", false, 99999999, 2009, 10, 20, 12, 30}, "README       99,999,999 10-20-09  12:30p"},
        // From 10 characters on, the size keeps a blank before it and pushes the
        // rest of the line; the name and extension stay put.
        {{"BIG.VOC", false, 123456789, 2009, 10, 20, 13, 0}, "BIG      VOC 123,456,789 10-20-09   1:00p"},
    };
    for (const Case& c : cases) EXPECT_EQ(dir_line(c.entry), c.line);
}

TEST(DirLayout, WholeListingSortedWithTotals) {
    const DirFolder folder{"C:\\VOICES", 0x1A2B3C4D, 21397504};
    const std::vector<DirEntry> entries{
        {"b.voc", false, 2000, 1991, 4, 9, 5, 0},
        {"A-B.VOC", false, 300, 1991, 4, 9, 5, 0},
        {"A.VOC", false, 45, 1991, 4, 9, 5, 0},
        {"SUB", true, 0, 1991, 4, 9, 17, 0},
    };
    const std::vector<std::string> expected{
        "",
        " Volume in drive C has no label",
        " Volume Serial Number is 1A2B-3C4D",
        " Directory of C:\\VOICES",
        "",
        "A        VOC        45 04-09-91   5:00a",
        "A-B      VOC       300 04-09-91   5:00a",
        "B        VOC     2,000 04-09-91   5:00a",
        "SUB          <DIR>     04-09-91   5:00p",
        //        1         2
        // 4567890123456789012345678
        "        4 file(s)      2,345 bytes",
        "                  21,397,504 bytes free",
    };
    EXPECT_EQ(lines_of(dir_listing(folder, entries)), expected);
}

TEST(DirLayout, NothingMatchedGivesTheHeaderAndFileNotFound) {
    const std::vector<std::string> expected{
        "",
        " Volume in drive C has no label",
        " Volume Serial Number is 0000-00FF",
        " Directory of C:\\",
        "",
        "File not found",
    };
    EXPECT_EQ(lines_of(dir_listing({"C:\\", 0xFF, 0}, {})), expected);
}

// Each file shows its own time of change, however the folder orders them.
TEST(DirScan, EachFileShowsTheTimeItWasChanged) {
    namespace fs = std::filesystem;
    const std::optional<std::string> saved_zone = klordeck::testing_support::environment_value("TZ");
    klordeck::testing_support::set_environment("TZ", "UTC0");
    klordeck::testing_support::ScratchFolder folder("klordeck-dir-scan");
    const auto at = [](long seconds) {
        return std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{seconds}});
    };
    const long changed = 1709647620;  // 2024-03-05 14:07:00 UTC
    const struct {
        const char* name;
        long seconds;
    } files[] = {{"A.VOC", changed}, {"B.VOC", changed + 3660}, {"C.VOC", changed}, {"D.VOC", changed + 1}};
    for (const auto& file : files) {
        klordeck::testing_support::write_file(file.name, "x");
        fs::last_write_time(file.name, at(file.seconds));
    }
    const std::string listing = current_folder_listing("*.VOC").text;
    klordeck::testing_support::set_environment("TZ", saved_zone);

    const std::vector<std::string> lines = lines_of(listing);
    ASSERT_EQ(lines.size(), 11u) << listing;
    const std::vector<std::string> entries{
        "A        VOC         1 03-05-24   2:07p",
        "B        VOC         1 03-05-24   3:08p",
        "C        VOC         1 03-05-24   2:07p",
        "D        VOC         1 03-05-24   2:07p",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 9), entries);
}

// The folder of the report: the DOS names listed as before, and one note
// on standard error for each sound left out.
TEST(DirScan, SoundsWithoutADosNameAreLeftOutWithANote) {
    klordeck::testing_support::ScratchFolder folder("klordeck-dir-scan");
    for (const char* name : {"door-creak.voc", "bird song.voc", "x.y.voc", "ringtone.voc", "Alarm-1.VOC", "notes.txt"})
        klordeck::testing_support::write_file(name, "x");
    std::filesystem::create_directory("old sounds.voc");  // a folder: no sound to rename

    testing::internal::CaptureStderr();
    const std::vector<std::string> lines = lines_of(current_folder_listing("*.VOC").text);
    const std::string notes = testing::internal::GetCapturedStderr();

    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5].substr(0, 12), "ALARM-1  VOC");
    EXPECT_EQ(lines[6].substr(0, 12), "RINGTONE VOC");
    EXPECT_EQ(
        notes,
        "klordeck: left out bird song.voc: a DOS name holds no blank (it could be BIRDSONG.VOC)\n"
        "klordeck: left out door-creak.voc: its base name is longer than 8 characters (it could be DOOR-CRE.VOC)\n"
        "klordeck: left out x.y.voc: a DOS name holds one dot at most (it could be XY.VOC)\n");
}

// A name offered must not be one the folder already has, in any case.
TEST(DirScan, ANoteOffersNoNameTheFolderHas) {
    klordeck::testing_support::ScratchFolder folder("klordeck-dir-scan");
    for (const char* name : {"door-creak.voc", "Door-Cre.voc"}) klordeck::testing_support::write_file(name, "x");

    testing::internal::CaptureStderr();
    current_folder_listing("D*.VOC");
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "klordeck: left out door-creak.voc: its base name is longer than 8 characters (it could be DOOR-C~1.VOC)\n");
}

}  // namespace
}  // namespace platform
