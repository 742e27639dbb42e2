// The screen model on an in-memory display of 80 by 25 cells, and print
// statements aimed at redirected standard output.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/screen.h"
#include "support/ending_capture.h"
#include "support/screen_grid.h"
#include "support/test_machine.h"

namespace klordeck {
namespace {

using platform::CursorLook;
using platform::CursorPlace;
using testing_support::GridDisplay;

Text chars(int count, char c) { return Text(std::size_t(count), c); }

// Gives each test an empty display with the cursor at row 1, column 1. A test may call start_at
// again to begin anew at another place. TearDown runs before the members are destroyed, so the
// screen is off the grid by the time the grid goes.
class Screen : public ::testing::Test {
protected:
    // The assignment destroys the previous display, so screen_setup has to follow before anything
    // else is drawn.
    void start_at(std::optional<CursorPlace> reported) {
        grid = std::make_unique<GridDisplay>(80, 25, reported);
        screen_setup(*grid, false);
    }
    void start_at(int row, int column) { start_at(CursorPlace{row, column}); }
    void SetUp() override { start_at(1, 1); }
    void TearDown() override { testing_support::screen_on_the_terminal(); }

    // Reads the cursor last presented. A print statement presents by itself; after the line-entry
    // primitives a screen_flush has to come first.
    void expect_cursor(int row, int column) const {
        EXPECT_EQ(grid->cursor_row, row);
        EXPECT_EQ(grid->cursor_column, column);
    }

    std::unique_ptr<GridDisplay> grid;
};

// A row of the grid as counts of 'p' (the prompt) and 'i' (the item).
struct RowOf {
    int prompt;
    int item;
};

// The expected rows are listed from row 1 down. Cursor column 81 means that the row is full and
// the wrap is pending.
struct FitCase {
    int prompt_length;
    int item_length;
    std::vector<RowOf> rows;
    int cursor_row;
    int cursor_column;
};

TEST_F(Screen, FitRuleMovesAnItemThatDoesNotFitToANewLineAndNeverCutsIt) {
    // After a prompt of 28, an item of 52 ends on column 80 and stays, while one of 53 would need
    // column 81 and moves down whole. An item longer than a row moves down too and then wraps: 100
    // gives 80 and 20. At column 1 a move would gain nothing, so the item just wraps where it is.
    const FitCase cases[] = {
        {28, 8, {{28, 8}}, 1, 37},
        {28, 52, {{28, 52}}, 1, 81},  // fills the row exactly
        {28, 53, {{28, 0}, {0, 53}}, 2, 54},
        {28, 60, {{28, 0}, {0, 60}}, 2, 61},
        {28, 100, {{28, 0}, {0, 80}, {0, 20}}, 3, 21},
        {0, 100, {{0, 80}, {0, 20}}, 2, 21},  // at column 1: wraps
        {0, 300, {{0, 80}, {0, 80}, {0, 80}, {0, 60}}, 4, 61},
        {1, 256, {{1, 0}, {0, 80}, {0, 80}, {0, 80}, {0, 16}}, 5, 17},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "prompt " << c.prompt_length << ", item " << c.item_length);
        start_at(1, 1);
        print_items(kScreen, {chars(c.prompt_length, 'p'), chars(c.item_length, 'i')}, false);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(grid->row(int(r) + 1), grid->expected(chars(c.rows[r].prompt, 'p') + chars(c.rows[r].item, 'i')));
        }
        // The row below the last expected one has to be empty, which catches a stray extra line.
        EXPECT_EQ(grid->row(int(c.rows.size()) + 1), grid->expected(""));
        expect_cursor(c.cursor_row, c.cursor_column);
    }
}

