/*
 * Checks the basic text operations: cutting from either end, upper-casing, joining, comparing and
 * measuring. Counts beyond the text give the whole text, while a negative count or a joined text
 * over kMaxTextLength ends through the error report, so those calls run inside run_to_ending.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "support/ending_capture.h"

namespace klordeck {
namespace {

using testing_support::run_to_ending;

TEST(TextOperations, CutsUpperCasesAndCompares) {
    struct Case {
        Text got;
        Text expected;
    } cases[] = {
        {left_part("ABC", 5), "ABC"},
        {left_part("ABC", 0), ""},
        {left_part("ABC", 2), "AB"},
        {right_part("ABC", 1), "C"},
        {right_part("ABC", 4), "ABC"},
        {right_part("ABC", 0), ""},
        {left_part("", 2), ""},
        {upper_case("aZ9"), "AZ9"},
        {upper_case("\x82{`"), "\x82{`"},  // small e acute and the neighbours of a-z stay
        {upper_case(""), ""},
        {concat("AB", "C"), "ABC"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_FALSE(text_equal("c", "C"));
    // Comparison is exact: a trailing blank counts, and the shorter text is not padded.
    EXPECT_FALSE(text_equal("C", "C "));
    EXPECT_TRUE(text_equal("C", "C"));
    EXPECT_EQ(text_length(Text(300, 'x')), 300);
}

TEST(TextOperations, NegativeCountsAndLongResultsAreIllegalFunctionCalls) {
    const Text too_long(kMaxTextLength, 'x');
    // The last body captures too_long, so plain function pointers could not hold it.
    const std::function<void()> failing[] = {
        [] { left_part("ABC", -1); },
        [] { right_part("ABC", -1); },
        [&] { concat(too_long, "y"); },
    };
    for (const auto& body : failing) {
        const auto ended = run_to_ending(body);
        EXPECT_EQ(ended.status, 5);
        EXPECT_TRUE(ended.output.starts_with("\r\nIllegal function call in module KLORDECK at address "))
            << ended.output;
    }
    // The limit itself is allowed: a full-length text joined with an empty one passes, and one
    // byte more fails above.
    EXPECT_EQ(concat(too_long, "").size(), std::size_t(kMaxTextLength));
}

}  // namespace
}  // namespace klordeck
