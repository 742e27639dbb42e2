/*
 * Checks how a typed line is split into words and redirections, and how a command name becomes an
 * ordered list of paths to try. The tests compare returned values only and start no program. A
 * redirection that lacks its file is reported through a flag, which callers must check besides the
 * two lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/interpreter.h"

namespace platform {
namespace {

using Kind = Redirection::Kind;
using Words = std::vector<std::string>;

TEST(CommandLineSplit, WordsAndRedirections) {
    struct Case {
        const char* line;
        Words words;
        std::vector<Redirection> redirections;
    } cases[] = {
        {"DIR *.VOC > TEMP.DAT", {"DIR", "*.VOC"}, {{Kind::output, "TEMP.DAT"}}},
        {"DIR *.VOC>TEMP.DAT", {"DIR", "*.VOC"}, {{Kind::output, "TEMP.DAT"}}},
        {"DIR>  TEMP.DAT  *.VOC", {"DIR", "*.VOC"}, {{Kind::output, "TEMP.DAT"}}},
        {"\t KLOR\tname  /O ", {"KLOR", "name", "/O"}, {}},
        {"sort<in>>log >out", {"sort"}, {{Kind::input, "in"}, {Kind::append, "log"}, {Kind::output, "out"}}},
        // Nothing else is special: quotes, variables, wildcards, pipes stay as typed.
        {"echo \"a b\" $HOME *.* a|b;c", {"echo", "\"a", "b\"", "$HOME", "*.*", "a|b;c"}, {}},
        {"", {}, {}},
        {" \t ", {}, {}},
    };
    for (const Case& c : cases) {
        const CommandWords split = split_command_line(c.line);
        EXPECT_TRUE(split.complete) << c.line;
        EXPECT_EQ(split.words, c.words) << c.line;
        EXPECT_EQ(split.redirections, c.redirections) << c.line;
    }
}

TEST(CommandLineSplit, RedirectionWithoutAFileIsIncomplete) {
    // In the last two lines an operator meets another operator before any file name, so the Y that
    // follows does not complete the first one.
    for (const char* line : {"DIR >", "DIR > ", "DIR >>", "X < > Y", "X >>> Y"})
        EXPECT_FALSE(split_command_line(line).complete) << line;
}

TEST(ProgramLookup, AsWrittenOnThePathFirstThenInLowerCase) {
    EXPECT_EQ(program_candidates("KLOR", "/a:/b"), (Words{"/a/KLOR", "/b/KLOR", "/a/klor", "/b/klor"}));
    EXPECT_EQ(program_candidates("klor", "/a"), (Words{"/a/klor"}));
    // An empty path entry, even a trailing one, stands for the current folder.
    EXPECT_EQ(program_candidates("x", "/a::/b:"), (Words{"/a/x", "./x", "/b/x", "./x"}));
    // A name with a slash skips the path, but its lower-case form is still tried second.
    EXPECT_EQ(program_candidates("./KLOR", "/a"), (Words{"./KLOR", "./klor"}));
    EXPECT_EQ(program_candidates("", "/a"), Words{});
}

}  // namespace
}  // namespace platform
