#include "play/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace klordeck {
namespace {

// A second, plain reading of the generator: the double's bytes as memory
// holds them (little-endian on the hosts this runs on), the state stepped in
// 64-bit integers.
struct Reference {
    uint32_t state = 0x050000;

    void seed_with(float t) {
        const double d = t;
        unsigned char b[8];
        std::memcpy(b, &d, sizeof b);
        const unsigned w = (b[4] + 256u * b[5]) ^ (b[6] + 256u * b[7]);
        state = (state & 0xFFu) + 256u * w;
    }
    double next() {
        state = static_cast<uint32_t>((uint64_t{state} * 214013u + 2531011u) % 16777216u);
        return state / 16777216.0;
    }
};

// The line a pick gives, with the product in exact integer arithmetic:
// floor(state / 2^24 * count) + 1.
uint64_t reference_line(uint32_t state, uint32_t count) { return (uint64_t{state} * count >> 24) + 1; }

class RandomSource : public ::testing::Test {
protected:
    RandomState state;  // as at the start of a run
};

TEST_F(RandomSource, NoonGivesTheLastOfTenLines) {
    const float t = time_value_of(12, 0, 0, 0);
    EXPECT_EQ(t, 43200.0f);
    EXPECT_EQ(seed_word(t), 0x58E5);
    seed(state, t);
    EXPECT_EQ(state.bits, 0x58E500u);
    const float v = next_random_value(state);
    EXPECT_EQ(state.bits, 0xEFEFC3u);
    EXPECT_EQ(v, 0xEFEFC3 / 16777216.0f);
    EXPECT_NEAR(v, 0.93725222, 1e-8);
    EXPECT_EQ(pick_line_number(v, 10), 10.0f);
}

TEST_F(RandomSource, TimeValueIsHundredthsOverHundredRoundedToNearestFloat) {
    EXPECT_EQ(time_value_of(23, 59, 59, 99), 86399.9921875f);
    EXPECT_EQ(time_value_of(0, 0, 0, 0), 0.0f);
    // Every hundredth of the day: no float lies nearer to X / 100. (f x 100
    // and its neighbours' are exact in double.)
    for (int x = 0; x < 8'640'000; ++x) {
        const int c = x % 100, s = x / 100 % 60, m = x / 6000 % 60, h = x / 360000;
        const float f = time_value_of(h, m, s, c);
        const double error = std::fabs(f * 100.0 - x);
        ASSERT_LE(error, std::fabs(std::nextafter(f, 1e9f) * 100.0 - x)) << x;
        ASSERT_LE(error, std::fabs(std::nextafter(f, -1e9f) * 100.0 - x)) << x;
    }
}

TEST_F(RandomSource, SeededPicksMatchAPlainReading) {
    struct Case {
        int h, m, s, c;
        uint32_t count;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 2},   {0, 0, 0, 1, 7},          {0, 0, 1, 0, 1000},       {9, 30, 15, 50, 3},
        {12, 0, 0, 1, 10}, {13, 14, 15, 16, 100000}, {18, 45, 0, 99, 1000000}, {23, 59, 59, 99, 16777216},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.h << ":" << k.m << ":" << k.s << "." << k.c << " count " << k.count);
        state = RandomState{};
        const float t = time_value_of(k.h, k.m, k.s, k.c);
        Reference ref;
        ref.seed_with(t);
        seed(state, t);
        ASSERT_EQ(state.bits, ref.state);
        const double v = ref.next();
        EXPECT_EQ(next_random_value(state), v);
        EXPECT_EQ(pick_line_number(static_cast<float>(v), static_cast<float>(k.count)),
                  static_cast<float>(reference_line(ref.state, k.count)));
    }
}

TEST_F(RandomSource, PickStaysWithinTheCountWhereAFloatProductWouldRoundUp) {
    const float highest = 16777215.0f / 16777216.0f;  // the largest value the source gives
    struct Case {
        float count;
        float line;
    };
    const Case cases[] = {{2, 2}, {3, 3}, {10, 10}, {16777215, 16777215}, {16777216, 16777216}};
    for (const Case& k : cases) EXPECT_EQ(pick_line_number(highest, k.count), k.line) << k.count;
    EXPECT_EQ(pick_line_number(0.0f, 16777216), 1.0f);
    EXPECT_EQ(pick_line_number(0.5f, 2), 2.0f);
    EXPECT_EQ(pick_line_number(0.49999997f, 2), 1.0f);
}

}  // namespace
}  // namespace klordeck
