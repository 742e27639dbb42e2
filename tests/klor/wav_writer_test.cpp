// The WAV output, read back by sox.
#include <gtest/gtest.h>

#include "klor/player.h"
#include "klor/support.h"
#include "klor/wav_writer.h"

namespace klor::test {
namespace {

SoxInfo write_and_read(const Bytes& voc) {
    ScratchFolder dir;
    {
        // The inner block destroys the writer before sox opens the file, so the checks see the
        // finished WAV.
        WavWriter wav(dir.path() / "out.wav");
        auto in = stream_of(voc);
        play_voc(in, wav, EndlessRepeat::Once);
    }
    return sox_info(dir.path() / "out.wav");
}

TEST(WavWriter, KeepsTheRateChannelsAndLengthOfTheSound) {
    const auto info = write_and_read(Voc().new_sound(22050, 16, 2, 4, random_bytes(4000, 1)).end().bytes());
    // 16-bit stereo takes 4 bytes a frame, so 4000 bytes are 1000 frames.
    EXPECT_EQ(info.rate, 22050u);
    EXPECT_EQ(info.channels, 2u);
    EXPECT_EQ(info.frames, 1000u);
}

TEST(WavWriter, ConvertsALaterFormatSoThatTheLengthInTimeStays) {
    // 0.1 s at 8000 Hz mono, then 0.1 s at 16000 Hz stereo.
    const auto voc =
        Voc().new_sound(8000, 8, 1, 0, Bytes(800, 130)).new_sound(16000, 16, 2, 4, random_bytes(6400, 2)).end();
    const auto info = write_and_read(voc.bytes());
    // The first block's format holds for the whole file: its 800 frames stay, and the 6400 / 4 =
    // 1600 stereo frames at 16000 Hz become 800 mono frames at 8000 Hz.
    EXPECT_EQ(info.rate, 8000u);
    EXPECT_EQ(info.channels, 1u);
    EXPECT_EQ(info.frames, 1600u);
}

TEST(WavWriter, SoundWithoutSamplesGivesAnEmptyFileThatPlays) {
    EXPECT_EQ(write_and_read(Voc().end().bytes()).frames, 0u);
}

}  // namespace
}  // namespace klor::test