TEST_F(Screen, AFullRowAndALineBreakAdvanceOneRowBecauseTheWrapWaitsForTheNextCharacter) {
    start_at(5, 1);
    print_items(kScreen, {chars(80, 'x')}, false);
    EXPECT_TRUE(screen_in_pending_wrap());
    expect_cursor(5, 81);
    // No items, only the line break. From column 81 of row 5 it must go to row 6; if the wrap had
    // been made at once, it would end on row 7 with an empty row between.
    print_items(kScreen, {}, true);
    expect_cursor(6, 1);
    print_items(kScreen, {"next"}, true);
    EXPECT_EQ(grid->row(5), chars(80, 'x'));
    EXPECT_EQ(grid->row(6), grid->expected("next"));
    expect_cursor(7, 1);

    // In the pending wrap the next visible character goes to the next row.
    start_at(5, 1);
    print_items(kScreen, {chars(80, 'x'), "y"}, false);
    EXPECT_EQ(grid->row(6), grid->expected("y"));
}

TEST_F(Screen, TabWritesBlanksToTheNextColumnAfterAMultipleOfEight) {
    struct {
        int column_before;
        int row_after;
        int column_after;
    } const cases[] = {{1, 1, 9}, {8, 1, 9}, {9, 1, 17}, {80, 1, 81}, {81, 2, 9}};
    // From column 8 one blank reaches column 9, from 9 it takes eight to reach 17. At column 80 a
    // single blank fills the row and leaves the wrap pending. At column 81 the pending wrap comes
    // first, so the tab starts at column 1 of row 2 and writes eight blanks.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab at column " << c.column_before);
        start_at(1, 1);
        print_items(kScreen, {chars(c.column_before - 1, 'x') + "\t"}, false);
        expect_cursor(c.row_after, c.column_after);
        const int blanks = c.row_after == 1 ? c.column_after - c.column_before : 8;
        const Text written =
            c.row_after == 1 ? chars(c.column_before - 1, 'x') + chars(blanks, ' ') : chars(blanks, ' ');
        EXPECT_EQ(grid->row(c.row_after), grid->expected(written));
    }
    // On a row narrower than a tab stop the end of the row ends the tab.
    grid = std::make_unique<GridDisplay>(5, 4, CursorPlace{1, 2});
    // From column 2 the tab stop would be column 9, but the row has 5 cells: the tab fills columns
    // 2 to 5 and stops in the pending wrap, column 6, without going on to the next row.
    screen_setup(*grid, false);
    print_items(kScreen, {"\t"}, false);
    expect_cursor(1, 6);
}

TEST_F(Screen, TheLastWindowRowScrollsTheWindowAndRowRIsNeverWritten) {
    start_at(23, 1);
    grid->fill_row(4, '4');
    grid->fill_row(25, 'R');
    // "A" goes on row 23 and its line break reaches row 24 without a scroll. The break after "B",
    // the wrap after 80 of the 100 characters and the last break scroll once each. So "A" ends on
    // row 20, "B" on row 21, and the marked row 4 on row 1.
    print_items(kScreen, {"A"}, true);
    print_items(kScreen, {"B"}, true);
    print_items(kScreen, {chars(100, 'c')}, true);
    EXPECT_EQ(grid->row(1), chars(80, '4'));  // rows 1 to 3 are gone
    const std::string blanks(80, ' ');
    EXPECT_EQ(grid->row(20), grid->expected("A"));
    EXPECT_EQ(grid->row(21), grid->expected("B"));
    EXPECT_EQ(grid->row(22), chars(80, 'c'));
    EXPECT_EQ(grid->row(23), chars(20, 'c') + chars(60, ' '));
    EXPECT_EQ(grid->row(24), blanks);
    EXPECT_EQ(grid->row(25), chars(80, 'R'));
    expect_cursor(24, 1);
    EXPECT_EQ(grid->scrolls, 3);  // the grid fails the test on any write to row 25
}

