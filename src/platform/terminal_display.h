// The display drawn on a terminal with the control sequences of its
// terminfo entry. Drawing is collected in one buffer and sent with one write
// at present(). The cursor is hidden while anything is drawn; moves are sent
// only where the terminal's cursor does not already stand; a scroll region
// is set only for the scrolls of one buffer and reset before it is sent, so
// no ending can leave one behind. The first drawing, and the first after a
// command, sets the plain attribute (the terminal's own colours), whatever
// the shell or the command left.
//
// A long line wraps by the terminal's own wrap, not by a move to the next
// row, so that the terminal keeps it one line: a terminal that reflows its
// lines when its window is resized then moves the text as a whole.
//
// A terminal without cursor addressing is drawn on the plain way: text, CR,
// LF and BS, from where the display knows its cursor to stand (a place not
// known is taken to be where the next drawing begins). Moving right, or down
// to a column, writes again what stands before it; moving up starts a new
// line. Without a pending wrap the last column is left alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/terminal_codes.h"

namespace platform {

class TerminalDisplay final : public Display {
public:
    // How the display reaches its terminal.
    struct Link {
        std::function<DisplaySize()> size;
        std::function<std::optional<CursorPlace>()> cursor_place;
        std::function<void(std::string_view)> write;
        std::function<bool()> take_size_change;
    };
    TerminalDisplay(Link link, TerminalCodes codes, GlyphTable glyphs);

    DisplaySize size() override;
    std::optional<CursorPlace> cursor_place() override;
    bool take_size_change() override;
    bool take_continued() override;
    void put(int row, int column, std::string_view bytes) override;
    void wrap(int row, int top, int bottom) override;
    void scroll_up(int top, int bottom) override;
    void clear(int top, int bottom) override;
    void beep() override;
    void present(int row, int column, CursorLook look) override;
    void lost_track() override;

private:
    enum class Known { no, yes, unknown };

    // A wrap told and not yet drawn: the next put at column 1 of the row
    // below (or of row bottom, after the scroll) continues the line.
    struct Wrap {
        int row;
        int top;
        int bottom;
    };

    void begin_cells();
    void hide();
    void show(CursorLook look);
    void move_to(int row, int column);
    void move_plainly(int row, int column);
    void write_again(int row, int from, int to);
    void cursor_position(int row, int column);
    void erase_row(int row);
    void forget_place();
    bool continues_wrap(int row, int column) const;
    void continue_wrapped_line();
    void settle_wrap();
    void set_region(int top, int bottom);
    void reset_region();

    Link link_;
    TerminalCodes codes_;
    GlyphTable glyphs_;
    int width_ = 80;  // the columns drawn on: the last one only with a pending wrap
    int rows_ = 25;
    // What each cell holds, for writing it again on the plain way.
    std::vector<std::string> cells_;
    bool attribute_set_ = false;
    std::string out_;
    // Where the terminal's cursor stands; a column of width_+1 means it is
    // on the last column with the wrap pending.
    bool place_known_ = false;
    int row_ = 0;
    int column_ = 0;
    // The glyph last written, while it stands on the last column with the
    // terminal's own wrap pending (no move since): writing it there again
    // brings that wrap back after a move.
    std::string last_glyph_;
    std::optional<Wrap> wrap_;
    struct Region {
        int top;
        int bottom;
    };
    std::optional<Region> region_;
    Known visible_ = Known::unknown;
    std::optional<CursorLook> shape_;  // underline, block or start_up; unknown when empty
};

}  // namespace platform
