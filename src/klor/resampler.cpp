/*
 * Wraps one libsoxr stream whose filter state carries over from call to call, so pieces of a sound
 * must arrive in order. Each step overwrites the same output buffer, so a piece must be used
 * before the next step.
 */
#include "klor/resampler.h"

#include <soxr.h>

#include <string>

#include "klor/sound_sink.h"

namespace klor {
namespace {

constexpr std::size_t kOutputFrames = 8192;

}  // namespace

Resampler::Resampler(std::uint32_t from_rate, std::uint32_t to_rate, unsigned channels)
    : from_rate_(from_rate), channels_(channels), out_(kOutputFrames * channels) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;  // the same file gives the same samples every time
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(from_rate, to_rate, channels, &error, &io, &quality, nullptr);
    if (!soxr_)
        throw OutputError("cannot convert " + std::to_string(from_rate) + " Hz to " + std::to_string(to_rate) +
                          " Hz: " + (error ? error : "unknown error"));
}

Resampler::~Resampler() { soxr_delete(soxr_); }

// A null `in` tells libsoxr that the input has ended, and `used` stays 0. Counts are frames: 8192
// stereo frames fill 16384 samples of out_.
std::size_t Resampler::step(const std::int16_t* in, std::size_t frames, std::size_t& used) {
    std::size_t made = 0;
    used = 0;
    const soxr_error_t error = soxr_process(soxr_, in, frames, in ? &used : nullptr, out_.data(), kOutputFrames, &made);
    if (error) throw OutputError(std::string("rate conversion failed: ") + error);
    return made;
}

}  // namespace klor
