/*
 * Runs information_asked over a table of command lines: an answer comes only when the sole
 * argument is exactly --help or --version, so other case, a shortened word, a trailing = or a
 * second argument gives none.
 */
#include "core/about.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klordeck {
namespace {

TEST(About, OnlyHelpOrVersionAloneAskAndEveryOtherCommandLineRunsAMode) {
    struct {
        std::vector<std::string> arguments;
        const char* begins;  // nullptr: the command line runs a mode
    } const cases[] = {
        {{"--help"}, "Usage: klordeck [LETTERS]\n"},
        {{"--version"}, "klordeck (KLORDECK) "},
        {{}, nullptr},
        {{"--help", "x"}, nullptr},
        {{"x", "--version"}, nullptr},
        {{"--HELP"}, nullptr},
        {{"-h"}, nullptr},
        {{"--help="}, nullptr},
        {{"--vers"}, nullptr},
        {{"CE"}, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> answer = information_asked(c.arguments);
        // Has to stop the test on a mismatch: past this line an answer implies a non-null begins,
        // which starts_with needs.
        ASSERT_EQ(answer.has_value(), c.begins != nullptr) << testing::PrintToString(c.arguments);
        if (answer) {
            EXPECT_TRUE(answer->starts_with(c.begins)) << *answer;
            EXPECT_TRUE(answer->ends_with("\n"));
        }
    }
}

}  // namespace
}  // namespace klordeck
