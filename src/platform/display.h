// The display the screen is drawn on: the PC's text screen, here the user's
// terminal. The screen (services/screen) decides which cells are written and
// where the cursor goes; a Display turns that into output. Drawing is
// collected until present(), which sends it all at once.
//
// Rows and columns count from 1. A cursor column of width+1 is the pending
// wrap: the last column has been written and the cursor shows on it.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class CursorLook { hidden, underline, block, start_up };

struct DisplaySize {
    int width;
    int rows;
};

struct CursorPlace {
    int row;
    int column;
};

class Display {
public:
    virtual ~Display() = default;

    // The size of the display; 80 by 25 when it cannot tell.
    virtual DisplaySize size() = 0;
    // Where the cursor stands now, as the display reports it; nothing when
    // it does not answer.
    virtual std::optional<CursorPlace> cursor_place() = 0;

    // Whether the display changed size since this was last asked (the
    // user resized the terminal's window).
    virtual bool take_size_change() = 0;
    // Whether the program was stopped and has gone on since this was last
    // asked (job control): meanwhile others may have written to the
    // display. A display that cannot tell says no.
    virtual bool take_continued() { return false; }

    // Glyphs of the bytes in cells (row, column) onwards, within the row.
    virtual void put(int row, int column, std::string_view bytes) = 0;
    // The cursor in the pending wrap at the end of row goes on at column 1
    // of the row below, as a long line wraps (a line break is no wrap);
    // when row is bottom, rows top to bottom scroll up first and the cursor
    // stays on row bottom.
    virtual void wrap(int row, int top, int bottom) = 0;
    // Rows top to bottom move up by one; the bottom one becomes blank.
    virtual void scroll_up(int top, int bottom) = 0;
    // Rows top to bottom become blank.
    virtual void clear(int top, int bottom) = 0;
    virtual void beep() = 0;
    // Shows the cursor at (row, column) in the given look and sends
    // everything drawn since the last present().
    virtual void present(int row, int column, CursorLook look) = 0;
    // Something else has written to the display (a command that ran): where
    // its cursor stands and how it looks are no longer known.
    virtual void lost_track() = 0;
};

// The user's terminal (drawing nothing when the program has none).
Display& terminal_display();

}  // namespace platform
