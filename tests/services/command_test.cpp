// run_command in-process, with real child processes in a scratch folder:
// scripts stand in for the named interpreter and for programs on PATH, and
// the files the commands write are checked.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "services/command.h"
#include "support/crlf_lines.h"
#include "support/ending_capture.h"
#include "support/environment_variable.h"
#include "support/scratch_folder.h"
#include "support/whole_file.h"

namespace klordeck {
namespace {

namespace fs = std::filesystem;
using testing_support::environment_value;
using testing_support::lines_of;
using testing_support::read_file;
using testing_support::run_to_ending;
using testing_support::write_file;

void write_script(const fs::path& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Writes its arguments, each followed by "|", to the file named, in the
// folder the command runs in, and ends with status 3.
std::string recorder(const std::string& file) {
    return "for a in \"$@\"; do printf '%s|' \"$a\"; done > " + file + "\nexit 3\n";
}

std::string up_to_free_bytes(const std::string& listing) {
    return listing.substr(0, listing.rfind("\r\n", listing.size() - 3) + 2);
}

class RunCommand : public ::testing::Test {
protected:
    void SetUp() override { testing_support::set_environment("COMSPEC", std::nullopt); }
    void TearDown() override {
        testing_support::set_environment("COMSPEC", std::nullopt);
        testing_support::set_environment("comspec", std::nullopt);
        testing_support::set_environment("PATH", saved_path_);
        testing_support::set_environment("TZ", saved_tz_);
    }

    testing_support::ScratchFolder scratch_{"klordeck-command"};
    const fs::path folder_ = scratch_.path();

private:
    std::optional<std::string> saved_path_ = environment_value("PATH");
    std::optional<std::string> saved_tz_ = environment_value("TZ");
};

TEST_F(RunCommand, NamedInterpreterGetsSlashCAndTheCommandLineAsTwoArguments) {
    write_script("interpreter", recorder("args.txt"));
    testing_support::set_environment("COMSPEC", (folder_ / "interpreter").string());

    Text longest = "DIR *.VOC > TEMP.DAT ";
    longest.resize(124, 'x');
    EXPECT_EQ(run_command(longest), 3) << "the interpreter's status is given back";
    EXPECT_EQ(read_file("args.txt"), "/C|" + longest + "|");

    // An empty command line starts the interpreter without a command.
    fs::remove("args.txt");
    run_command("");
    EXPECT_TRUE(fs::exists("args.txt"));
    EXPECT_EQ(read_file("args.txt"), "");
}

// Ctrl-C at the terminal reaches the command alone; whether it ended the
// command, by the signal or by a shell's status 130, the program takes it
// as its break.
TEST_F(RunCommand, ACommandThatCtrlCEndedIsTheBreak) {
    const struct {
        const char* body;
        std::string output;
        int status;
    } cases[] = {
        {"kill -INT $$\n", "*Break*", 130},
        {"exit 130\n", "*Break*", 130},
        {"exit 129\n", "", 0},
    };
    for (const auto& c : cases) {
        write_script("interpreter", c.body);
        testing_support::set_environment("COMSPEC", (folder_ / "interpreter").string());
        const auto ended = run_to_ending([] { run_command("X"); });
        EXPECT_EQ(ended.output, c.output) << c.body;
        EXPECT_EQ(ended.status, c.status) << c.body;
    }
}

TEST_F(RunCommand, LongerThan124BytesIsIllegalAndRunsNothing) {
    write_script("interpreter", recorder("args.txt"));
    testing_support::set_environment("COMSPEC", (folder_ / "interpreter").string());
    const auto ended = run_to_ending([] { run_command(Text(125, 'x')); });
    EXPECT_EQ(ended.output.substr(0, 23), "\r\nIllegal function call");
    EXPECT_EQ(ended.status, kIllegalFunctionCall);
    EXPECT_FALSE(fs::exists("args.txt"));
}

TEST_F(RunCommand, InterpreterThatCannotRunIsIllegalFunctionCall) {
    write_file("not-a-program", "#!/bin/sh\n");  // not executable
    fs::create_directory("folder");
    for (const char* path : {"missing", "not-a-program", "folder", ""}) {
        testing_support::set_environment("COMSPEC", (folder_ / path).string());
        const auto ended = run_to_ending([] { run_command("DIR"); });
        EXPECT_EQ(ended.output.substr(0, 23), "\r\nIllegal function call") << path;
        EXPECT_EQ(ended.status, kIllegalFunctionCall) << path;
    }
}

// The caller learns whether the command was carried out: the exit status
// of the interpreter COMSPEC names, or 1 from the built-in one for a
// command it could not carry out.
TEST_F(RunCommand, GivesTheInterpretersExitStatus) {
    write_script("interpreter", "exit 7\n");
    testing_support::set_environment("COMSPEC", (folder_ / "interpreter").string());
    EXPECT_EQ(run_command("DIR *.VOC > TEMP.DAT"), 7);

    testing_support::set_environment("COMSPEC", std::nullopt);
    const struct {
        const char* command;
        int status;
    } cases[] = {
        {"DIR > OUT.TXT", 0},
        {"NO-SUCH-PROGRAM", 127},
        {"DIR > missing/OUT.TXT", 1},
        {"DIR >", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(run_command(c.command), c.status) << c.command;
}

TEST_F(RunCommand, OnlyAnUpperCaseComspecEntryNamesTheInterpreter) {
    write_script("interpreter", recorder("args.txt"));
    testing_support::set_environment("comspec", (folder_ / "interpreter").string());
    run_command("DIR > OUT.TXT");
    EXPECT_FALSE(fs::exists("args.txt"));
    EXPECT_EQ(read_file("OUT.TXT").substr(0, 35), "\r\n Volume in drive C has no label\r\n");
}

TEST_F(RunCommand, DirListsDosNamesInTheDosLayout) {
    testing_support::set_environment("TZ", "UTC0");
    write_file("a.voc", std::string(1234, 'a'));
    write_file("LONGNAME.VOC", "");
    write_file("Mixed.Voc", "12345");
    fs::create_directory("X.VOC");
    write_file("toolongname.voc", "not a DOS name");
    write_file("two.dots.voc", "not a DOS name");
    write_file("b.txt", "no match");
    const auto changed = std::chrono::sys_seconds{std::chrono::seconds{1709647620}};  // 2024-03-05 14:07 UTC
    for (const char* name : {"a.voc", "LONGNAME.VOC", "Mixed.Voc", "X.VOC"})
        fs::last_write_time(name, std::chrono::file_clock::from_sys(changed));

    run_command("DIR *.VOC > TEMP.DAT");
    const std::vector<std::string> lines = lines_of(read_file("TEMP.DAT"));
    ASSERT_EQ(lines.size(), 11u) << read_file("TEMP.DAT");

    std::string directory = "C:" + folder_.string();
    for (char& c : directory) c = c == '/' ? '\\' : char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " Volume in drive C has no label");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(" Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}"))) << lines[2];
    EXPECT_EQ(lines[3], " Directory of " + directory);
    EXPECT_EQ(lines[4], "");
    const std::vector<std::string> entries{
        //        1         2         3
        // 23456789012345678901234567890123456789
        "A        VOC     1,234 03-05-24   2:07p",
        "LONGNAME VOC         0 03-05-24   2:07p",
        "MIXED    VOC         5 03-05-24   2:07p",
        "X        VOC <DIR>     03-05-24   2:07p",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.begin() + 9), entries);
    EXPECT_EQ(lines[9], "        4 file(s)      1,239 bytes");
    EXPECT_TRUE(std::regex_match(lines[10], std::regex(" +[1-9][0-9]{0,2}(,[0-9]{3})* bytes free"))) << lines[10];
    EXPECT_EQ(lines[10].size(), 39u) << "the free bytes end in column 28";

