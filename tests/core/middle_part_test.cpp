/*
 * Checks the bounds of middle_part: positions count from 1, the count is cut at the end of the
 * text, and a start past the end gives an empty text, while a start below 1 or a negative count
 * raises an error.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "support/ending_capture.h"

namespace klordeck {
namespace {

TEST(MiddlePart, TakesUpToNBytesFromPosition) {
    struct Case {
        const char* text;
        int position;
        int count;
        const char* expected;
    } cases[] = {
        {"A        VOC     1,234", 10, 3, "VOC"},
        {"ABCDEFGHI", 10, 3, ""},  // 9 bytes: nothing from column 10
        {"ABCDEFGHIJ", 10, 3, "J"},
        {"ABCDEFGHIJK", 10, 3, "JK"},
        {"ABC", 1, 2, "AB"},
        {"ABC", 2, 0, ""},
        {"ABC", 3, 5, "C"},
        {"", 1, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(middle_part(c.text, c.position, c.count), c.expected) << c.text << " " << c.position;
}

TEST(MiddlePart, StartBelowOneOrNegativeCountIsAnIllegalFunctionCall) {
    // The unary plus turns each lambda into a plain function pointer; the two closures have
    // different types, and the list needs one.
    for (auto body : {+[] { middle_part("ABC", 0, 1); }, +[] { middle_part("ABC", 2, -1); }}) {
        const auto ended = testing_support::run_to_ending(body);
        EXPECT_EQ(ended.status, kIllegalFunctionCall);
        EXPECT_TRUE(ended.output.starts_with("\r\nIllegal function call in module")) << ended.output;
    }
}

}  // namespace
}  // namespace klordeck
