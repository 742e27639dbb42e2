// Random print statements and line-entry primitives on displays of random
// sizes: nothing is ever drawn outside the text window, the cursor always
// stands inside it (or in the pending wrap), and the terminal display's
// reading of the cursor position report keeps every other byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cursor_report.h"
#include "platform/display.h"
#include "services/screen.h"
#include "support/test_machine.h"

namespace {

// Stands in for the terminal and aborts on a call that breaks the drawing rules, which the fuzzer
// reports as a crash. The text window is rows 1 to rows_ - 1; the last row of the display is out
// of bounds.
class CheckedDisplay final : public platform::Display {
public:
    CheckedDisplay(int width, int rows, std::optional<platform::CursorPlace> place)
        : width_(width), rows_(rows), place_(place) {}
    platform::DisplaySize size() override { return {width_, rows_}; }
    std::optional<platform::CursorPlace> cursor_place() override { return place_; }
    bool take_size_change() override { return false; }
    // The last byte lands on column + size - 1: at width 80, two bytes from column 79 fit and
    // three abort. An empty run is refused as well.
    void put(int row, int column, std::string_view bytes) override {
        if (bytes.empty() || !in_window(row) || column < 1 || column + int(bytes.size()) - 1 > width_) std::abort();
    }
    void wrap(int row, int top, int bottom) override {
        if (!in_window(row) || top != 1 || bottom != rows_ - 1) std::abort();
    }
    void scroll_up(int top, int bottom) override {
        if (top != 1 || bottom != rows_ - 1) std::abort();
    }
    void clear(int top, int bottom) override {
        if (top != 1 || bottom != rows_ - 1) std::abort();
    }
    void beep() override {}
    // Column width_ + 1 is allowed here, unlike in put: it is how the pending wrap is presented.
    void present(int row, int column, platform::CursorLook) override {
        if (!in_window(row) || column < 1 || column > width_ + 1) std::abort();
    }
    void lost_track() override {}

private:
    bool in_window(int row) const { return row >= 1 && row < rows_; }
    int width_;
    int rows_;
    std::optional<platform::CursorPlace> place_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The scan sees the whole input, including the bytes that choose the sizes below. Without a
    // report every byte has to come back unchanged; with one, the rest can't be longer than the
    // input.
    const platform::CursorReportScan scan = platform::scan_cursor_report(input);
    if (scan.other_bytes.size() > input.size() || (!scan.place && scan.other_bytes != input)) std::abort();

    // Width is 1 to 100 and rows 2 to 41, so the window has at least one row.
    const int width = 1 + data[0] % 100;
    const int rows = 2 + data[1] % 40;
    // Out-of-range reports too: the screen must bring them inside.
    const std::optional<platform::CursorPlace> place =
        data[2] == 0 ? std::nullopt : std::optional<platform::CursorPlace>({data[2] % 50 - 2, data[3] % 120 - 2});
    CheckedDisplay display(width, rows, place);
    klordeck::screen_setup(display, false);

    std::string_view rest = input.substr(4);
    while (!rest.empty()) {
        const auto op = static_cast<unsigned char>(rest[0]);
        rest.remove_prefix(1);
        switch (op % 8) {
            case 0: klordeck::screen_put_glyph(op); break;
            case 1: klordeck::screen_cursor_back(); break;
            case 2: klordeck::screen_new_line(); break;
            case 3:
                klordeck::screen_show_cursor(klordeck::CursorShape::insert);
                klordeck::screen_flush();
                break;
            case 4: klordeck::screen_after_command(); break;
            default: {
                // At most 31 bytes (255 / 8), cut to what is left so that remove_prefix stays in
                // range. A length of 0 prints two empty items.
                const std::size_t length = std::min<std::size_t>(rest.size(), op / 8);
                const klordeck::Text item(rest.substr(0, length));
                rest.remove_prefix(length);
                klordeck::print_items(klordeck::kScreen, {item, item}, op % 2 == 0);
                break;
            }
        }
    }
    klordeck::screen_flush();
    // The screen was set up on a local display, so it has to let go of it before the return.
    klordeck::testing_support::screen_on_the_terminal();
    return 0;
}
