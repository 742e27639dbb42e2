// The block structure: what each block type does to the sound that comes
// out. 8-bit PCM keeps the values easy to read: byte 128 + k is k * 256.
#include <gtest/gtest.h>

#include "klor/support.h"

namespace klor::test {
namespace {

TEST(VocBlocks, SilenceIsZerosOfItsLengthAtItsOwnRate) {
    const auto chunks = decode_all(Voc().sound(k10000Hz, 0, {129}).silence(300, k8000Hz).end().bytes());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].format, (Format{8000, 1}));
    EXPECT_EQ(chunks[1].samples, Samples(300, 0));
}

TEST(VocBlocks, SilenceKeepsTheChannelsOfTheSoundBeforeIt) {
    const auto chunks = decode_all(Voc().extended(16000, 2, 0).sound(0, 0, {129, 130}).silence(10, k8000Hz).bytes());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].format, (Format{8000, 2}));
    EXPECT_EQ(chunks[1].samples.size(), 20u);
}

TEST(VocBlocks, MarkersTextAndLaterBlockTypesAreSkipped) {
    const auto file = Voc()
                          .sound(k10000Hz, 0, {129})
                          .block(4, {1, 0})
                          .block(5, {'h', 'i', 0})
                          .block(0x20, {1, 2, 3})
                          .sound(k10000Hz, 0, {130})
                          .end();
    EXPECT_EQ(samples_of(decode_all(file.bytes())), (Samples{256, 512}));
}

TEST(VocBlocks, RepeatPlaysItsBodyCountPlusOneTimes) {
    for (unsigned count : {0u, 1u, 3u}) {
        const auto file = Voc().repeat(count).sound(k10000Hz, 0, {129}).repeat_end().sound(k10000Hz, 0, {130}).end();
        Samples expected(count + 1, 256);
        expected.push_back(512);
        EXPECT_EQ(samples_of(decode_all(file.bytes())), expected) << "count " << count;
    }
}

// Nested repeats are nested loops: an inner repeat runs its whole count in
// every pass of the outer one. 8-bit bytes 129, 130 and 131 are 256, 512
// and 768.
struct NestedCase {
    const char* name;
    Voc file;
    EndlessRepeat endless;
    Samples expected;
};

Voc nested(unsigned depth) {
    Voc voc;
    for (unsigned i = 0; i < depth; ++i) voc.repeat(1);
    voc.sound(k10000Hz, 0, {129});
    for (unsigned i = 0; i < depth; ++i) voc.repeat_end();
    return voc;
}

TEST(VocBlocks, NestedRepeatsPlayAsNestedLoops) {
    const auto endless = EndlessRepeat::Once;
    for (const auto& c : {
             NestedCase{"inner count in every outer pass",
                        Voc()
                            .repeat(1)
                            .sound(k10000Hz, 0, {129})
                            .repeat(2)
                            .sound(k10000Hz, 0, {130})
                            .repeat_end()
                            .repeat_end()
                            .sound(k10000Hz, 0, {131}),
                        EndlessRepeat::Forever,
                        {256, 512, 512, 512, 256, 512, 512, 512, 768}},
             NestedCase{"eight deep", nested(8), EndlessRepeat::Forever, Samples(256, 256)},
             NestedCase{"endless inner once in each outer pass",
                        Voc()
                            .repeat(1)
                            .repeat(0xFFFF)
                            .sound(k10000Hz, 0, {129})
                            .repeat_end()
                            .sound(k10000Hz, 0, {130})
                            .repeat_end()
                            .sound(k10000Hz, 0, {131}),
                        endless,
                        {256, 512, 256, 512, 768}},
             NestedCase{"endless outer once, its inner count whole",
                        Voc()
                            .repeat(0xFFFF)
                            .repeat(2)
                            .sound(k10000Hz, 0, {129})
                            .repeat_end()
                            .sound(k10000Hz, 0, {130})
                            .repeat_end()
                            .sound(k10000Hz, 0, {131}),
                        endless,
                        {256, 256, 256, 512, 768}},
             NestedCase{
                 "silent endless inner ends",
                 Voc().repeat(1).repeat(0xFFFF).block(4, {1, 0}).repeat_end().sound(k10000Hz, 0, {129}).repeat_end(),
                 EndlessRepeat::Forever,
                 {256, 256}},
             NestedCase{"silent counted repeats end at once, however deep",
                        Voc()
                            .repeat(0xFFFE)
                            .repeat(0xFFFE)
                            .repeat(0xFFFE)
                            .block(4, {1, 0})
                            .repeat_end()
                            .repeat_end()
                            .repeat_end()
                            .sound(k10000Hz, 0, {129}),
                        endless,
                        {256}},
         }) {
        EXPECT_EQ(samples_of(decode_all(Voc(c.file).end().bytes(), 10000, c.endless)), c.expected) << c.name;
    }
}

// A body of one byte of 16-bit sound gives half a sample in one pass and
// completes it in the next: its passes are not silent, and all of them run.
TEST(VocBlocks, HalfASampleInARepeatIsSound) {
    const auto file = Voc().new_sound(10000, 16, 1, 4, {}).repeat(1).more({0x01}).repeat_end().end();
    EXPECT_EQ(samples_of(decode_all(file.bytes())), (Samples{0x0101}));
}

