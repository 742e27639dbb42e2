// Rate conversion of 16-bit interleaved sound, through libsoxr.
//
// libsoxr rather than libsamplerate: it takes and gives interleaved 16-bit
// samples as they are (libsamplerate works in floats only, which would need
// two more passes over every piece), it is the faster of the two at the same
// quality, and its flush gives back the filter's tail, so a converted sound
// keeps its length. Both are Debian-packaged and well kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct soxr;

namespace klor {

class Resampler {
public:
    // Throws OutputError when the library refuses the rates.
    Resampler(std::uint32_t from_rate, std::uint32_t to_rate, unsigned channels);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    std::uint32_t from_rate() const { return from_rate_; }

    // Converts interleaved frames, handing the result to `emit` in pieces of
    // bounded size: a low rate brought up to a high one grows many times.
    template <typename Emit>
    void convert(std::span<const std::int16_t> in, Emit&& emit) {
        const std::int16_t* at = in.data();
        std::size_t frames = in.size() / channels_;
        while (frames > 0) {
            std::size_t used = 0;
            const std::size_t made = step(at, frames, used);
            if (made > 0) emit(output(made));
            if (used == 0 && made == 0) break;  // the library takes no more
            at += used * channels_;
            frames -= used;
        }
    }

    // Gives out what the filter still holds, at the end of a run of sound.
    template <typename Emit>
    void drain(Emit&& emit) {
        std::size_t used = 0;
        while (const std::size_t made = step(nullptr, 0, used)) emit(output(made));
    }

private:
    std::size_t step(const std::int16_t* in, std::size_t frames, std::size_t& used);
    std::span<const std::int16_t> output(std::size_t frames) const { return {out_.data(), frames * channels_}; }

    soxr* soxr_ = nullptr;
    std::uint32_t from_rate_;
    unsigned channels_;
    std::vector<std::int16_t> out_;
};

}  // namespace klor
