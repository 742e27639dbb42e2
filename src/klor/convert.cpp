/*
 * Brings chunks to one output format and passes them to the sink. The format is fixed by the first
 * chunk that is not silence, or by drain if silences alone have come; until then silences are
 * counted by rate. Later sound is passed straight on, remapped in channels or also resampled, and
 * silences become zero frames. What the resampler still holds must be written before anything that
 * bypasses it, so those paths call end_conversion first. The sink is started at the first samples
 * written.
 */
#include "klor/convert.h"

#include <algorithm>
#include <cmath>

namespace klor {
namespace {

constexpr std::size_t kSilenceFrames = 8192;  // zeros written at a time
// Silence held back for a sound to come plays on its own once it lasts this
// long: a file of endless silence is then paced by the device, instead of
// waiting without end, and never heard.
constexpr double kMostSecondsHeldBack = 600;

}  // namespace

void map_channels(std::span<const std::int16_t> samples, unsigned from, unsigned to, std::vector<std::int16_t>& out) {
    out.clear();
    if (from == to) {
        out.assign(samples.begin(), samples.end());
        return;
    }
    const std::size_t frames = samples.size() / from;
    out.reserve(frames * to);
    for (std::size_t f = 0; f < frames; ++f) {
        const auto* frame = samples.data() + f * from;
        if (from == 1) {
            out.insert(out.end(), to, frame[0]);
            continue;
        }
        int sum = 0;
        for (unsigned c = 0; c < from; ++c) sum += frame[c];
        // The cast keeps the division signed; it rounds towards zero, so 3 and -4 give 0.
        out.insert(out.end(), to, static_cast<std::int16_t>(sum / static_cast<int>(from)));
    }
}

FormatConverter::FormatConverter(SoundSink& sink) : sink_(sink) {}

void FormatConverter::play(const Chunk& chunk) {
    if (chunk.samples.empty()) return;
    if (chunk.silence && !output_) {
        if (!first_silence_) first_silence_ = Format{chunk.format.rate, 1};
        waiting_silence_[chunk.format.rate] += chunk.frames();
        // drain fixes the output format, so later silences skip the waiting and are written at
        // once.
        if (seconds_held_back() >= kMostSecondsHeldBack) drain();
        return;
    }
    if (chunk.silence) return play_silence(chunk.frames(), chunk.format.rate);
    if (!output_) {
        // Must be set before the waiting silence is played, which is scaled to this rate.
        output_ = chunk.format;
        play_waiting_silence();
    }
    play_sound(chunk);
}

double FormatConverter::seconds_held_back() const {
    double seconds = 0;
    for (const auto& [rate, frames] : waiting_silence_) seconds += static_cast<double>(frames) / rate;
    return seconds;
}

void FormatConverter::play_waiting_silence() {
    // Goes by ascending rate, not by arrival; for zeros the order makes no difference.
    for (const auto& [rate, frames] : waiting_silence_) play_silence(frames, rate);
    waiting_silence_.clear();
}

void FormatConverter::play_silence(std::uint64_t frames_in, std::uint32_t rate) {
    end_conversion();
    // From 8000 to 11025 Hz, 100 frames make 137.8125: 137 are written and 0.8125 is carried, so
    // the next 100 make 138.625 and the lost fractions do not add up.
    const double exact = static_cast<double>(frames_in) * output_->rate / rate + silence_carry_;
    auto frames = static_cast<std::uint64_t>(std::floor(exact));
    silence_carry_ = exact - static_cast<double>(frames);
    zeros_.assign(std::min<std::uint64_t>(frames, kSilenceFrames) * output_->channels, 0);
    while (frames > 0) {
        const auto now = std::min<std::uint64_t>(frames, kSilenceFrames);
        write(std::span<const std::int16_t>(zeros_).first(now * output_->channels));
        frames -= now;
    }
}

void FormatConverter::play_sound(const Chunk& chunk) {
    if (chunk.format == *output_) {
        end_conversion();
        write(chunk.samples);
        return;
    }
    map_channels(chunk.samples, chunk.format.channels, output_->channels, mapped_);
    if (chunk.format.rate == output_->rate) {
        end_conversion();
        write(mapped_);
        return;
    }
    // The resampler is kept from chunk to chunk while the rate stays the same, so its filter runs
    // on across the boundary.
    if (resampler_ && resampler_->from_rate() != chunk.format.rate) end_conversion();
    if (!resampler_) resampler_.emplace(chunk.format.rate, output_->rate, output_->channels);
    resampler_->convert(mapped_, [this](std::span<const std::int16_t> piece) { write(piece); });
}

// A run of sound at another rate has ended: its last frames are still in
// the converter's filter.
void FormatConverter::end_conversion() {
    if (!resampler_) return;
    resampler_->drain([this](std::span<const std::int16_t> piece) { write(piece); });
    resampler_.reset();
}

void FormatConverter::write(std::span<const std::int16_t> samples) {
    if (samples.empty()) return;
    if (!started_) {
        sink_.start(*output_);
        started_ = true;
    }
    sink_.play(samples);
}

// Calling this again straight away writes nothing: the waiting silence has been cleared and the
// resampler is gone.
void FormatConverter::drain() {
    if (!output_ && first_silence_) {
        output_ = first_silence_;
        play_waiting_silence();
    }
    end_conversion();
}

void FormatConverter::finish() {
    drain();
    sink_.finish();
}

}  // namespace klor
