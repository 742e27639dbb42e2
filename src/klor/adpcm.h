// The two ADPCM families that VOC files carry.
#pragma once

#include <cstdint>
#include <vector>

namespace klor {

// The sound card's ADPCM of 8-bit sound into 4, 2.6 or 2 bits a sample.
// A sound starts with a reference byte, a plain unsigned sample that is also
// played; every later code holds a sign bit and a magnitude that is scaled by
// an adaptive step: one step up after the largest magnitude, one step down
// after a zero. Samples are clamped to the unsigned 8-bit range.
class Adpcm8 {
public:
    enum class Width { Bits4, Bits3, Bits2 };  // "2.6 bits" packs 3 + 3 + 2

    explicit Adpcm8(Width width) : width_(width) {}

    // Appends, as unsigned 8-bit values, the samples that one byte holds.
    void decode(std::uint8_t byte, std::vector<std::uint8_t>& out);

private:
    std::uint8_t expand(unsigned code, unsigned magnitude_bits);

    Width width_;
    bool have_reference_ = false;
    std::uint8_t sample_ = 0;
    unsigned step_index_ = 0;
};

// The 16-bit to 4-bit ADPCM of the later cards: a leaky predictor plus a
// scaled difference, with a multiplicative step between 511 and 32767.
// Mono uses one predictor for both nibbles; stereo gives the high nibble to
// the left channel and the low nibble to the right.
class Adpcm16 {
public:
    explicit Adpcm16(unsigned channels) : stereo_(channels == 2) {}

    void decode(std::uint8_t byte, std::vector<std::int16_t>& out);

private:
    struct Channel {
        int predictor = 0;
        int step = 511;
    };
    static std::int16_t expand(Channel& channel, unsigned nibble);

    bool stereo_;
    Channel left_, right_;
};

}  // namespace klor
