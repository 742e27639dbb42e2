// The bytes the terminal display sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal_display.h"

namespace platform {
namespace {

// The codes of an xterm-like terminal's entry.
TerminalCodes xterm_codes() {
    TerminalCodes codes;
    codes.cursor_position = [](int row, int column) {
        return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    };
    codes.scroll_region = [](int top, int bottom) {
        return "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
    };
    codes.cursor_shape = [](int shape) { return "\x1b[" + std::to_string(shape) + " q"; };
    codes.hide_cursor = "\x1b[?25l";
    codes.show_cursor = "\x1b[?25h";
    codes.erase_to_end_of_line = "\x1b[K";
    codes.plain_attribute = "\x1b[m";
    codes.sound_bell = "\a";
    codes.cursor_report_query = "\x1b[6n";
    codes.pending_wrap = true;
    return codes;
}

class TerminalBytes : public ::testing::Test {
protected:
    explicit TerminalBytes(TerminalCodes codes = xterm_codes())
        : display{{[] {
                       return DisplaySize{80, 25};
                   },
                   [this] { return reported; }, [this](std::string_view bytes) { writes.emplace_back(bytes); },
                   [] { return false; }},
                  std::move(codes),
                  cp437_glyph_table(utf8_of)} {}
    void SetUp() override { display.size(); }
    std::optional<CursorPlace> reported;
    std::vector<std::string> writes;
    TerminalDisplay display;
};

TEST_F(TerminalBytes, ARunIsOneMoveAndEachPresentIsOneWrite) {
    display.put(3, 5, "AB");
    display.put(3, 7, "\x82\x01");  // goes on where the cursor stands: no move
    display.put(4, 1, "C");
    display.present(4, 2, CursorLook::hidden);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "\x1b[m\x1b[?25l\x1b[3;5HAB\u00E9\u263A\x1b[4;1HC");

    display.present(4, 2, CursorLook::hidden);  // nothing new
    EXPECT_EQ(writes.size(), 1u);
    display.present(6, 9, CursorLook::hidden);
    EXPECT_EQ(writes.back(), "\x1b[6;9H");
}

TEST_F(TerminalBytes, AScrollSetsTheRegionForItselfOnlyAndMovesAgainAfterIt) {
    display.put(24, 1, "x");
    display.scroll_up(1, 24);
    display.put(24, 2, "y");
    display.present(24, 3, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), "\x1b[m\x1b[?25l\x1b[24;1Hx\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;2Hy");
}

TEST_F(TerminalBytes, ClearingTheWindowErasesItsRows) {
    display.clear(1, 3);
    display.beep();
    display.present(1, 1, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), "\x1b[m\x1b[?25l\x1b[1;1H\x1b[K\x1b[2;1H\x1b[K\x1b[3;1H\x1b[K\a\x1b[1;1H");
}

TEST_F(TerminalBytes, CursorLooksAreSentOnlyWhenTheyChange) {
    const struct {
        CursorLook look;
        std::string bytes;
    } steps[] = {
        {CursorLook::underline, "\x1b[?25h\x1b[3 q"},
        {CursorLook::block, "\x1b[1 q"},
        {CursorLook::hidden, "\x1b[?25l"},
        {CursorLook::block, "\x1b[?25h"},
        {CursorLook::start_up, "\x1b[0 q"},
    };
    display.present(1, 1, CursorLook::hidden);
    writes.clear();
    for (const auto& step : steps) {
        display.present(1, 1, step.look);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back(), step.bytes);
        writes.clear();
    }
    // Drawing hides a cursor that shows.
    display.put(1, 1, "z");
    display.present(1, 2, CursorLook::start_up);
    EXPECT_EQ(writes.at(0), "\x1b[m\x1b[?25lz\x1b[?25h");
}

TEST_F(TerminalBytes, ThePendingWrapIsLeftToTheTerminalWhereItHasIt) {
    display.put(2, 75, "abcdef");  // the last column: the terminal's wrap is pending
    display.present(2, 81, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), "\x1b[m\x1b[?25l\x1b[2;75Habcdef");
    display.present(5, 81, CursorLook::hidden);  // elsewhere: shown on the last column
    EXPECT_EQ(writes.at(1), "\x1b[5;80H");
}

// The terminal keeps a wrapped line one line, so that it can reflow it
// when its window is resized; a line break stays a move.
TEST_F(TerminalBytes, ALongLineWrapsByTheTerminalsOwnWrapAlsoWhereTheWindowScrolls) {
    const std::string row_of_c(78, 'c');
    display.put(3, 79, "ab");
    display.wrap(3, 1, 24);
    display.put(4, 1, "cd");
    display.put(24, 79, "ef");
    display.wrap(24, 1, 24);
    display.put(24, 1, "gh");  // the region is set, the last glyph written again
    display.put(24, 3, row_of_c);
    display.wrap(24, 1, 24);
    display.put(24, 1, "ij");  // the region is still set: the terminal wraps at once
    display.present(24, 3, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), "\x1b[m\x1b[?25l\x1b[3;79Habcd\x1b[24;79Hef\x1b[1;24r\x1b[24;80Hfgh" + row_of_c +
                                "ij\x1b[1;25r\x1b[24;3H");
    writes.clear();

    display.put(5, 79, "ab");
    display.put(6, 1, "x");  // a line break
    display.put(24, 79, "ab");
    display.scroll_up(1, 24);
    display.put(24, 1, "y");
    display.present(24, 2, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), "\x1b[5;79Hab\x1b[6;1Hx\x1b[24;79Hab\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1Hy");
}

