// Asking the terminal for its size and for where its cursor stands (the
// cursor position report), without losing keys typed ahead: every byte read
// that is not the report goes into the terminal's input queue, in order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"

namespace platform {

// The terminal's size, 80 by 25 when it does not say (or there is none).
DisplaySize terminal_size();

// Sends the query (the terminal's own) and waits up to timeout_ms for the
// report. Nothing when
// there is no terminal, the program is not in the terminal's foreground or
// no report comes in time.
std::optional<CursorPlace> query_cursor_place(int timeout_ms, std::string_view query);

// The first report (ESC [ row ; column R) in bytes read from the terminal,
// and the bytes around it in their order.
struct CursorReportScan {
    std::optional<CursorPlace> place;
    std::string other_bytes;
};
CursorReportScan scan_cursor_report(std::string_view bytes);

}  // namespace platform
