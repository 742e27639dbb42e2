#include "platform/terminal_display.h"

#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/signals.h"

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
    // The report has to count everything drawn so far.
    settle_wrap();
    reset_region();
    if (!out_.empty()) {
        link_.write(out_);
        out_.clear();
    }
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

bool TerminalDisplay::take_size_change() { return link_.take_size_change(); }

// The program's own process is the one that was stopped.
bool TerminalDisplay::take_continued() { return take_continue(); }

void TerminalDisplay::cursor_position(int row, int column) {
    out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    place_known_ = true;
    row_ = row;
    column_ = column;
    last_glyph_.clear();
}

void TerminalDisplay::forget_place() {
    place_known_ = false;
    last_glyph_.clear();
}

void TerminalDisplay::move_to(int row, int column) {
    if (place_known_ && row_ == row && column_ == column) return;
    cursor_position(row, column);
}

void TerminalDisplay::put(int row, int column, std::string_view bytes) {
    if (bytes.empty()) return;
    hide();
    if (continues_wrap(row, column)) {
        continue_wrapped_line();
    } else {
        settle_wrap();
        move_to(row, column);
    }
    for (unsigned char byte : bytes) append_cp437_glyph(out_, byte, utf8_);
    // Writing the last column leaves the terminal's cursor there with the
    // wrap pending, which the column width_+1 stands for.
    column_ += int(bytes.size());
    last_glyph_.clear();
    if (column_ == width_ + 1) append_cp437_glyph(last_glyph_, (unsigned char)bytes.back(), utf8_);
}

void TerminalDisplay::wrap(int row, int top, int bottom) {
    settle_wrap();
    // Only from its own pending wrap does the terminal wrap by itself; a
    // region of one row is refused by some terminals.
    const bool own_wrap = place_known_ && row_ == row && !last_glyph_.empty();
    if (own_wrap && (row != bottom || top < bottom)) {
        wrap_ = Wrap{row, top, bottom};
        return;
    }
    if (row == bottom) scroll_up(top, bottom);
}

bool TerminalDisplay::continues_wrap(int row, int column) const {
    if (!wrap_ || column != 1) return false;
    return row == (wrap_->row == wrap_->bottom ? wrap_->bottom : wrap_->row + 1);
}

void TerminalDisplay::continue_wrapped_line() {
    const Wrap told = *wrap_;
    wrap_.reset();
    if (told.row == told.bottom) {
        // The terminal's wrap on the bottom margin scrolls the region. Setting
        // the region moves the cursor, so the row's last glyph is written
        // again to bring its wrap back.
        const bool region_ready = region_ && region_->top == told.top && region_->bottom == told.bottom;
        if (!region_ready) {
            const std::string glyph = last_glyph_;
            reset_region();
            set_region(told.top, told.bottom);
            cursor_position(told.bottom, width_);
            out_ += glyph;
        }
    }
    place_known_ = true;
    row_ = told.row == told.bottom ? told.bottom : told.row + 1;
    column_ = 1;
}

// A wrap that no put continued is drawn as a move (and a scroll).
void TerminalDisplay::settle_wrap() {
    if (!wrap_) return;
    const Wrap told = *wrap_;
    wrap_.reset();
    if (told.row == told.bottom) scroll_up(told.top, told.bottom);
}

// Setting a region, and resetting it, moves the cursor home.
void TerminalDisplay::set_region(int top, int bottom) {
    out_ += "\x1b[" + std::to_string(top) + ";" + std::to_string(bottom) + "r";
    region_ = Region{top, bottom};
    forget_place();
}

void TerminalDisplay::reset_region() {
    if (!region_) return;
    out_ += kResetScrollRegion;
    region_.reset();
    forget_place();
}

void TerminalDisplay::scroll_up(int top, int bottom) {
    settle_wrap();
    reset_region();
    hide();
    if (top == bottom) {
        // A region of one row is refused by some terminals.
        cursor_position(top, 1);
        out_ += kEraseLine;
        return;
    }
    // A line feed on the bottom margin scrolls the region alone.
    set_region(top, bottom);
    cursor_position(bottom, 1);
    out_ += "\n";
    reset_region();
}

void TerminalDisplay::clear(int top, int bottom) {
    settle_wrap();
    reset_region();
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
    settle_wrap();
    reset_region();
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
    wrap_.reset();
    region_.reset();
    forget_place();
    visible_ = Known::unknown;
    shape_.reset();
}

}  // namespace platform