TEST_F(TerminalBytes, AWrapIsAMoveWhereTheTerminalsOwnWrapIsNotPending) {
    reported = CursorPlace{2, 81};
    display.cursor_place();
    display.wrap(2, 1, 24);  // the report says where, not that the wrap is pending
    display.put(3, 1, "x");
    display.put(10, 80, "z");
    display.wrap(10, 1, 24);
    display.present(11, 1, CursorLook::hidden);  // no put followed
    display.put(24, 80, "w");
    display.wrap(24, 1, 24);
    display.present(24, 1, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), "\x1b[m\x1b[?25l\x1b[3;1Hx\x1b[10;80Hz\x1b[11;1H");
    EXPECT_EQ(writes.at(1), "\x1b[24;80Hw\x1b[1;24r\x1b[24;1H\n\x1b[1;25r\x1b[24;1H");
}

TEST_F(TerminalBytes, AfterACommandTheReportedPlaceCountsAndTheLookIsSentAgain) {
    display.present(1, 1, CursorLook::hidden);
    display.lost_track();
    reported = CursorPlace{7, 3};
    display.cursor_place();
    display.present(7, 3, CursorLook::hidden);
    EXPECT_EQ(writes.back(), "\x1b[?25l");
    display.lost_track();
    reported.reset();
    display.cursor_place();
    display.present(7, 3, CursorLook::block);
    EXPECT_EQ(writes.back(), "\x1b[7;3H\x1b[?25h\x1b[1 q");
}

// Whatever colours the shell or a command left, cells are drawn in the
// terminal's own: once before the first, and again after each command.
TEST_F(TerminalBytes, ThePlainAttributeComesBeforeTheFirstCellsAndAfterEachCommand) {
    display.put(1, 1, "a");
    display.scroll_up(1, 24);
    display.present(24, 1, CursorLook::hidden);
    display.lost_track();
    display.present(24, 1, CursorLook::block);  // no cells: no attribute
    display.put(24, 1, "b");
    display.present(24, 2, CursorLook::hidden);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].find("\x1b[m"), 0u);
    EXPECT_EQ(writes[0].find("\x1b[m", 1), std::string::npos);
    EXPECT_EQ(writes[1].find("\x1b[m"), std::string::npos);
    EXPECT_EQ(writes[2], "\x1b[m\x1b[?25lb");
}

// A terminal whose entry has no cursor addressing, no regions, no pending
// wrap and no cursor codes (TERM=dumb): text, CR, LF and BS only.
class PlainTerminalBytes : public TerminalBytes {
protected:
    PlainTerminalBytes() : TerminalBytes(TerminalCodes{}) {}
};

TEST_F(PlainTerminalBytes, MovesAreTextCrLfAndBsFromWhereTheCursorIsTakenToStand) {
    EXPECT_EQ(display.size().width, 79);  // the last column is left alone
    const struct {
        int row;
        int column;
        std::string bytes;
        std::string sent;
    } steps[] = {
        {10, 1, "abcdef", "abcdef"},  // where the cursor stands is not known: taken to be here
        {10, 5, "X", "\b\bX"},        // back on the row: BS
        {10, 8, "Y", "f Y"},          // on: what stands there is written again
        {12, 3, "Z", "\r\n\n  Z"},    // down: line feeds, then the row's cells again
        {10, 3, "Q", "\r\nabQ"},      // up is out of reach: the row again on a new line
        {10, 2, "R", "\b\bR"},
    };
    for (const auto& step : steps) {
        display.put(step.row, step.column, step.bytes);
        display.present(step.row, step.column + int(step.bytes.size()), CursorLook::underline);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back(), step.sent) << step.row << "," << step.column;
        writes.clear();
    }
    display.scroll_up(1, 24);  // not on the window's last row: down to it first, then a line feed
    display.clear(1, 24);
    display.beep();
    display.present(1, 1, CursorLook::block);
    EXPECT_EQ(writes.at(0), std::string("\r") + std::string(14, '\n') + "\n\r\n\a");
}

TEST_F(PlainTerminalBytes, ARowFullToTheLastColumnDrawnOnGoesOnByALineBreak) {
    display.put(24, 1, std::string(79, 'x'));
    display.wrap(24, 1, 24);
    display.put(24, 1, "y");
    display.present(24, 80, CursorLook::hidden);
    EXPECT_EQ(writes.at(0), std::string(79, 'x') + "\r\ny" + std::string(78, ' '));
}

}  // namespace
}  // namespace platform