TEST_F(Screen, ControlBytesWithAFunctionActAndTheOthersShowAsCharacters) {
    struct {
        const char* name;
        CursorPlace from;
        Text bytes;
        CursorPlace to;
        // For a plain move this is empty: the cursor passes over cells without changing them.
        Text row_from;  // what the starting row shows afterwards
    } const cases[] = {
        {"bell", {3, 5}, "\x07", {3, 5}, ""},
        {"line feed", {3, 1}, "ab\x0A", {4, 1}, "ab"},
        {"carriage return", {3, 1}, "ab\x0D", {4, 1}, "ab"},
        {"home", {10, 10}, "\x0B", {1, 1}, ""},
        {"right", {3, 5}, "\x1C", {3, 6}, ""},
        {"right from the last column", {3, 80}, "\x1C", {4, 1}, ""},
        {"right at the window's end", {24, 80}, "\x1C", {24, 80}, ""},
        {"left", {3, 5}, "\x1D", {3, 4}, ""},
        {"left from column 1", {3, 1}, "\x1D", {2, 80}, ""},
        {"left at the window's start", {1, 1}, "\x1D", {1, 1}, ""},
        {"up", {3, 5}, "\x1E", {2, 5}, ""},
        {"up on row 1", {1, 5}, "\x1E", {1, 5}, ""},
        {"down", {3, 5}, "\x1F", {4, 5}, ""},
        {"down on the window's last row", {24, 5}, "\x1F", {24, 5}, ""},
        {"moves do not write",
         {3, 1},
         "ab\x1D\x1D\x1C"
         "c",
         {3, 3},
         "ac"},
        {"no function",
         {3, 1},
         Text("\x00\x01\x08\x0E\x1B\x7F\xFF", 7),
         {3, 8},
         Text("\x00\x01\x08\x0E\x1B\x7F\xFF", 7)},
    };
    // Left and right treat the window as one run of cells: column 80 of row 3 is followed by
    // column 1 of row 4. At the two corners they stay put. In the row of moves, the cursor goes
    // back from column 3 to 1, then right to 2, where "c" replaces "b".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start_at(c.from);
        print_items(kScreen, {c.bytes}, false);
        expect_cursor(c.to.row, c.to.column);
        EXPECT_EQ(grid->row(c.from.row), grid->expected(c.row_from));
        EXPECT_EQ(grid->beeps, c.bytes == "\x07" ? 1 : 0);
        // Moves at the edges, such as down on row 24, must stop there and not scroll.
        EXPECT_EQ(grid->scrolls, 0);
    }
}

TEST_F(Screen, FormFeedClearsTheTextWindowOnly) {
    start_at(10, 10);
    grid->fill_row(1, '1');
    grid->fill_row(25, 'R');
    // "ab" goes on row 10 and is wiped by the form feed, which also sends the cursor to row 1,
    // column 1, where X is then drawn. The marks on row 25 have to survive.
    print_items(kScreen,
                {"ab\x0C"
                 "X"},
                false);
    EXPECT_EQ(grid->row(1), "X" + chars(79, ' '));
    EXPECT_EQ(grid->row(10), chars(80, ' '));
    EXPECT_EQ(grid->row(24), chars(80, ' '));
    EXPECT_EQ(grid->row(25), chars(80, 'R'));
    expect_cursor(1, 2);
}

TEST_F(Screen, ACursorFoundOnRowRMovesIntoTheWindowWhichScrollsBeforeTheFirstCharacter) {
    for (const std::optional<CursorPlace> reported :
         {std::optional<CursorPlace>({25, 5}), std::optional<CursorPlace>()}) {
        SCOPED_TRACE(reported ? "found on row 25" : "no answer: the last row");
        start_at(reported);
        grid->fill_row(24, 'L');
        grid->fill_row(25, 'R');
        // Moving the cursor from row 25 to row 24 does not scroll yet; the scroll waits for the
        // first character. That keeps the shell's last lines in place if nothing is ever printed.
        EXPECT_EQ(grid->scrolls, 0);
        print_items(kScreen, {"HI"}, false);
        EXPECT_EQ(grid->scrolls, 1);
        EXPECT_EQ(grid->row(23), chars(80, 'L'));
        const int column = reported ? 5 : 1;
        // The reported column is kept: for column 5 there are 4 blanks, "HI" and 74 blanks.
        // Without an answer the text starts at column 1.
        EXPECT_EQ(grid->row(24), chars(column - 1, ' ') + "HI" + chars(80 - column - 1, ' '));
        EXPECT_EQ(grid->row(25), chars(80, 'R'));
        expect_cursor(24, column + 2);
    }
}

