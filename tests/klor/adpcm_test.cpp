// The 16-bit to 4-bit ADPCM has no decoder on Debian to compare with; these
// values are worked out by hand from its definition (leak of 2/256, step
// table 230..614, step kept in 511..32767, high nibble first).
#include <gtest/gtest.h>

#include "klor/codec.h"

namespace klor {
namespace {

std::vector<std::int16_t> decode16(unsigned channels, const std::vector<std::uint8_t>& bytes) {
    SampleDecoder decoder(Codec::Adpcm16, channels);
    std::vector<std::int16_t> out;
    decoder.decode(bytes, out);
    return out;
}

TEST(Adpcm16, MonoUsesOnePredictorForBothNibbles) {
    EXPECT_EQ(decode16(1, {0x7F, 0x00}), (std::vector<std::int16_t>{958, -1346, -969, -633}));
}

TEST(Adpcm16, StereoGivesTheHighNibbleToTheLeftChannel) {
    EXPECT_EQ(decode16(2, {0x7F, 0x00}), (std::vector<std::int16_t>{958, -958, 1103, -798}));
}

TEST(Adpcm16, SaturatesInsteadOfWrapping) {
    std::vector<std::uint8_t> up(100, 0x77), down(100, 0xFF);
    up.insert(up.end(), down.begin(), down.end());
    const auto out = decode16(1, up);
    EXPECT_EQ(out[199], 32767);
    EXPECT_EQ(out.back(), -32768);
}

}  // namespace
}  // namespace klor
