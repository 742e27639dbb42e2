#include "klor/convert.h"

namespace klor {
namespace {

std::int16_t frame_sample(const Chunk& chunk, std::size_t frame, unsigned channel, unsigned target_channels) {
    const unsigned channels = chunk.format.channels;
    const auto* f = chunk.samples.data() + frame * channels;
    if (channels == target_channels) return f[channel];
    if (channels == 1) return f[0];  // mono spread to every channel
    int sum = 0;                     // several channels mixed down to mono
    for (unsigned c = 0; c < channels; ++c) sum += f[c];
    return static_cast<std::int16_t>(sum / static_cast<int>(channels));
}

}  // namespace

Chunk convert(const Chunk& chunk, Format target, double& position) {
    if (chunk.format == target) return chunk;
    Chunk out{target, {}};
    const double step = static_cast<double>(chunk.format.rate) / target.rate;
    const auto frames = static_cast<double>(chunk.frames());
    for (; position < frames; position += step) {
        const auto frame = static_cast<std::size_t>(position);
        for (unsigned c = 0; c < target.channels; ++c)
            out.samples.push_back(frame_sample(chunk, frame, c, target.channels));
    }
    position -= frames;
    return out;
}

}  // namespace klor
