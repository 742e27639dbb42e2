// The codes read from the terminfo entries that ship with the system, for
// the terminal types the display meets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/terminal_codes.h"
#include "support/environment_variable.h"

namespace platform {
namespace {

using klordeck::testing_support::environment_value;
using klordeck::testing_support::set_environment;

// TERM belongs to the whole process, so each test puts back the value it found; otherwise later
// tests would run under the last terminal type set here.
class TerminfoCodes : public ::testing::Test {
protected:
    // An empty optional stands for TERM not being set at all. The variable has to be set before
    // the lookup, which goes by it.
    TerminalCodes codes_of(const std::optional<std::string>& term) {
        set_environment("TERM", term);
        return terminfo_codes(-1);
    }
    void TearDown() override { set_environment("TERM", saved_); }
    // Read while the fixture is being built, before a test body can call codes_of, so it holds the
    // value from outside.
    const std::optional<std::string> saved_ = environment_value("TERM");
};

TEST_F(TerminfoCodes, AnXtermHasEveryCode) {
    const TerminalCodes codes = codes_of("xterm-256color");
    ASSERT_TRUE(codes.cursor_position && codes.scroll_region && codes.cursor_shape);
    // Rows and columns count from one here. The entry's own string adds one to each number, so it
    // must be given 2 and 4 to yield 3;5.
    EXPECT_EQ(codes.cursor_position(3, 5), "\x1b[3;5H");
    EXPECT_EQ(codes.scroll_region(1, 24), "\x1b[1;24r");
    EXPECT_EQ(codes.cursor_shape(3), "\x1b[3 q");
    EXPECT_EQ(codes.hide_cursor, "\x1b[?25l");
    EXPECT_EQ(codes.cursor_report_query, "\x1b[6n");
    EXPECT_EQ(codes.plain_attribute, "\x1b(B\x1b[m");
    EXPECT_TRUE(codes.pending_wrap);
}

// A VT100's strings carry padding, which a terminal with XON/XOFF does
// without; a Linux console has no shapes but a block cursor.
TEST_F(TerminfoCodes, OlderTerminalsHaveWhatTheirEntriesSay) {
    const TerminalCodes vt100 = codes_of("vt100");
    ASSERT_TRUE(vt100.cursor_position);
    EXPECT_EQ(vt100.cursor_position(3, 5), "\x1b[3;5H");
    EXPECT_EQ(vt100.plain_attribute, "\x1b[m\x0f");
    EXPECT_FALSE(vt100.cursor_shape);
    EXPECT_EQ(vt100.hide_cursor, "");
    // A second lookup in the same process must follow the new TERM and not give the first entry's
    // codes again.
    const TerminalCodes linux_console = codes_of("linux");
    EXPECT_FALSE(linux_console.cursor_shape);
    EXPECT_EQ(linux_console.very_visible_cursor, "\x1b[?25h\x1b[?8c");
    EXPECT_EQ(linux_console.cursor_report_query, "\x1b[6n");
}

TEST_F(TerminfoCodes, ADumbOrUnknownTerminalHasNoneButTheBell) {
    for (const std::optional<std::string>& term :
         {std::optional<std::string>("dumb"), std::optional<std::string>("no-such-terminal"),
          std::optional<std::string>()}) {
        const TerminalCodes codes = codes_of(term);
        const std::string name = term.value_or("(unset)");
        EXPECT_FALSE(codes.cursor_position || codes.scroll_region || codes.cursor_shape) << name;
        // The joined text is empty only if each of the five strings is, so one check covers them
        // all.
        EXPECT_EQ(codes.hide_cursor + codes.show_cursor + codes.erase_to_end_of_line + codes.plain_attribute +
                      codes.cursor_report_query,
                  "")
            << name;
        EXPECT_FALSE(codes.pending_wrap) << name;
    }
    EXPECT_EQ(codes_of("dumb").sound_bell, "\a");
}

}  // namespace
}  // namespace platform
