// The decoder against sox, which reads VOC files on its own and decodes the
// card's ADPCM as the card does: every sample must be the same.
#include <gtest/gtest.h>

#include "klor/support.h"
#include "support/param_name.h"

namespace klor::test {
namespace {

// The 8-bit codecs are compared at 8 bits: at full scale sox gives 32767
// where a widened 255 is 32512.
// sox writes block 9 with a length 8 bytes short and then reads its own
// files short, dropping those last bytes; `sox_drops` samples more are ours.
void expect_same_as_sox(const std::filesystem::path& file, bool eight_bits = false, std::size_t sox_drops = 0) {
    const auto ours = decode_all(read_bytes(file));
    const auto theirs = sox_samples(file);
    const auto info = sox_info(file);
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front().format.rate, info.rate);
    EXPECT_EQ(ours.front().format.channels, info.channels);
    const auto samples = samples_of(ours);
    ASSERT_EQ(samples.size(), theirs.size() + sox_drops);
    const int shift = eight_bits ? 8 : 0;
    for (std::size_t i = 0; i < theirs.size(); ++i)
        ASSERT_EQ(samples[i] >> shift, theirs[i] >> shift) << "sample " << i;
}

// Files that sox writes itself: plain PCM, mono and stereo, which sox puts
// in block 1, block 8 + block 1, or block 9 depending on the encoding.
struct SoxMade {
    const char* name;
    const char* encoding;
    std::size_t sox_drops = 0;
};
void PrintTo(const SoxMade& c, std::ostream* out) { *out << c.name; }
class SoxMadeFile : public testing::TestWithParam<SoxMade> {};

TEST_P(SoxMadeFile, DecodesAsSoxDoes) {
    ScratchFolder dir;
    const auto file = dir.path() / "TONE.VOC";
    const Outcome made = run_shell(
        std::string("sox -n -r 11025 ") + GetParam().encoding + " TONE.VOC synth 0.25 sine 440 sine 660", dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    expect_same_as_sox(file, false, GetParam().sox_drops);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SoxMadeFile,
                         testing::Values(SoxMade{"Unsigned8Mono", "-e unsigned -b 8 -c 1"},
                                         SoxMade{"Signed16Mono", "-e signed -b 16 -c 1", 4},
                                         SoxMade{"Unsigned8Stereo", "-e unsigned -b 8 -c 2"},
                                         SoxMade{"Signed16Stereo", "-e signed -b 16 -c 2", 4}),
                         klordeck::testing_support::CaseName{});

// Files written byte by byte, for the encodings sox cannot write.
struct Handmade {
    const char* name;
    Bytes file;
    bool eight_bits = true;
};
void PrintTo(const Handmade& c, std::ostream* out) { *out << c.name; }
class HandmadeFile : public testing::TestWithParam<Handmade> {};

TEST_P(HandmadeFile, DecodesAsSoxDoes) {
    ScratchFolder dir;
    expect_same_as_sox(dir.write("SOUND.VOC", GetParam().file), GetParam().eight_bits);
}

Bytes adpcm(unsigned codec, std::size_t bytes, unsigned seed) {
    Bytes data{128};  // the reference byte
    const Bytes codes = random_bytes(bytes, seed);
    data.insert(data.end(), codes.begin(), codes.end());
    return Voc().sound(k10000Hz, codec, data).end().bytes();
}

// The second block has no reference byte: the predictor and step go on.
Bytes adpcm_continued(unsigned codec) {
    return Voc().sound(k10000Hz, codec, Bytes{100, 0x77, 0x7F, 0xF1}).more(random_bytes(300, codec)).end().bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, HandmadeFile,
    testing::Values(Handmade{"Adpcm4", adpcm(1, 500, 1)}, Handmade{"Adpcm3", adpcm(2, 500, 2)},
                    Handmade{"Adpcm2", adpcm(3, 500, 3)},
                    // Longer than the decoder's piece, so the state must cross pieces.
                    Handmade{"Adpcm4Long", adpcm(1, 70000, 4)}, Handmade{"Adpcm4Continued", adpcm_continued(1)},
                    Handmade{"Adpcm3Continued", adpcm_continued(2)}, Handmade{"Adpcm2Continued", adpcm_continued(3)},
                    Handmade{"Alaw", Voc().new_sound(8000, 8, 1, 6, random_bytes(256, 6)).end().bytes(), false},
                    Handmade{"Mulaw", Voc().new_sound(8000, 8, 1, 7, random_bytes(256, 7)).end().bytes(), false}),
    klordeck::testing_support::CaseName{});

}  // namespace
}  // namespace klor::test
