/*
 * Checks how the raw text after the program's name becomes the command tail, and which mode and
 * number its letters give. Each table case puts its text in a FakeDos, reads the tail, and then
 * asks build_sub_mode for a build tail or show_description_flag for the rest. Two further tests
 * cover where the text is cut and how separate arguments are joined.
 */
#include <gtest/gtest.h>

#include "core/command_tail.h"
#include "platform/dos.h"
#include "support/fake_dos.h"
#include "support/param_name.h"

namespace klordeck {
namespace {

struct TailCase {
    const char* typed;  // what follows the program's name
    const char* tail;
    bool builds;
    // Follows the second letter of a build tail: E gives 1, D 2, B 3, U 4 and the others tried, a
    // blank among them, 0. Compared only when builds is true.
    int sub_mode;
    // 1 when the tail begins with D; compared only when builds is false.
    int show_description;
};

void PrintTo(const TailCase& c, std::ostream* out) { *out << '"' << c.typed << '"'; }
std::string name_of_case(const testing::TestParamInfo<TailCase>& param) {
    return testing_support::param_name(param.param.typed);
}

class CommandTail : public testing::TestWithParam<TailCase> {};

bool selects_build_mode(const Text& tail) { return text_equal(upper_case(left_part(tail, 1)), "C"); }

TEST_P(CommandTail, GivesTheModeAndItsLetters) {
    const TailCase& c = GetParam();
    testing_support::FakeDos dos({5, 0}, c.typed);
    const Text tail = read_command_tail();
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(selects_build_mode(tail), c.builds);
    if (c.builds) EXPECT_EQ(build_sub_mode(), c.sub_mode);
    else EXPECT_EQ(show_description_flag(), c.show_description);
}

// Only leading blanks are dropped: " CE   " keeps its three trailing ones, and in " \tC" the tab
// stays in front, so the C no longer selects the build mode.
INSTANTIATE_TEST_SUITE_P(Letters, CommandTail,
                         testing::Values(TailCase{"", "", false, 0, 0}, TailCase{" C", "C", true, 0, 0},
                                         TailCase{" c", "C", true, 0, 0}, TailCase{"    c", "C", true, 0, 0},
                                         TailCase{" CE", "CE", true, 1, 0}, TailCase{" ce", "CE", true, 1, 0},
                                         TailCase{" CD", "CD", true, 2, 0}, TailCase{" CB", "CB", true, 3, 0},
                                         TailCase{" CX", "CX", true, 0, 0}, TailCase{" C E", "C E", true, 0, 0},
                                         TailCase{" CDE", "CDE", true, 2, 0}, TailCase{" CE   ", "CE   ", true, 1, 0},
                                         TailCase{" CU", "CU", true, 4, 0},
                                         TailCase{" cupboard", "CUPBOARD", true, 4, 0},
                                         TailCase{" c u", "C U", true, 0, 0}, TailCase{" U", "U", false, 0, 0},
                                         TailCase{" /C", "/C", false, 0, 0}, TailCase{" \tC", "\tC", false, 0, 0},
                                         TailCase{" D", "D", false, 0, 1}, TailCase{" d", "D", false, 0, 1},
                                         TailCase{" DC", "DC", false, 0, 1}, TailCase{" XD", "XD", false, 0, 0},
                                         TailCase{" d\x82x", "D\x82X", false, 0, 1}),
                         name_of_case);

TEST(CommandTailReading, StopsAtNulAndKeepsAtMost126Bytes) {
    {
        // The explicit length 6 carries the NUL and "cd" into the string; without it the text
        // would already end at "ab".
        testing_support::FakeDos dos({5, 0}, std::string(" ab\0cd", 6));
        EXPECT_EQ(read_command_tail(), "AB");
    }
    // The leading blank uses up one of the 126 bytes and is then dropped, which leaves 125
    // letters.
    testing_support::FakeDos dos({5, 0}, " " + std::string(200, 'x'));
    EXPECT_EQ(read_command_tail(), std::string(125, 'X'));
}

TEST(CommandTailReading, JoinsTheArgumentsWithBlanks) {
    platform::HostProcess process({"c", "e f"});
    platform::use_dos_process(process);
    EXPECT_EQ(platform::raw_command_tail(), " c e f\r");
    EXPECT_EQ(read_command_tail(), "C E F");
    // The process above is local to this test, so another takes its place before it goes out of
    // scope.
    platform::use_dos_process(testing_support::process_without_arguments());
}

}  // namespace
}  // namespace klordeck
