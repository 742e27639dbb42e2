#include "platform/display.h"

#include <string>

#include "platform/charset.h"
#include "platform/cursor_report.h"
#include "platform/signals.h"
#include "platform/terminal_codes.h"
#include "platform/terminal_display.h"
#include "platform/tty.h"

namespace platform {

namespace {

// The terminal answers at once; a fifth of a second covers a slow link
// without keeping a user without an answering terminal waiting.
constexpr int kCursorReportMilliseconds = 200;

void write_to_terminal(std::string_view bytes) {
    if (tty_fd() < 0) return;
    tty_note_display_used();
    tty_write(bytes);
}

// The display follows its window: a resize is noted as it comes. A
// terminal without the cursor position report is never asked. The ending
// puts the cursor back with the terminal's own codes.
TerminalDisplay make_terminal_display() {
    watch_window_size();
    TerminalCodes codes = terminfo_codes(tty_fd());
    tty_set_cursor_reset(codes.show_cursor + (codes.cursor_shape ? codes.cursor_shape(0) : std::string()));
    std::function<std::optional<CursorPlace>()> cursor_place = [] { return std::optional<CursorPlace>(); };
    if (!codes.cursor_report_query.empty()) {
        cursor_place = [query = codes.cursor_report_query] {
            return query_cursor_place(kCursorReportMilliseconds, query);
        };
    }
    return TerminalDisplay(
        TerminalDisplay::Link{terminal_size, cursor_place, write_to_terminal, take_window_size_change},
        std::move(codes), locale_glyph_table());
}

}  // namespace

Display& terminal_display() {
    static TerminalDisplay display = make_terminal_display();
    return display;
}

}  // namespace platform
