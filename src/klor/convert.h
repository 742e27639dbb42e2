// Brings every piece of a sound to the one format its output is opened in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "klor/resampler.h"
#include "klor/sound.h"
#include "klor/sound_sink.h"

namespace klor {

// The output format is that of the file's first sound block, so that a
// pause before a stereo sound does not make the whole file mono: silences
// before it wait, as lengths of time, until it comes (a file of silences
// only takes the first one's rate, in mono). Sound in another format is
// brought to it: mono spread to both channels or stereo mixed down, then
// the rate converted; a silence becomes the zero frames that last as long
// at the output's rate.
class FormatConverter {
public:
    explicit FormatConverter(SoundSink& sink);

    // Throws OutputError.
    void play(const Chunk& chunk);
    // Plays what is still held back: silences waiting for a sound, and the
    // rate converter's last frames.
    void drain();
    // Drains and ends the sound.
    void finish();

    // True once the sink has taken sound.
    bool started() const { return started_; }

private:
    void play_silence(std::uint64_t frames, std::uint32_t rate);
    double seconds_held_back() const;
    void play_waiting_silence();
    void play_sound(const Chunk& chunk);
    void end_conversion();
    void write(std::span<const std::int16_t> samples);

    SoundSink& sink_;
    std::optional<Format> output_;
    // Frames of silence before the first sound, by their rate: a silence's
    // rate comes from one byte, so there are few of them. Ten minutes of
    // them play without a sound, mono at the first silence's rate.
    std::map<std::uint32_t, std::uint64_t> waiting_silence_;
    std::optional<Format> first_silence_;
    bool started_ = false;
    std::optional<Resampler> resampler_;  // for sound at another rate
    double silence_carry_ = 0;            // part of an output frame left over
    std::vector<std::int16_t> mapped_;    // a piece in the output's channels
    std::vector<std::int16_t> zeros_;
};

// The interleaved `samples` of `from` channels in `to` channels (1 or 2).
void map_channels(std::span<const std::int16_t> samples, unsigned from, unsigned to, std::vector<std::int16_t>& out);

}  // namespace klor