TEST_F(Screen, EachPrintStatementIsOnePresentWithTheCursorHidden) {
    print_items(kScreen, {"a", "b", "c"}, true);
    // Three items and a line break reach the display in one go. It also shows that screen_setup
    // presents nothing, as the count starts at 0.
    EXPECT_EQ(grid->presents, 1);
    EXPECT_EQ(grid->cursor_look, CursorLook::hidden);
    screen_show_cursor(CursorShape::insert);
    screen_flush();
    EXPECT_EQ(grid->cursor_look, CursorLook::block);
    screen_show_cursor(CursorShape::overwrite);
    screen_flush();
    EXPECT_EQ(grid->cursor_look, CursorLook::underline);
    print_items(kScreen, {"d"}, false);
    EXPECT_EQ(grid->cursor_look, CursorLook::hidden);
    // Two print statements and two flushes with a new cursor shape, one present each.
    EXPECT_EQ(grid->presents, 4);
    screen_flush();  // nothing new: nothing sent
    EXPECT_EQ(grid->presents, 4);
}

TEST_F(Screen, LineEntryPrimitivesShowControlBytesAndWrapLikePrint) {
    start_at(3, 79);
    // Line entry shows these two bytes as characters, where print_items would ring the bell and
    // end the line. They fill columns 79 and 80; substr(78) below is column 79, as the string
    // counts from 0.
    screen_put_glyph(0x07);
    screen_put_glyph(0x0D);
    EXPECT_TRUE(screen_in_pending_wrap());
    screen_flush();
    EXPECT_EQ(grid->beeps, 0);
    EXPECT_EQ(grid->row(3).substr(78), "\x07\x0D");
    expect_cursor(3, 81);

    screen_cursor_back();  // out of the pending wrap: onto the last column
    screen_flush();
    expect_cursor(3, 80);
    // "z" fills column 80 of row 3 and "w" lands on row 4, column 1, leaving the cursor on column
    // 2. The first step back reaches column 1, the second crosses to row 3, column 80.
    screen_put_glyph('z');
    screen_put_glyph('w');  // wraps first
    screen_cursor_back();
    screen_cursor_back();  // from column 1 to the last column of the row above
    screen_flush();
    EXPECT_EQ(grid->row(3).substr(79), "z");
    EXPECT_EQ(grid->row(4), grid->expected("w"));
    expect_cursor(3, 80);

    start_at(24, 1);
    screen_put_glyph('q');
    screen_new_line();
    screen_flush();
    EXPECT_EQ(grid->scrolls, 1);
    EXPECT_EQ(grid->row(23), grid->expected("q"));
    expect_cursor(24, 1);
}

TEST_F(Screen, AroundACommandTheCursorShowsAndIsTakenBackFromTheDisplay) {
    start_at(5, 1);
    print_items(kScreen, {"before"}, false);
    // Every screen_after_command below is paired with a call like this one, here for the first
    // case and at the end of the loop for the next.
    screen_before_command();
    EXPECT_EQ(grid->cursor_look, CursorLook::start_up);
    expect_cursor(5, 7);

    struct {
        std::optional<CursorPlace> reported;
        // A place inside the window is taken as it is. On row 25 the column is dropped, unlike at
        // the start of the program: the next text begins a fresh line at column 1 of row 24, after
        // one scroll.
        CursorPlace taken;
        int scrolls;
    } const cases[] = {
        {CursorPlace{10, 3}, {10, 3}, 0},
        {CursorPlace{25, 40}, {24, 1}, 1},  // below the window: a new line
        {std::nullopt, {24, 1}, 1},         // no answer: the last row
    };
    for (const auto& c : cases) {
        grid->report(c.reported);
        const int scrolls = grid->scrolls;
        screen_after_command();
        // Until something is drawn the cursor is left as the command left it,
        // and the terminal is not asked where it stands.
        EXPECT_EQ(grid->cursor_look, CursorLook::start_up);
        // An empty item draws no cell, yet it is enough to make the screen take the cursor's place
        // and hide the cursor.
        print_items(kScreen, {""}, false);
        EXPECT_EQ(grid->cursor_look, CursorLook::hidden);
        expect_cursor(c.taken.row, c.taken.column);
        EXPECT_EQ(grid->scrolls - scrolls, c.scrolls);
        screen_before_command();
    }
    print_items(kScreen, {"after"}, false);
    EXPECT_EQ(grid->row(24), "after" + chars(75, ' '));
    // Gives the cursor its start-up look again and leaves it right behind the last text.
    screen_restore();
    EXPECT_EQ(grid->cursor_look, CursorLook::start_up);
    expect_cursor(24, 6);
}

