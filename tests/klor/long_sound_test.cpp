// Sounds of more than 16 MiB in one block, whose 24-bit length sox writes
// modulo 2^24: the file still holds the whole sound, and it plays whole.
#include <gtest/gtest.h>

#include "klor/support.h"
#include "support/param_name.h"

namespace klor::test {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kWrap = std::size_t{1} << 24;

// The WAV's samples as they lie in the file, after its 44-byte header.
Bytes wav_data(const fs::path& wav) {
    Bytes bytes = read_bytes(wav);
    bytes.erase(bytes.begin(), bytes.begin() + std::min<std::size_t>(44, bytes.size()));
    return bytes;
}

// A sound that sox makes as raw samples and then writes as a VOC file.
struct SoxLong {
    const char* name;
    const char* format;  // sox's options for the raw samples
    unsigned seconds;
    bool eight_bits;
};
void PrintTo(const SoxLong& c, std::ostream* out) { *out << c.name; }
class LongSoxFile : public testing::TestWithParam<SoxLong> {};

TEST_P(LongSoxFile, PlaysTheWholeSoundItWasMadeFrom) {
    const SoxLong& c = GetParam();
    ScratchFolder dir;
    const std::string format = c.format;
    const Outcome made = run_shell("sox -n " + format + " -t raw made.raw synth " + std::to_string(c.seconds) +
                                       " sine 440 && sox " + format + " -t raw made.raw LONG.VOC",
                                   dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const Bytes made_from = read_bytes(dir.path() / "made.raw");
    ASSERT_GT(made_from.size(), kWrap);

    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "LONG"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    Bytes expected = made_from;
    if (c.eight_bits) {  // unsigned byte b is the 16-bit sample (b - 128) * 256
        expected.assign(2 * made_from.size(), 0);
        for (std::size_t i = 0; i < made_from.size(); ++i)
            expected[2 * i + 1] = static_cast<std::uint8_t>(made_from[i] - 128);
    }
    const Bytes played = wav_data(dir.path() / "out.wav");
    ASSERT_EQ(played.size(), expected.size());
    EXPECT_TRUE(played == expected) << "the samples differ";
}

INSTANTIATE_TEST_SUITE_P(Sox, LongSoxFile,
                         testing::Values(SoxLong{"Unsigned8Mono", "-r 22050 -c 1 -b 8 -e unsigned", 800, true},
                                         SoxLong{"Signed16Stereo", "-r 44100 -c 2 -b 16 -e signed", 100, false}),
                         klordeck::testing_support::CaseName{});

// Only a wrapped length that ends the file exactly is taken; a block whose
// stated end starts a good block keeps its length, and anything else is
// still damage. The sound is a block 1 of 2^24 + 100 bytes of 8-bit PCM,
// whose length field says 102.
struct Wrapped {
    const char* name;
    Bytes file;
    std::uint64_t frames;  // in the WAV; none is written from damage
    int status;
};
void PrintTo(const Wrapped& c, std::ostream* out) { *out << c.name; }
class WrappedLength : public testing::TestWithParam<Wrapped> {};

Bytes wrapped_sound(std::size_t cut = 0) {
    Bytes file = Voc().sound(k10000Hz, 0, Bytes(kWrap + 100 - cut, 0x90)).bytes();
    file[27] = 102;  // (2^24 + 102) modulo 2^24
    file[28] = file[29] = 0;
    return file;
}
Bytes plus(Bytes bytes, const Bytes& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}
// 100 frames, then a continuation block that ends the file exactly 2^24
// bytes after block 1's stated end.
Bytes good_blocks_after() { return Voc().sound(k10000Hz, 0, Bytes(100, 0x90)).more(Bytes(kWrap - 4, 0x91)).bytes(); }

TEST_P(WrappedLength, IsTakenOnlyWhereItEndsTheFile) {
    ScratchFolder dir;
    dir.write("BIG.VOC", GetParam().file);
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "BIG"});
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    if (GetParam().status == 0) EXPECT_EQ(wav_data(dir.path() / "out.wav").size() / 2, GetParam().frames);
    else EXPECT_FALSE(fs::exists(dir.path() / "out.wav"));
}

INSTANTIATE_TEST_SUITE_P(Files, WrappedLength,
                         testing::Values(Wrapped{"AtTheTerminator", plus(wrapped_sound(), {0}), kWrap + 100, 0},
                                         Wrapped{"AtTheEndOfTheFile", wrapped_sound(), kWrap + 100, 0},
                                         Wrapped{"ByteAfterTheTerminator", plus(wrapped_sound(), {0, 0x55}), 0, 3},
                                         Wrapped{"OneByteShort", wrapped_sound(1), 0, 3},
                                         Wrapped{"GoodBlocksAfterTheStatedEnd", good_blocks_after(), 100 + kWrap - 4,
                                                 0}),
                         klordeck::testing_support::CaseName{});

}  // namespace
}  // namespace klor::test
