// Brings every piece of a sound to the one format its output is opened in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "klor/resampler.h"
#include "klor/sound.h"
#include "klor/sound_sink.h"

namespace klor {

// The output format is that of the file's first sound block, so that a
// pause before a stereo sound does not make the whole file mono. Sound in
// another format is brought to it: mono spread to both channels or stereo
// mixed down, then the rate converted; a silence becomes the zero frames
// that last as long at the output's rate.
class FormatConverter {
public:
    // `output` is the format to open the sink in; without one, the first
    // piece's format is taken (a file of silences only).
    FormatConverter(SoundSink& sink, std::optional<Format> output);

    // Throws OutputError.
    void play(const Chunk& chunk);
    // Plays what the rate converter still holds and ends the sound.
    void finish();

    // True once the sink has taken sound.
    bool started() const { return started_; }

private:
    void play_silence(const Chunk& chunk);
    void play_sound(const Chunk& chunk);
    void end_conversion();
    void write(std::span<const std::int16_t> samples);

    SoundSink& sink_;
    std::optional<Format> output_;
    bool started_ = false;
    std::optional<Resampler> resampler_;  // for sound at another rate
    double silence_carry_ = 0;            // part of an output frame left over
    std::vector<std::int16_t> mapped_;    // a piece in the output's channels
    std::vector<std::int16_t> zeros_;
};

// The interleaved `samples` of `from` channels in `to` channels (1 or 2).
void map_channels(std::span<const std::int16_t> samples, unsigned from, unsigned to, std::vector<std::int16_t>& out);

}  // namespace klor