    run_command("DIR *.XYZ > TEMP.DAT");
    const std::vector<std::string> nothing{lines[0], lines[1], lines[2], lines[3], "", "File not found"};
    EXPECT_EQ(lines_of(read_file("TEMP.DAT")), nothing);
}

TEST_F(RunCommand, RedirectionWithOrWithoutBlanks) {
    write_file("A.VOC", "x");
    fs::create_directory("bin");
    write_script("bin/copy", "cat\n");
    testing_support::set_environment("PATH", (folder_ / "bin").string() + ":/usr/bin:/bin");

    run_command("DIR *.VOC > ONE.TXT");
    run_command("dir *.voc>TWO.TXT");
    run_command("DIR>THREE.TXT *.VOC");
    // The free bytes may change between runs; everything before them may not.
    const std::string listing = up_to_free_bytes(read_file("ONE.TXT"));
    EXPECT_NE(listing.find("\r\nA        VOC         1 "), std::string::npos) << listing;
    EXPECT_EQ(up_to_free_bytes(read_file("TWO.TXT")), listing);
    EXPECT_EQ(up_to_free_bytes(read_file("THREE.TXT")), listing);

    run_command("DIR *.VOC >>TWO.TXT");
    const std::string twice = read_file("TWO.TXT");
    const std::size_t second = twice.find(" bytes free\r\n") + 13;
    EXPECT_EQ(up_to_free_bytes(twice.substr(0, second)), listing);
    EXPECT_EQ(up_to_free_bytes(twice.substr(second)), listing);

    write_file("IN.TXT", "typed\r\nlines\r\n");
    run_command("COPY<IN.TXT >OUT.TXT");
    EXPECT_EQ(read_file("OUT.TXT"), "typed\r\nlines\r\n");
}

// A "> file" is made anew beside its name and takes the name in one rename:
// a symbolic link there is replaced, never written through, and whoever has
// the old file open keeps what it held. DIR's file takes its name once the
// listing is whole, a program's as the program starts.
TEST_F(RunCommand, AnOutputFileIsMadeAnewAndTakesItsName) {
    fs::create_directory("bin");
    write_script("bin/copy", "cat\n");
    testing_support::set_environment("PATH", (folder_ / "bin").string() + ":/usr/bin:/bin");
    write_file("precious.txt", "precious");
    write_file("IN.TXT", "copied\r\n");
    fs::create_symlink("precious.txt", "LISTING.DAT");
    fs::create_symlink("precious.txt", "COPY.DAT");
    write_file("TEMP.DAT", "old listing");
    std::ifstream reader("TEMP.DAT", std::ios::binary);

    run_command("DIR > LISTING.DAT");
    run_command("COPY < IN.TXT > COPY.DAT");
    run_command("DIR > TEMP.DAT");

    EXPECT_EQ(read_file("precious.txt"), "precious");
    EXPECT_FALSE(fs::is_symlink("LISTING.DAT"));
    EXPECT_EQ(read_file("LISTING.DAT").substr(0, 35), "\r\n Volume in drive C has no label\r\n");
    EXPECT_FALSE(fs::is_symlink("COPY.DAT"));
    EXPECT_EQ(read_file("COPY.DAT"), "copied\r\n");
    std::ostringstream held;
    held << reader.rdbuf();
    EXPECT_EQ(held.str(), "old listing");
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find("unfinished"), std::string::npos) << entry.path();
}

