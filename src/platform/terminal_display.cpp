#include "platform/terminal_display.h"

#include <string>
#include <utility>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr char kHide[] = "\x1b[?25l";
constexpr char kShow[] = "\x1b[?25h";
constexpr char kResetScrollRegion[] = "\x1b[r";
constexpr char kEraseLine[] = "\x1b[2K";
constexpr char kEraseToCursor[] = "\x1b[1J";

// DECSCUSR: the PC's cursor blinks, so the blinking shapes are the nearest.
const char* shape_sequence(CursorLook look) {
    switch (look) {
        case CursorLook::underline: return "\x1b[3 q";
        case CursorLook::block: return "\x1b[1 q";
        default: return "\x1b[0 q";
    }
}

}  // namespace

TerminalDisplay::TerminalDisplay(Link link, bool utf8) : link_(std::move(link)), utf8_(utf8) {}

DisplaySize TerminalDisplay::size() {
    const DisplaySize found = link_.size();
    width_ = found.width;
    return found;
}

std::optional<CursorPlace> TerminalDisplay::cursor_place() {
    const std::optional<CursorPlace> place = link_.cursor_place();
    if (place) {
        place_known_ = true;
        row_ = place->row;
        column_ = place->column;
    }
    return place;
}

void TerminalDisplay::hide() {
    if (visible_ == Known::no) return;
    out_ += kHide;
    visible_ = Known::no;
}

void TerminalDisplay::cursor_position(int row, int column) {
    out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    place_known_ = true;
    row_ = row;
    column_ = column;
}

void TerminalDisplay::move_to(int row, int column) {
    if (place_known_ && row_ == row && column_ == column) return;
    cursor_position(row, column);
}

void TerminalDisplay::put(int row, int column, std::string_view bytes) {
    if (bytes.empty()) return;
    hide();
    move_to(row, column);
    for (unsigned char byte : bytes) append_cp437_glyph(out_, byte, utf8_);
    // Writing the last column leaves the terminal's cursor there with the
    // wrap pending, which the column width_+1 stands for.
    column_ += int(bytes.size());
}

void TerminalDisplay::scroll_up(int top, int bottom) {
    hide();
    if (top == bottom) {
        // A region of one row is refused by some terminals.
        cursor_position(top, 1);
        out_ += kEraseLine;
        return;
    }
    // Setting the region moves the cursor home, so position after it; a
    // line feed on the bottom margin scrolls the region alone.
    out_ += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
    cursor_position(bottom, 1);
    out_ += "\n";
    out_ += kResetScrollRegion;
    forget_place();
}

void TerminalDisplay::clear(int top, int bottom) {
    hide();
    if (top == 1) {
        cursor_position(bottom, width_);
        out_ += kEraseToCursor;
        return;
    }
    for (int row = top; row <= bottom; ++row) {
        cursor_position(row, 1);
        out_ += kEraseLine;
    }
}

void TerminalDisplay::beep() { out_ += '\a'; }

void TerminalDisplay::present(int row, int column, CursorLook look) {
    if (look == CursorLook::hidden) hide();
    if (column > width_) {
        // The pending wrap shows on the last column. Only writing that
        // column gives the terminal its own pending wrap; a move cannot.
        if (!(place_known_ && row_ == row && column_ == column)) {
            cursor_position(row, width_);
            column_ = column;
        }
    } else {
        move_to(row, column);
    }
    if (look != CursorLook::hidden) {
        if (shape_ != look) {
            out_ += shape_sequence(look);
            shape_ = look;
        }
        if (visible_ != Known::yes) {
            out_ += kShow;
            visible_ = Known::yes;
        }
    }
    if (out_.empty()) return;
    link_.write(out_);
    out_.clear();
}

void TerminalDisplay::lost_track() {
    forget_place();
    visible_ = Known::unknown;
    shape_.reset();
}

}  // namespace platform