// Build mode runs its listing command before it draws anything: the place
// the command left is the only one that counts, read once.
TEST_F(Screen, TheFirstDrawingAfterACommandGoesWhereTheCommandLeftTheCursor) {
    struct {
        std::optional<CursorPlace> reported;
        int row;
        int scrolls;
    } const cases[] = {
        {CursorPlace{6, 1}, 6, 0},  // below five lines of the shell
        {CursorPlace{24, 1}, 24, 0},
        {CursorPlace{25, 1}, 24, 1},  // on the last row: one scroll, no empty row
        {std::nullopt, 24, 1},        // no answer: taken as the last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported ? c.reported->row : 0);
        // The same place is reported at the start and after the command. On row 25 both would call
        // for a scroll, but only one may happen, or an empty row would come between the listing
        // and the prompt.
        start_at(c.reported);
        for (int row = 1; row <= 5; ++row) grid->fill_row(row, 'L');
        screen_before_command();
        screen_after_command();
        print_items(kScreen, {"Include in Data File (Y/N): ", "A       "}, false);
        EXPECT_EQ(grid->scrolls, c.scrolls);
        EXPECT_EQ(grid->row(c.row).substr(0, 36), "Include in Data File (Y/N): A       ");
        // The fifth line of the listing stays on row 5, or moves to row 4 in the cases with one
        // scroll. The prompt of 28 and the item of 8 above end on column 36.
        EXPECT_EQ(grid->row(5 - c.scrolls), chars(80, 'L'));
        expect_cursor(c.row, 37);
    }
}

TEST_F(Screen, AfterAResizeTheNextDrawingTakesTheNewSizeAndTheCursorFromTheTerminal) {
    print_items(kScreen, {"x"}, true);
    grid->resize(40, 10, CursorPlace{3, 1});
    // Wraps at the new width: 40 characters on row 3 and 10 on row 4, from the place reported with
    // the resize. With the old size and cursor it would have stayed on one row.
    print_items(kScreen, {chars(50, 'w')}, true);
    EXPECT_EQ(grid->row(3), chars(40, 'w'));
    EXPECT_EQ(grid->row(4), grid->expected(chars(10, 'w')));
    expect_cursor(5, 1);

    // The terminal put the cursor's row on its last row: it moves up into
    // the window with the whole screen.
    grid->resize(30, 8, CursorPlace{8, 5});
    grid->fill_row(7, 'U');
    grid->fill_row(8, 'T');
    print_items(kScreen, {"y"}, false);
    EXPECT_EQ(grid->whole_display_scrolls, 1);
    EXPECT_EQ(grid->row(6), chars(30, 'U'));
    EXPECT_EQ(grid->row(7), "TTTTyTTTTTTTTTTTTTTTTTTTTTTTTT");
    EXPECT_EQ(grid->row(8), chars(30, ' '));
    expect_cursor(7, 6);
}

TEST_F(Screen, AfterAResizeTheTextAfterTheCursorIsKeptInsideTheWindowToo) {
    struct {
        std::size_t following;
        int whole_display_scrolls;
    } const cases[] = {{0, 0}, {8, 0}, {9, 1}, {30, 1}};
    // The window is rows 1 to 4, and 8 cells are left from column 3 of row 4. Eight following
    // characters fit there; the ninth needs another row, so the display moves up one. Thirty also
    // move it by one row only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.following);
        start_at(1, 1);
        print_items(kScreen, {"x"}, false);
        grid->resize(10, 5, CursorPlace{4, 3});  // 8 cells to the end of row 4
        EXPECT_TRUE(screen_follow_resize(c.following));
        // A resize is followed once: the second call finds nothing new and must not move the
        // display again.
        EXPECT_FALSE(screen_follow_resize(c.following));
        // One step back from column 3 to column 2, which gives the flush something to send.
        screen_cursor_back();
        screen_flush();
        EXPECT_EQ(grid->whole_display_scrolls, c.whole_display_scrolls);
        expect_cursor(4 - c.whole_display_scrolls, 2);
    }
}

