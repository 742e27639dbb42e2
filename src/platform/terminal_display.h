// The display drawn on a terminal with standard escape sequences. Drawing is
// collected in one buffer and sent with one write at present(). The cursor
// is hidden while anything is drawn; moves are sent only where the
// terminal's cursor does not already stand; a scroll sets the scroll region
// only for that scroll and resets it at once, so no ending can leave one
// behind.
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
    };
    // utf8: glyphs are sent in UTF-8; otherwise as ASCII with '?'.
    TerminalDisplay(Link link, bool utf8);

    DisplaySize size() override;
    std::optional<CursorPlace> cursor_place() override;
    void put(int row, int column, std::string_view bytes) override;
    void scroll_up(int top, int bottom) override;
    void clear(int top, int bottom) override;
    void beep() override;
    void present(int row, int column, CursorLook look) override;
    void lost_track() override;

private:
    enum class Known { no, yes, unknown };

    void hide();
    void move_to(int row, int column);
    void cursor_position(int row, int column);
    void forget_place() { place_known_ = false; }

    Link link_;
    bool utf8_;
    int width_ = 80;
    std::string out_;
    // Where the terminal's cursor stands; a column of width_+1 means it is
    // on the last column with the wrap pending.
    bool place_known_ = false;
    int row_ = 0;
    int column_ = 0;
    Known visible_ = Known::unknown;
    std::optional<CursorLook> shape_;  // underline, block or start_up; unknown when empty
};

}  // namespace platform
