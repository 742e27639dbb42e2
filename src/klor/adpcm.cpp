#include "klor/adpcm.h"

#include <algorithm>
#include <array>
#include <span>

namespace klor {
namespace {

// Step sizes of each width, smallest first. The 2.6-bit table ends on 10,
// not 16: the card's 3-bit decoder tops out there.
constexpr std::array<unsigned, 4> kSteps4{1, 2, 4, 8};
constexpr std::array<unsigned, 5> kSteps3{1, 2, 4, 8, 10};
constexpr std::array<unsigned, 6> kSteps2{1, 2, 4, 8, 16, 32};

std::span<const unsigned> steps_of(Adpcm8::Width width) {
    switch (width) {
        case Adpcm8::Width::Bits4: return kSteps4;
        case Adpcm8::Width::Bits3: return kSteps3;
        case Adpcm8::Width::Bits2: return kSteps2;
    }
    return kSteps4;
}

// The magnitude from which the step grows: 5 of 0..7 for 4-bit codes, the
// largest magnitude for the narrower ones.
unsigned step_up_threshold(Adpcm8::Width width) {
    switch (width) {
        case Adpcm8::Width::Bits4: return 5;
        case Adpcm8::Width::Bits3: return 3;
        case Adpcm8::Width::Bits2: return 1;
    }
    return 5;
}

}  // namespace

std::uint8_t Adpcm8::expand(unsigned code, unsigned magnitude_bits) {
    const auto steps = steps_of(width_);
    const unsigned magnitude = code & ((1u << magnitude_bits) - 1);
    const bool negative = (code >> magnitude_bits) & 1;
    const unsigned step = steps[step_index_];
    const int delta = static_cast<int>(magnitude * step + step / 2);
    const int next = negative ? sample_ - delta : sample_ + delta;
    sample_ = static_cast<std::uint8_t>(std::clamp(next, 0, 255));

    if (magnitude == 0 && step_index_ > 0) --step_index_;
    else if (magnitude >= step_up_threshold(width_) && step_index_ + 1 < steps.size()) ++step_index_;
    return sample_;
}

void Adpcm8::decode(std::uint8_t byte, std::vector<std::uint8_t>& out) {
    if (!have_reference_) {
        have_reference_ = true;
        sample_ = byte;
        out.push_back(byte);
        return;
    }
    switch (width_) {
        case Width::Bits4:
            out.push_back(expand(byte >> 4, 3));
            out.push_back(expand(byte & 0x0F, 3));
            break;
        case Width::Bits3:
            // The last field has two bits: the sign and the high magnitude bit.
            out.push_back(expand(byte >> 5, 2));
            out.push_back(expand((byte >> 2) & 0x07, 2));
            out.push_back(expand((byte & 0x03) << 1, 2));
            break;
        case Width::Bits2:
            for (int shift = 6; shift >= 0; shift -= 2) out.push_back(expand((byte >> shift) & 0x03, 1));
            break;
    }
}

namespace {
// How the step scales after each magnitude, in 256ths.
constexpr std::array<int, 8> kAdaptation{230, 230, 230, 230, 307, 409, 512, 614};
}  // namespace

std::int16_t Adpcm16::expand(Channel& channel, unsigned nibble) {
    const unsigned magnitude = nibble & 7;
    const int difference = static_cast<int>((2 * magnitude + 1) * static_cast<unsigned>(channel.step)) >> 3;
    // The predictor leaks towards zero by 2/256 each sample.
    const int predicted = (channel.predictor * 254) >> 8;
    channel.predictor = std::clamp((nibble & 8) ? predicted - difference : predicted + difference, -32768, 32767);
    channel.step = std::clamp((kAdaptation[magnitude] * channel.step) >> 8, 511, 32767);
    return static_cast<std::int16_t>(channel.predictor);
}

void Adpcm16::decode(std::uint8_t byte, std::vector<std::int16_t>& out) {
    out.push_back(expand(left_, byte >> 4));
    out.push_back(expand(stereo_ ? right_ : left_, byte & 0x0F));
}

}  // namespace klor