// The file is read forward through a buffer; a repeat whose body is longer
// than the buffer goes back to a part of the file that it no longer holds.
TEST(VocBlocks, ARepeatGoesBackPastTheReadBuffer) {
    const Bytes body = random_bytes(300'000, 3);
    const auto file = Voc().sound(k10000Hz, 0, {129}).repeat(1).sound(k10000Hz, 0, body).repeat_end().end();
    Samples once;
    for (auto b : body) once.push_back(static_cast<std::int16_t>((b - 128) * 256));
    Samples expected{256};
    for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_TRUE(samples_of(decode_all(file.bytes())) == expected);
}

// At a sound device an endless inner repeat plays until the user stops it:
// the outer repeat's later sound never comes.
TEST(VocBlocks, EndlessInnerRepeatNeverEnds) {
    const auto file = Voc()
                          .repeat(1)
                          .repeat(0xFFFF)
                          .sound(k10000Hz, 0, {129})
                          .repeat_end()
                          .repeat_end()
                          .sound(k10000Hz, 0, {130})
                          .end();
    const auto chunks = decode_all(file.bytes(), 1000);
    EXPECT_EQ(samples_of(chunks), Samples(1000, 256));
}

TEST(VocBlocks, EndlessRepeatNeverEnds) {
    const auto file = Voc().repeat(0xFFFF).sound(k10000Hz, 0, {129}).silence(5, k10000Hz).repeat_end().end();
    EXPECT_EQ(decode_all(file.bytes(), 1000).size(), 1000u);
}

TEST(VocBlocks, EndlessRepeatOfNoSoundEndsInsteadOfHanging) {
    const auto file = Voc().repeat(0xFFFF).block(4, {1, 0}).repeat_end().sound(k10000Hz, 0, {130}).end();
    EXPECT_EQ(samples_of(decode_all(file.bytes())), (Samples{512}));
}

TEST(VocBlocks, RepeatEndWithoutStartIsIgnored) {
    const auto file = Voc().sound(k10000Hz, 0, {129}).repeat_end().sound(k10000Hz, 0, {130}).end();
    EXPECT_EQ(samples_of(decode_all(file.bytes())), (Samples{256, 512}));
}

TEST(VocBlocks, ExtendedBlockSetsRateChannelsAndCodecOfTheNextSoundOnly) {
    // Block 1's own time constant and codec (here 4-bit ADPCM) give way.
    const auto file =
        Voc().extended(16000, 2, 0).sound(k10000Hz, 1, {129, 130, 131, 132}).sound(k10000Hz, 0, {129}).end();
    const auto chunks = decode_all(file.bytes());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].format, (Format{16000, 2}));
    EXPECT_EQ(chunks[0].samples, (Samples{256, 512, 768, 1024}));
    EXPECT_EQ(chunks[1].format, (Format{10000, 1}));
}

TEST(VocBlocks, AStereoFrameSplitBetweenBlocksKeepsItsChannels) {
    // Three samples in block 1 and three in block 2: the third sample waits
    // for the fourth instead of being dropped, which would swap the channels.
    const auto file = Voc().extended(8000, 2, 0).sound(0, 0, {129, 130, 131}).more({132, 133, 134}).end();
    const auto chunks = decode_all(file.bytes());
    for (const auto& chunk : chunks) EXPECT_EQ(chunk.samples.size() % 2, 0u);
    EXPECT_EQ(samples_of(chunks), (Samples{256, 512, 768, 1024, 1280, 1536}));
}

TEST(VocBlocks, NewFormatBlockCarriesRateChannelsAndCodec) {
    const auto file = Voc().new_sound(44100, 16, 2, 4, {1, 0, 2, 0, 3, 0, 0xFF, 0xFF}).more({4, 0, 5, 0}).end();
    const auto chunks = decode_all(file.bytes());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].format, (Format{44100, 2}));
    EXPECT_EQ(chunks[1].format, (Format{44100, 2}));  // block 2 continues in the same format
    EXPECT_EQ(samples_of(chunks), (Samples{1, 2, 3, -1, 4, 5}));
}

TEST(VocBlocks, TerminatorEndsTheSoundBeforeWhateverFollows) {
    auto bytes = Voc().sound(k10000Hz, 0, {129}).end().bytes();
    bytes.insert(bytes.end(), {0x01, 0xFF, 0xFF, 0xFF, 0x55});
    EXPECT_EQ(samples_of(decode_all(bytes)), (Samples{256}));
}

TEST(VocBlocks, DataStartsWhereTheHeaderSizeSays) {
    auto bytes = Voc(0x0114).sound(k10000Hz, 0, {129}).end().bytes();
    bytes[20] = 30;  // a longer header, padded with four bytes
    bytes.insert(bytes.begin() + 26, {0, 0, 0, 0});
    EXPECT_EQ(samples_of(decode_all(bytes)), (Samples{256}));
}

}  // namespace
}  // namespace klor::test
