// One output format for a file: that of its first sound block. Silences and
// sound in other formats are brought to it, and the WAV shows the result.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "klor/player.h"
#include "klor/support.h"
#include "support/stopping_sink.h"

namespace klor::test {
namespace {

// The WAV of a file that klor must take whole.
Wav write_wav(const Bytes& voc) {
    Wav wav = play_to_wav(voc, "SOUND");
    EXPECT_EQ(wav.run.status, 0) << wav.run.err;
    return wav;
}

TEST(OutputFormat, LeadingSilenceTakesTheFormatOfTheSoundAfterIt) {
    // 0.1 s of silence at 8000 Hz, then stereo whose channels cancel out
    // when mixed down to mono.
    const Samples stereo = sine(440, 44100, 441, 12000, true);
    const auto out = write_wav(Voc().silence(800, k8000Hz).new_sound(44100, 16, 2, 4, pcm16(stereo)).end().bytes());
    EXPECT_EQ(out.info.rate, 44100u);
    EXPECT_EQ(out.info.channels, 2u);
    ASSERT_EQ(out.info.frames, 4410u + 441u);
    EXPECT_EQ(Samples(out.samples.begin(), out.samples.begin() + 2 * 4410), Samples(2 * 4410, 0));
    EXPECT_EQ(Samples(out.samples.begin() + 2 * 4410, out.samples.end()), stereo);
}

// Silence that no sound follows waits for one only so long: an endless
// repeat of silence reaches the device, at the silence's rate, where it
// plays until it is stopped.
TEST(OutputFormat, EndlessSilencePlaysAtTheDevice) {
    using klordeck::testing_support::SoundStopped;
    auto in = stream_of(Voc().repeat(0xFFFF).silence(0xFFFF, k8000Hz).repeat_end().end().bytes());
    klordeck::testing_support::StoppingSink device(8000 * 60);
    EXPECT_THROW(play_voc(in, device, EndlessRepeat::Forever), SoundStopped);
    EXPECT_EQ(device.format(), (Format{8000, 1}));
}

// A sound at 8000 Hz after one at 44100 Hz is brought up to 44100 Hz by a
// real resampler: the result follows the ideal sine closely, where picking
// the nearest sample would be off by a fifth of the amplitude.
TEST(OutputFormat, ALaterRateIsResampledSmoothly) {
    constexpr double kAmplitude = 16000;
    const auto out = write_wav(Voc()
                                   .new_sound(44100, 16, 1, 4, pcm16(Samples(441, 0)))
                                   .new_sound(8000, 16, 1, 4, pcm16(sine(1000, 8000, 4000, kAmplitude)))
                                   .end()
                                   .bytes());
    EXPECT_EQ(out.info.rate, 44100u);
    EXPECT_NEAR(static_cast<double>(out.info.frames), 441 + 22050, 2);
    double error = 0;
    std::size_t count = 0;
    for (std::size_t n = 441 + 500; n + 500 < out.samples.size(); ++n, ++count) {
        const double ideal = kAmplitude * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(n - 441) / 44100);
        error += (out.samples[n] - ideal) * (out.samples[n] - ideal);
    }
    EXPECT_LT(std::sqrt(error / static_cast<double>(count)), kAmplitude / 100);
}

TEST(OutputFormat, LaterChannelsAreSpreadOrMixedDown) {
    struct Case {
        const char* name;
        Bytes voc;
        unsigned channels;
        Samples later;  // what the second block becomes
    };
    for (const auto& c : {
             Case{"mono into stereo",
                  Voc().new_sound(8000, 16, 2, 4, pcm16({1, 2})).new_sound(8000, 16, 1, 4, pcm16({100, -300})).bytes(),
                  2,
                  {100, 100, -300, -300}},
             Case{"stereo into mono",
                  Voc()
                      .new_sound(8000, 16, 1, 4, pcm16({1}))
                      .new_sound(8000, 16, 2, 4, pcm16({100, 300, -5, 5}))
                      .bytes(),
                  1,
                  {200, 0}},
         }) {
        const auto out = write_wav(c.voc);
        EXPECT_EQ(out.info.channels, c.channels) << c.name;
        ASSERT_GE(out.samples.size(), c.later.size()) << c.name;
        EXPECT_EQ(Samples(out.samples.end() - static_cast<std::ptrdiff_t>(c.later.size()), out.samples.end()), c.later)
            << c.name;
    }
}

TEST(OutputFormat, SilenceAtAnotherRateLastsAsLong) {
    // 0.25 s of silence at 8000 Hz in a sound at 11025 Hz: 2756.25 frames,
    // twice, the quarter frame carried over.
    const auto voc = Voc().new_sound(11025, 16, 1, 4, pcm16({7})).silence(2000, k8000Hz).silence(2000, k8000Hz).end();
    const auto out = write_wav(voc.bytes());
    EXPECT_EQ(out.info.rate, 11025u);
    EXPECT_EQ(out.info.frames, 1u + 5512u);
}

}  // namespace
}  // namespace klor::test
