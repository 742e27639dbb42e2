// An in-memory display of W by R cells for the screen's tests: it keeps the
// byte of every cell, the cursor and its look as last presented, and fails
// the test when anything is drawn outside the display or on its last row.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace klordeck::testing_support {

class GridDisplay final : public platform::Display {
public:
    // Every cell starts as '.', so blanks that were written show.
    GridDisplay(int width, int rows, std::optional<platform::CursorPlace> reported)
        : width_(width),
          rows_(rows),
          reported_(reported),
          cells_(std::size_t(rows), std::string(std::size_t(width), '.')) {}

    platform::DisplaySize size() override { return {width_, rows_}; }
    std::optional<platform::CursorPlace> cursor_place() override { return reported_; }
    bool take_size_change() override {
        const bool changed = size_changed_;
        size_changed_ = false;
        return changed;
    }
    bool take_continued() override {
        const bool continued = continued_;
        continued_ = false;
        return continued;
    }

    void put(int row, int column, std::string_view bytes) override {
        if (!inside(row) || column < 1 || column + int(bytes.size()) - 1 > width_) {
            ADD_FAILURE() << "put outside the window at " << row << "," << column << ": " << bytes;
            return;
        }
        cells_[std::size_t(row - 1)].replace(std::size_t(column - 1), bytes.size(), bytes);
    }
    void wrap(int row, int top, int bottom) override {
        if (!inside(row)) ADD_FAILURE() << "wrap of row " << row;
        if (row == bottom) scroll_up(top, bottom);
    }
    void scroll_up(int top, int bottom) override {
        // Only after a resize may the whole display scroll, row R with it.
        const bool whole_display = top == 1 && bottom == rows_;
        if (whole_display) ++whole_display_scrolls;
        else if (!inside(top) || !inside(bottom)) ADD_FAILURE() << "scroll of rows " << top << " to " << bottom;
        ++scrolls;
        for (int row = top; row < bottom; ++row) cells_[std::size_t(row - 1)] = cells_[std::size_t(row)];
        cells_[std::size_t(bottom - 1)] = blank_row();
    }
    void clear(int top, int bottom) override {
        if (!inside(top) || !inside(bottom)) ADD_FAILURE() << "clear of rows " << top << " to " << bottom;
        for (int row = top; row <= bottom; ++row) cells_[std::size_t(row - 1)] = blank_row();
    }
    void beep() override { ++beeps; }
    void present(int row, int column, platform::CursorLook look) override {
        ++presents;
        cursor_row = row;
        cursor_column = column;
        cursor_look = look;
        if (after_present) after_present();
    }
    void lost_track() override {}

    // The cells of a row, from 1.
    const std::string& row(int r) const { return cells_[std::size_t(r - 1)]; }
    void fill_row(int r, char c) { cells_[std::size_t(r - 1)] = std::string(std::size_t(width_), c); }
    // A row as text: the given start, then '.' to the full width.
    std::string expected(std::string_view start) const {
        std::string r(start);
        r.resize(std::size_t(width_), '.');
        return r;
    }
    void report(std::optional<platform::CursorPlace> place) { reported_ = place; }
    // The window resized, with the cells kept where they stand (the test
    // fills them as the terminal would have moved them), and the cursor
    // reported at `reported`.
    void resize(int width, int rows, std::optional<platform::CursorPlace> reported) {
        width_ = width;
        rows_ = rows;
        cells_.assign(std::size_t(rows), std::string(std::size_t(width), '.'));
        reported_ = reported;
        size_changed_ = true;
    }

    // The program was stopped and went on, the cursor now reported at
    // `reported` (the test writes what others wrote meanwhile); as on the
    // terminal, a going on counts as a change of size too.
    void continue_after_stop(std::optional<platform::CursorPlace> reported) {
        reported_ = reported;
        continued_ = true;
        size_changed_ = true;
    }

    // Runs after every present: a test makes the terminal's window change
    // there, while the program waits for a key.
    std::function<void()> after_present;
    int beeps = 0;
    int scrolls = 0;
    int whole_display_scrolls = 0;
    int presents = 0;
    int cursor_row = 0;
    int cursor_column = 0;
    platform::CursorLook cursor_look = platform::CursorLook::start_up;

private:
    // The text window: every row but the last.
    bool inside(int row) const { return row >= 1 && row < rows_; }
    std::string blank_row() const { return std::string(std::size_t(width_), ' '); }

    int width_;
    int rows_;
    std::optional<platform::CursorPlace> reported_;
    std::vector<std::string> cells_;
    bool size_changed_ = false;
    bool continued_ = false;
};

}  // namespace klordeck::testing_support
