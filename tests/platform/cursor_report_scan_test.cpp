// The reading of the cursor position report among the bytes typed ahead.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/cursor_report.h"

namespace platform {
namespace {

TEST(CursorReport, IsFoundAmongKeysTypedAheadWhichKeepTheirOrder) {
    struct {
        std::string bytes;
        std::optional<CursorPlace> place;
        std::string others;
    } const cases[] = {
        {"\x1b[12;40R", CursorPlace{12, 40}, ""},
        {"ab\x1b[25;1Rcd", CursorPlace{25, 1}, "abcd"},
        {"\x1b[D\x1b[3;81R\x1b", CursorPlace{3, 81}, "\x1b[D\x1b"},  // a key, the report, a lone Esc
        {"\x1b[12R\x1b[;4R\x1b[2;3R", CursorPlace{2, 3}, "\x1b[12R\x1b[;4R"},
        {"\x1b[12;4", std::nullopt, "\x1b[12;4"},  // not complete
        {"xyz", std::nullopt, "xyz"},
    };
    for (const auto& c : cases) {
        const CursorReportScan scan = scan_cursor_report(c.bytes);
        ASSERT_EQ(scan.place.has_value(), c.place.has_value()) << c.bytes;
        if (c.place) {
            EXPECT_EQ(scan.place->row, c.place->row);
            EXPECT_EQ(scan.place->column, c.place->column);
        }
        EXPECT_EQ(scan.other_bytes, c.others);
    }
}

}  // namespace
}  // namespace platform
