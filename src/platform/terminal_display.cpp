#include "platform/terminal_display.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/signals.h"

namespace platform {

namespace {

// The PC's cursor blinks, so the blinking shapes are the nearest.
constexpr int kTerminalsOwnShape = 0;
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

int shape_number(CursorLook look) {
    switch (look) {
        case CursorLook::underline: return kBlinkingUnderline;
        case CursorLook::block: return kBlinkingBlock;
        default: return kTerminalsOwnShape;
    }
}

std::string repeated(const std::string& code, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += code;
    return out;
}

}  // namespace

TerminalDisplay::TerminalDisplay(Link link, TerminalCodes codes, GlyphTable glyphs)
    : link_(std::move(link)), codes_(std::move(codes)), glyphs_(std::move(glyphs)) {
    if (codes_.cursor_back.empty()) codes_.cursor_back = "\b";
}

DisplaySize TerminalDisplay::size() {
    const DisplaySize found = link_.size();
    width_ = codes_.pending_wrap ? found.width : std::max(1, found.width - 1);
    rows_ = found.rows;
    cells_.assign(std::size_t(std::max(rows_, 1)), std::string(std::size_t(width_), ' '));
    return {width_, rows_};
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

// Cells are about to be written or erased: in the plain attribute, with the
// cursor hidden.
void TerminalDisplay::begin_cells() {
    if (!attribute_set_) {
        out_ += codes_.plain_attribute;
        attribute_set_ = true;
    }
    hide();
}

void TerminalDisplay::hide() {
    if (visible_ == Known::no) return;
    out_ += codes_.hide_cursor;
    visible_ = Known::no;
}

// Without shapes of its own, a console may still have a block cursor.
void TerminalDisplay::show(CursorLook look) {
    if (codes_.cursor_shape) {
        // Showing may set the cursor steady (xterm's cnorm): the shape,
        // which blinks, comes after it.
        if (visible_ != Known::yes) out_ += codes_.show_cursor;
        if (shape_ != look) out_ += codes_.cursor_shape(shape_number(look));
    } else {
        const bool block = look == CursorLook::block && !codes_.very_visible_cursor.empty();
        const bool was_block = shape_ == CursorLook::block && !codes_.very_visible_cursor.empty();
        if (visible_ != Known::yes || block != was_block) {
            out_ += block ? codes_.very_visible_cursor : codes_.show_cursor;
        }
    }
    shape_ = look;
    visible_ = Known::yes;
}

bool TerminalDisplay::take_size_change() { return link_.take_size_change(); }

// The program's own process is the one that was stopped.
bool TerminalDisplay::take_continued() { return take_continue(); }

void TerminalDisplay::cursor_position(int row, int column) {
    out_ += codes_.cursor_position(row, column);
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
    if (codes_.cursor_position) cursor_position(row, column);
    else move_plainly(row, column);
}

void TerminalDisplay::write_again(int row, int from, int to) {
    if (row < 1 || row > int(cells_.size())) return;
    const std::string& cells = cells_[std::size_t(row - 1)];
    for (int column = from; column < to && column <= int(cells.size()); ++column) {
        out_ += glyphs_[(unsigned char)cells[std::size_t(column - 1)]];
    }
}

void TerminalDisplay::move_plainly(int row, int column) {
    if (place_known_) {
        const int back = column_ - column;
        if (row == row_ && back > 0 && column_ <= width_ && back <= column) {
            out_ += repeated(codes_.cursor_back, back);
        } else if (row == row_ && back < 0) {
            write_again(row, column_, column);
        } else {
            // Down is line feeds; up is out of reach, so the row starts again
            // on a new line.
            out_ += '\r';
            if (row != row_) out_ += std::string(std::size_t(std::max(1, row - row_)), '\n');
            write_again(row, 1, column);
        }
    }
    place_known_ = true;
    row_ = row;
    column_ = column;
    last_glyph_.clear();
}

void TerminalDisplay::put(int row, int column, std::string_view bytes) {
    if (bytes.empty()) return;
    begin_cells();
    if (continues_wrap(row, column)) {
        continue_wrapped_line();
    } else {
        settle_wrap();
        move_to(row, column);
    }
    for (unsigned char byte : bytes) out_ += glyphs_[byte];
    if (row >= 1 && row <= int(cells_.size()) && column >= 1 && column <= width_) {
        std::string& cells = cells_[std::size_t(row - 1)];
        cells.replace(std::size_t(column - 1), std::min(bytes.size(), cells.size() - std::size_t(column - 1)), bytes);
    }
    // Writing the last column leaves the terminal's cursor there with the
    // wrap pending, which the column width_+1 stands for.
    column_ += int(bytes.size());
    last_glyph_.clear();
    if (column_ == width_ + 1 && codes_.pending_wrap) last_glyph_ = glyphs_[(unsigned char)bytes.back()];
}

void TerminalDisplay::wrap(int row, int top, int bottom) {
    settle_wrap();
    // Only from its own pending wrap does the terminal wrap by itself; a
    // region of one row is refused by some terminals, and without regions
    // a wrap on the window's last row would not scroll the window.
    const bool own_wrap = place_known_ && row_ == row && !last_glyph_.empty();
    if (own_wrap && (row != bottom || (top < bottom && codes_.scroll_region))) {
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
        std::rotate(cells_.begin() + (told.top - 1), cells_.begin() + told.top, cells_.begin() + told.bottom);
        cells_[std::size_t(told.bottom - 1)].assign(std::size_t(width_), ' ');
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
    out_ += codes_.scroll_region(top, bottom);
    region_ = Region{top, bottom};
    forget_place();
}

void TerminalDisplay::reset_region() {
    if (!region_) return;
    out_ += codes_.scroll_region(1, rows_);
    region_.reset();
    forget_place();
}

void TerminalDisplay::erase_row(int row) {
    move_to(row, 1);
    if (!codes_.erase_to_end_of_line.empty()) {
        out_ += codes_.erase_to_end_of_line;
        return;
    }
    out_ += std::string(std::size_t(width_), ' ') + "\r";
    last_glyph_.clear();
}

void TerminalDisplay::scroll_up(int top, int bottom) {
    settle_wrap();
    reset_region();
    begin_cells();
    if (top == bottom) {
        // A region of one row is refused by some terminals.
        erase_row(top);
    } else if (codes_.scroll_region) {
        // A line feed on the bottom margin scrolls the region alone.
        set_region(top, bottom);
        cursor_position(bottom, 1);
        out_ += "\n";
        reset_region();
    } else if (codes_.cursor_position) {
        // Without regions the whole screen scrolls, from its last row.
        cursor_position(rows_, 1);
        out_ += "\n";
    } else if (place_known_) {
        // Where the cursor stands is not known, a scroll is taken to have
        // left it at the start of a new line, as the shell leaves it.
        move_plainly(bottom, 1);
        out_ += "\n";
    }
    if (bottom > int(cells_.size())) return;
    if (top < bottom) {
        std::rotate(cells_.begin() + (top - 1), cells_.begin() + top, cells_.begin() + bottom);
    }
    cells_[std::size_t(bottom - 1)].assign(std::size_t(width_), ' ');
}

void TerminalDisplay::clear(int top, int bottom) {
    settle_wrap();
    reset_region();
    begin_cells();
    for (int row = top; row <= bottom; ++row) cells_[std::size_t(row - 1)].assign(std::size_t(width_), ' ');
    if (codes_.cursor_position) {
        for (int row = top; row <= bottom; ++row) erase_row(row);
        return;
    }
    // On the plain way a new line stands for a cleared window.
    if (place_known_) out_ += "\r\n";
    forget_place();
}

void TerminalDisplay::beep() { out_ += codes_.sound_bell.empty() ? std::string("\a") : codes_.sound_bell; }

void TerminalDisplay::present(int row, int column, CursorLook look) {
    settle_wrap();
    reset_region();
    if (look == CursorLook::hidden) hide();
    if (column > width_ && codes_.pending_wrap) {
        // The pending wrap shows on the last column. Only writing that
        // column gives the terminal its own pending wrap; a move cannot.
        if (!(place_known_ && row_ == row && column_ == column)) {
            move_to(row, width_);
            column_ = column;
        }
    } else {
        // Without a pending wrap, the column after the last drawn on is the
        // terminal's own last column.
        move_to(row, column);
    }
    if (look != CursorLook::hidden) show(look);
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
    attribute_set_ = false;
}

}  // namespace platform
