// Print statements and the screen. Every text the program shows or writes
// into a file goes through print_items. The screen is a model of the PC's
// text display (width W, rows R, a text window of rows 1 to R-1, a cursor
// with its pending wrap) drawn on the user's terminal; while standard output
// is redirected, print statements aimed at the screen go there instead.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "core/call_site.h"
#include "core/text.h"
#include "platform/display.h"

namespace klordeck {

constexpr int kScreen = 0;  // the print target that is not a file number

// One print statement: the items in turn, each after the fit rule, then a
// line break if asked. target is kScreen or a file number.
void print_items(int target, std::initializer_list<Text> items, bool line_break,
                 const SourcePlace& where = SourcePlace::current());

// Start-up: the screen set up afresh on the display it is drawn on (the
// user's terminal). While output_redirected, print statements aimed at the
// screen go to standard output instead; line entry's echo still draws on
// the display. Everything below but screen_restore and
// screen_before_command, which do nothing until then, needs it first.
void screen_setup(platform::Display& display, bool output_redirected);
// Added to the ending steps.
void screen_restore();

// Around a command run: the cursor in its start-up shape at its place, and
// afterwards its position read again from the terminal.
void screen_before_command();
void screen_after_command();

// The primitives line entry echoes through. They draw on the display (the
// terminal) even when standard output is redirected.
// A byte as its glyph at the cursor (control bytes are not acted on); after
// the last column the cursor is in the pending wrap.
void screen_put_glyph(unsigned char byte);
// One place left; from column 1 to the last column of the row above.
void screen_cursor_back();
// Column 1 of the next row, scrolling the text window at its last row.
void screen_new_line();
bool screen_in_pending_wrap();
// How many places screen_cursor_back can go before the cursor stands at
// row 1, column 1: text that stood further back is above the window (a
// narrowed window pushed it off the top, or it scrolled away).
std::size_t screen_places_before_cursor();

// Whether the terminal's window changed size since the screen last looked.
// When it did, the screen takes the new width and rows at once, and the
// cursor's place from the terminal before it draws again; `following` cells
// of text after the cursor (line entry's), which the terminal moved along
// with it, are kept inside the text window too.
bool screen_follow_resize(std::size_t following);

// Whether the program was stopped and went on (job control) with the
// cursor moved meanwhile, by what others wrote to the terminal: line
// entry's text, which has scrolled away or been written over, is to be
// drawn again, whole, from where the cursor now stands (column 1 of a
// row). A continue that moved nothing is followed as a resize.
bool screen_follow_continue();

enum class CursorShape { hidden, overwrite, insert };
void screen_show_cursor(CursorShape shape);

// Sends what has been drawn to the terminal in one write.
void screen_flush();

}  // namespace klordeck
