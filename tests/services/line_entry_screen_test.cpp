// Line entry's echo on an in-memory display of 10 by 4 cells (a text window
// of rows 1 to 3), where a short entry already wraps and scrolls.
#include <gtest/gtest.h>

#include <memory>

#include "services/screen.h"
#include "support/keyboard_input_test_support.h"
#include "support/screen_grid.h"
#include "support/test_machine.h"

namespace klordeck {
namespace {

using namespace keyboard_test;
using testing_support::GridDisplay;

class LineEntryEcho : public ::testing::Test {
protected:
    void start_at(int row) {
        grid = std::make_unique<GridDisplay>(10, 4, platform::CursorPlace{row, 1});
        screen_setup(*grid, false);
    }
    void TearDown() override { testing_support::screen_on_the_terminal(); }

    // A prompt without a line break, then line entry with these keys.
    Text enter(const Text& prompt, const std::vector<Keystroke>& keys) {
        print_items(kScreen, {prompt}, false);
        testing_support::ScriptedKeystrokes scripted(keys);
        return run_line_entry().text;
    }
    void expect_cursor(int row, int column) const {
        EXPECT_EQ(grid->cursor_row, row);
        EXPECT_EQ(grid->cursor_column, column);
    }

    std::unique_ptr<GridDisplay> grid;
};

TEST_F(LineEntryEcho, AnEditWrapsPastTheLastColumnAndBack) {
    start_at(1);
    // Typed from column 6: "abcde" fills the row, "fgh" goes on below. Home
    // goes back over the row's edge; Z overwrites; four Backspaces at the
    // end leave blanks where the text was.
    EXPECT_EQ(
        enter("12345", script({"abcdefgh", kHome, "Z", kEnd, kBackspace, kBackspace, kBackspace, kBackspace, "\r"})),
        "Zbcd");
    EXPECT_EQ(grid->row(1), "12345Zbcd ");
    EXPECT_EQ(grid->row(2), grid->expected("   "));
    print_items(kScreen, {"next"}, false);  // after the line break: the row below the entry's end
    EXPECT_EQ(grid->row(2), grid->expected("next"));
}

TEST_F(LineEntryEcho, ACursorAtTheRowsEndShowsAtTheStartOfTheNextRow) {
    start_at(1);
    testing_support::ScriptedKeystrokes keys(script({"abcde"}));  // then the keys run out: Ctrl-Break
    print_items(kScreen, {"12345"}, false);
    run_line_entry();
    EXPECT_EQ(grid->row(1), "12345abcde");
    EXPECT_EQ(grid->row(2), grid->expected(" "));  // the blank written to move the cursor there
    expect_cursor(2, 1);
}

TEST_F(LineEntryEcho, AnEntryAfterAFullRowBeginsOnTheNextRow) {
    start_at(1);
    EXPECT_EQ(enter("1234567890", script({"ab\r"})), "ab");
    EXPECT_EQ(grid->row(1), "1234567890");
    EXPECT_EQ(grid->row(2), grid->expected("ab"));
}

TEST_F(LineEntryEcho, AWrapOnTheWindowsLastRowScrollsAndHomeGoesBackUp) {
    start_at(3);
    EXPECT_EQ(enter("1234567", script({"abcdef", kHome, "X\r"})), "Xbcdef");
    EXPECT_EQ(grid->row(2), "1234567Xbc");
    EXPECT_EQ(grid->row(3), "def       ");
    EXPECT_EQ(grid->scrolls, 1);
    // Enter was pressed with the cursor on the entry's first row: later
    // output goes on from the row below that one.
    print_items(kScreen, {"next"}, false);
    EXPECT_EQ(grid->row(3), "next      ");
}

// The window narrows while the entry waits, and the terminal reflows the
// text (here shown as '#'): the whole text is drawn again where it now is.
TEST_F(LineEntryEcho, AfterAResizeTheWholeTextIsDrawnAgainAtTheNewWidth) {
    start_at(1);
    bool resized = false;
    grid->after_present = [&] {
        if (resized || grid->cursor_row != 3 || grid->cursor_column != 3) return;
        resized = true;
        grid->resize(5, 6, platform::CursorPlace{4, 3});
        grid->fill_row(1, 'P');
        grid->fill_row(2, '#');
        grid->fill_row(3, '#');
        grid->put(4, 1, "##");
    };
    // F1 draws the text typed so far; the window changes while the next key
    // is awaited.
    EXPECT_EQ(enter("P\r", script({"abcdefghijkl", kF1, "X\r"})), "abcdefghijklX");
    EXPECT_TRUE(resized);
    EXPECT_EQ(grid->row(1), "PPPPP");
    EXPECT_EQ(grid->row(2), "abcde");
    EXPECT_EQ(grid->row(3), "fghij");
    EXPECT_EQ(grid->row(4), "klX..");
    EXPECT_EQ(grid->whole_display_scrolls, 0);
}

// Stopped and gone on while the entry waits, with the cursor at index 10
// of 12 characters typed from row 1 (row 2, column 1). Where the shell's
// job messages moved the cursor (here to row 3, column 5, after rows of
// '$'), the whole text is drawn again from column 1 of a new row, and X
// then overwrites at the cursor's index; where nothing moved it, the text
// stays, once. Then the keys run out (the break).
TEST_F(LineEntryEcho, AfterAStopTheTextIsDrawnAnewWhereTheCursorWasMoved) {
    const struct {
        const char* name;
        bool moved;
        Text last_keys;
        std::vector<std::string> rows;
    } cases[] = {
        {"moved", true, "X", {"$$$$$$$$$$", "abcdefghij", "Xl        "}},  // the last row scrolled in
        {"not moved", false, "", {"abcdefghij", "kl........", ".........."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start_at(1);
        bool stopped = false;
        grid->after_present = [&] {
            if (stopped || grid->cursor_row != 2 || grid->cursor_column != 1) return;
            stopped = true;
            if (!c.moved) return grid->continue_after_stop(platform::CursorPlace{2, 1});
            grid->fill_row(2, '$');
            grid->fill_row(3, '$');
            grid->continue_after_stop(platform::CursorPlace{3, 5});
        };
        enter("", script({"abcdefghijkl", kLeft, kLeft, c.last_keys}));
        EXPECT_TRUE(stopped);
        for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid->row(row), c.rows[std::size_t(row - 1)]) << row;
    }
}

}  // namespace
}  // namespace klordeck