TEST_F(RunCommand, ProgramsAreFoundOnThePathAsWrittenElseInLowerCase) {
    fs::create_directories("lower");
    fs::create_directories("upper");
    write_script("lower/klor", "echo lower > ran.txt\n" + recorder("args.txt"));
    testing_support::set_environment("PATH", (folder_ / "lower").string() + ":/usr/bin:/bin");

    EXPECT_EQ(run_command("KLOR NAME /O"), 3) << "the program's status is the interpreter's";
    EXPECT_EQ(read_file("ran.txt"), "lower\n");
    EXPECT_EQ(read_file("args.txt"), "NAME|/O|");

    // Nothing is expanded and no other character is special.
    run_command("klor\t*.VOC  $HOME \"a b\" x;y");
    EXPECT_EQ(read_file("args.txt"), "*.VOC|$HOME|\"a|b\"|x;y|");

    // The name as written wins, even from a later folder of PATH.
    write_script("upper/KLOR", "echo upper > ran.txt\n");
    testing_support::set_environment("PATH", (folder_ / "lower").string() + ":" + (folder_ / "upper").string());
    run_command("KLOR NAME /O");
    EXPECT_EQ(read_file("ran.txt"), "upper\n");
}

// A command that fails in the interpreter returns, with a shell's status:
// 127 for a name no file has, 126 for a file that is no program.
TEST_F(RunCommand, UnknownCommandSaysBadCommandAndReturns) {
    testing_support::set_environment("PATH", (folder_ / "nowhere").string() + ":" + folder_.string());
    write_file("PLAIN", "not executable");
    fs::create_directory("FOLDER");
    const struct {
        const char* command;
        int status;
    } cases[] = {{"KLOR NAME /O", 127}, {"NOSUCH > OUT.TXT", 127}, {"./NOSUCH", 127},
                 {"PLAIN", 126},        {"./PLAIN", 126},          {"./FOLDER", 126}};
    for (const auto& c : cases) {
        int status = -1;
        const auto ended = run_to_ending([&] { status = run_command(c.command); });
        EXPECT_EQ(ended.output, "Bad command or file name\r\n") << c.command;
        EXPECT_EQ(status, c.status) << c.command;
        EXPECT_EQ(ended.status, 0) << c.command << ": no error of the program";
    }
    EXPECT_EQ(read_file("OUT.TXT"), "") << "the message is the interpreter's, not the command's output";
}

TEST_F(RunCommand, FailedRedirectionAndSyntaxErrorHaveAShellsStatus) {
    const struct {
        const char* command;
        int status;
        const char* output;
    } cases[] = {{"DIR < MISSING.TXT", 1, "File not found\r\n"},
                 {"DIR > NO/SUCH/FOLDER.TXT", 1, "File creation error\r\n"},
                 {"DIR >", 2, "Syntax error\r\n"}};
    for (const auto& c : cases) {
        int status = -1;
        const auto ended = run_to_ending([&] { status = run_command(c.command); });
        EXPECT_EQ(ended.output, c.output) << c.command;
        EXPECT_EQ(status, c.status) << c.command;
    }
}

// ">>" adds to its file; one it cannot open (here a link that leads to
// itself) is left where it stands, not removed as ">" empties its own.
TEST_F(RunCommand, AnAppendThatCannotOpenItsFileLeavesIt) {
    fs::create_symlink("LOOP.TXT", "LOOP.TXT");
    int status = -1;
    const auto ended = run_to_ending([&] { status = run_command("DIR >> LOOP.TXT"); });
    EXPECT_EQ(ended.output, "File creation error\r\n");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(fs::is_symlink("LOOP.TXT"));
}

}  // namespace
}  // namespace klordeck
