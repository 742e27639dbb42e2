// The display drawn on a terminal with standard escape sequences. Drawing is
// collected in one buffer and sent with one write at present(). The cursor
// is hidden while anything is drawn; moves are sent only where the
// terminal's cursor does not already stand; a scroll region is set only for
// the scrolls of one buffer and reset before it is sent, so no ending can
// leave one behind.
//
// A long line wraps by the terminal's own wrap, not by a move to the next
// row, so that the terminal keeps it one line: a terminal that reflows its
// lines when its window is resized then moves the text as a whole.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"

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
    // utf8: glyphs are sent in UTF-8; otherwise as ASCII with '?'.
    TerminalDisplay(Link link, bool utf8);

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

    void hide();
    void move_to(int row, int column);
    void cursor_position(int row, int column);
    void forget_place();
    bool continues_wrap(int row, int column) const;
    void continue_wrapped_line();
    void settle_wrap();
    void set_region(int top, int bottom);
    void reset_region();

    Link link_;
    bool utf8_;
    int width_ = 80;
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
