// Damaged, unusual and foreign files, played by the real binary: a damaged
// file plays every whole frame it holds and then gives one line naming the
// file and what is wrong, with exit status 3; none crashes or hangs.
#include <gtest/gtest.h>

#include "klor/support.h"
#include "support/param_name.h"

namespace klor::test {
namespace {

Bytes with(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}
Bytes first(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}
Bytes plus(Bytes bytes, const Bytes& tail) {
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

const Bytes kGood = Voc().sound(k10000Hz, 0, {129, 130}).end().bytes();

Bytes repeats_nested(unsigned depth) {
    Voc voc;
    for (unsigned i = 0; i < depth; ++i) voc.repeat(1);
    return voc.sound(k10000Hz, 0, {129}).bytes();
}

void expect_one_line_about_the_file(const Outcome& run) {
    EXPECT_EQ(run.err.rfind("klor: BAD.VOC: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// Files that are no VOC file, or whose damage comes before any sound.
struct BadFile {
    const char* name;
    Bytes file;
    const char* message;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }
class BadVoc : public testing::TestWithParam<BadFile> {};

TEST_P(BadVoc, GivesOneLineAndStatusThree) {
    ScratchFolder dir;
    dir.write("BAD.VOC", GetParam().file);
    const Outcome run = run_klor(dir.path(), {"-o", "out.wav", "BAD"});
    EXPECT_EQ(run.status, 3);
    expect_one_line_about_the_file(run);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadVoc,
    testing::Values(
        BadFile{"Empty", {}, "not a VOC file"},
        BadFile{"Text", {'R', 'I', 'F', 'F', 'x', 'x', 'x', 'x', 'W', 'A', 'V', 'E'}, "not a VOC file"},
        BadFile{"ShortHeader", first(kGood, 25), "not a VOC file"},
        BadFile{"HeaderSizePastTheEnd", with(kGood, 21, 0x10), "header size"},
        BadFile{"LengthPastTheEnd", first(kGood, kGood.size() - 2), "runs past the end of the file"},
        BadFile{"HugeLength", with(Voc().block(1, {k10000Hz, 0}).bytes(), 29, 0xFF), "runs past the end of the file"},
        BadFile{"SoundBlockWithoutCodec", Voc().block(1, {k10000Hz}).bytes(), "too short"},
        BadFile{"SilenceWithoutRate", Voc().block(3, {1, 0}).bytes(), "too short"},
        BadFile{"ShortNewSoundBlock", Voc().block(9, {0x40, 0x1F, 0, 0, 16, 1}).end().bytes(), "too short"},
        BadFile{"UnknownCodec", Voc().sound(k10000Hz, 5, {1, 2}).bytes(), "unknown codec 5"},
        BadFile{"UnknownNewCodec", Voc().new_sound(8000, 8, 1, 0x101, {1}).bytes(), "unknown codec 257"},
        BadFile{"NoChannels", Voc().new_sound(8000, 8, 0, 0, {1}).bytes(), "channel count 0"},
        BadFile{"NoRate", Voc().new_sound(0, 8, 1, 0, {1}).bytes(), "sample rate 0"},
        BadFile{"ContinuationOfNothing", Voc().more({1, 2}).bytes(), "continues no sound"},
        BadFile{"RepeatsNestedTooDeep", repeats_nested(65), "block 6 at byte 410: repeats nested more than 64 deep"}),
    klordeck::testing_support::CaseName{});

// A file cut anywhere, and other files that other players take: the frames
// each gives and its status. The whole file is a sound of 100 frames, a
// silence of 50 and a continuation of 60, all at 10000 Hz mono:
//   26 block 1 header, 30 time constant and codec, 32 data .. 132
//   132 block 3 header, 136 its three fields .. 139
//   139 block 2 header, 143 data .. 203, 203 terminator
const Bytes kWhole = Voc().sound(k10000Hz, 0, Bytes(100, 140)).silence(50, k10000Hz).more(Bytes(60, 120)).end().bytes();
const Bytes kStereo16 = Voc().new_sound(8000, 16, 2, 4, random_bytes(40, 1)).end().bytes();  // 10 frames from 42

struct Damaged {
    const char* name;
    Bytes file;
    std::uint64_t frames;
    int status;
};
void PrintTo(const Damaged& c, std::ostream* out) { *out << c.name; }
class DamagedFile : public testing::TestWithParam<Damaged> {};

// The frames the decoder gives before it meets the damage, if any.
std::uint64_t frames_before_damage(const Bytes& file) {
    auto in = stream_of(file);
    std::uint64_t frames = 0;
    try {
        VocDecoder decoder(in);
        for (Chunk chunk; decoder.next(chunk);) frames += chunk.frames();
    } catch (const VocError&) {}
    return frames;
}

// At a device the sound before the damage is heard; a WAV file is written
// only from a whole sound.
TEST_P(DamagedFile, PlaysEveryWholeFrameItHolds) {
    EXPECT_EQ(frames_before_damage(GetParam().file), GetParam().frames);
    ScratchFolder dir;
    dir.write("BAD.VOC", GetParam().file);
    const Outcome run = run_klor(dir.path(), {"-o", "out.wav", "BAD"});
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    if (GetParam().status == 0) {
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(sox_info(dir.path() / "out.wav").frames, GetParam().frames);
    } else {
        expect_one_line_about_the_file(run);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.wav"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, DamagedFile,
    testing::Values(
        Damaged{"Whole", kWhole, 210, 0}, Damaged{"NoBlocks", first(kWhole, 26), 0, 0},
        // Fewer bytes than a block header after the last block end the sound.
        Damaged{"InFirstHeader", first(kWhole, 28), 0, 0}, Damaged{"AfterFirstHeader", first(kWhole, 30), 0, 3},
        Damaged{"InTimeConstantAndCodec", first(kWhole, 31), 0, 3}, Damaged{"BeforeFirstData", first(kWhole, 32), 0, 3},
        Damaged{"InFirstData", first(kWhole, 82), 50, 3}, Damaged{"AfterFirstBlock", first(kWhole, 132), 100, 0},
        Damaged{"InSilenceHeader", first(kWhole, 135), 100, 0}, Damaged{"InSilenceFields", first(kWhole, 137), 100, 3},
        Damaged{"AfterSilence", first(kWhole, 139), 150, 0},
        Damaged{"AfterContinuationHeader", first(kWhole, 143), 150, 3},
        Damaged{"InContinuation", first(kWhole, 173), 180, 3}, Damaged{"NoTerminator", first(kWhole, 203), 210, 0},
        Damaged{"StrayBytesWithoutTerminator", plus(first(kWhole, 203), {0x55, 0x01}), 210, 0},
        Damaged{"InsideAStereoFrame", first(kStereo16, 42 + 4 * 3 + 3), 3, 3},
        Damaged{"InsideASample", first(kStereo16, 42 + 4 * 5 + 1), 5, 3},
        // The signature is the test of a VOC file; other players take these.
        Damaged{"WrongCheckWord", with(kGood, 24, 0), 2, 0}),
    klordeck::testing_support::CaseName{});

// sox writes block 9 with a length 8 bytes short; below four samples the
// stated length does not even cover the block's own fields.
struct Tiny {
    const char* name;
    unsigned channels;
    std::size_t frames;
};
void PrintTo(const Tiny& c, std::ostream* out) { *out << c.name; }
class TinySoxFile : public testing::TestWithParam<Tiny> {};

TEST_P(TinySoxFile, PlaysItsSamples) {
    ScratchFolder dir;
    const Bytes samples = random_bytes(2 * GetParam().channels * GetParam().frames, 7);
    dir.write("in.raw", samples);
    const Outcome made =
        run_shell("sox -r 8000 -b 16 -e signed -c " + std::to_string(GetParam().channels) + " -t raw in.raw TINY.VOC",
                  dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "TINY"});
    EXPECT_EQ(run.status, 0) << run.err;
    const Bytes wav = read_bytes(dir.path() / "out.wav");
    ASSERT_EQ(wav.size(), 44 + samples.size());
    EXPECT_EQ(Bytes(wav.begin() + 44, wav.end()), samples);
    EXPECT_EQ(sox_info(dir.path() / "out.wav").channels, GetParam().channels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinySoxFile,
                         testing::Values(Tiny{"OneMonoSample", 1, 1}, Tiny{"TwoMonoSamples", 1, 2},
                                         Tiny{"ThreeMonoSamples", 1, 3}, Tiny{"FourMonoSamples", 1, 4},
                                         Tiny{"OneStereoFrame", 2, 1}),
                         klordeck::testing_support::CaseName{});

}  // namespace
}  // namespace klor::test