TEST_F(Screen, AResizeThatNothingWasDrawnAfterLeavesTheCursorWhereTheTerminalPutIt) {
    print_items(kScreen, {"x"}, false);
    const int presents = grid->presents;
    grid->resize(40, 10, CursorPlace{3, 1});
    screen_before_command();
    screen_restore();
    // Neither call may send a cursor position, since the screen's own idea of it dates from before
    // the resize.
    EXPECT_EQ(grid->presents, presents);
}

// Redirected standard output: the bytes written, in order.
class RedirectedOutput : public ::testing::Test {
protected:
    // The grid is handed over only because screen_setup needs a display. With the flag set,
    // nothing may reach it, which the last test checks at its end.
    void SetUp() override { screen_setup(grid, true); }
    void TearDown() override { testing_support::screen_on_the_terminal(); }
    GridDisplay grid{80, 25, CursorPlace{1, 1}};
};

// One print statement of two items. Cases that need a single item leave the second empty, and an
// empty item must add nothing, not even a line break after a full row.
struct Statement {
    Text first;
    Text second;
    bool line_break;
};

TEST_F(RedirectedOutput, WritesTheBytesAsTheyAreWithCrLfAndTheFitRuleByTheRedirectedColumn) {
    // The column is counted as a screen would show it. The tab and 20 characters use 28 columns,
    // so 53 more do not fit in 80; with the tab counted as one column they would. Five NULs after
    // 28 characters add nothing, so 52 still fit. After 0Ch the count starts over, so 60 fit
    // behind 70.
    struct {
        const char* name;
        std::vector<Statement> statements;
        std::string bytes;
    } const cases[] = {
        {"a line", {{"abc", "", true}}, "abc\r\n"},
        {"CR and LF become CR LF, NUL is left out",
         {{Text("a\rb\nc\0d\x07", 8), "", false}},
         "a\r\nb\r\nc"
         "d\x07"},
        {"a full row and a line break", {{chars(80, 'x'), "", true}}, chars(80, 'x') + "\r\n"},
        {"no wrap at the width", {{chars(300, 'x'), "", false}}, chars(300, 'x')},
        {"prompt and an item that fits",
         {{chars(28, 'p'), chars(52, 'i'), true}},
         chars(28, 'p') + chars(52, 'i') + "\r\n"},
        {"prompt and an item that does not",
         {{chars(28, 'p'), chars(60, 'i'), true}},
         chars(28, 'p') + "\r\n" + chars(60, 'i') + "\r\n"},
        {"the column goes on over statements",
         {{chars(28, 'p'), "", false}, {chars(60, 'i'), "", false}},
         chars(28, 'p') + "\r\n" + chars(60, 'i')},
        {"a tab goes to column 9",
         {{"\t" + chars(20, 't'), chars(53, 'i'), false}},
         "\t" + chars(20, 't') + "\r\n" + chars(53, 'i')},
        {"NUL takes no column",
         {{chars(28, 'p') + Text(5, '\0'), chars(52, 'i'), false}},
         chars(28, 'p') + chars(52, 'i')},
        {"0Ch goes back to column 1",
         {{chars(70, 'x') + "\x0C", chars(60, 'i'), false}},
         chars(70, 'x') + "\x0C" + chars(60, 'i')},
        {"a long item after anything", {{"a", chars(256, 'i'), false}}, "a\r\n" + chars(256, 'i')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up anew for each case, because the column carries over from one statement to the
        // next and would otherwise carry over between cases too.
        screen_setup(grid, true);
        const auto ended = testing_support::run_to_ending([&] {
            for (const Statement& s : c.statements) print_items(kScreen, {s.first, s.second}, s.line_break);
        });
        EXPECT_EQ(ended.output, c.bytes);
    }
    EXPECT_EQ(grid.presents, 0);
    EXPECT_EQ(grid.row(1), grid.expected(""));
}

}  // namespace
}  // namespace klordeck
