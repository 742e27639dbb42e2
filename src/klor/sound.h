// A piece of decoded sound, as the decoder hands it to an output.
#pragma once

#include <cstdint>
#include <vector>

namespace klor {

struct Format {
    std::uint32_t rate = 0;  // frames a second
    unsigned channels = 1;
    friend bool operator==(const Format&, const Format&) = default;
};

struct Chunk {
    Format format;
    std::vector<std::int16_t> samples;  // interleaved frames
    // A silence block's zeros: they set no output format of their own.
    bool silence = false;

    std::size_t frames() const { return samples.size() / format.channels; }
};

}  // namespace klor
