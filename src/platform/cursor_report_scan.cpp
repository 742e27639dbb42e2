// Finding the terminal's cursor position report among the bytes read from
// it, which may hold keys typed ahead on either side.
#include "platform/cursor_report.h"

namespace platform {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits at bytes[at...]; gives the position after them, or at when none.
std::size_t skip_number(std::string_view bytes, std::size_t at, int& value) {
    value = 0;
    std::size_t end = at;
    while (end < bytes.size() && is_digit(bytes[end])) {
        if (value < 10000) value = value * 10 + (bytes[end] - '0');
        ++end;
    }
    return end;
}

}  // namespace

CursorReportScan scan_cursor_report(std::string_view bytes) {
    for (std::size_t start = bytes.find('\x1b'); start != std::string_view::npos;
         start = bytes.find('\x1b', start + 1)) {
        if (start + 1 >= bytes.size() || bytes[start + 1] != '[') continue;
        int row = 0;
        int column = 0;
        const std::size_t row_end = skip_number(bytes, start + 2, row);
        if (row_end == start + 2 || row_end >= bytes.size() || bytes[row_end] != ';') continue;
        const std::size_t column_end = skip_number(bytes, row_end + 1, column);
        if (column_end == row_end + 1 || column_end >= bytes.size() || bytes[column_end] != 'R') continue;
        std::string other(bytes.substr(0, start));
        other.append(bytes.substr(column_end + 1));
        return {CursorPlace{row, column}, other};
    }
    return {std::nullopt, std::string(bytes)};
}

}  // namespace platform
