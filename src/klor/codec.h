// The sample encodings of VOC sound blocks, decoded to 16-bit PCM.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "klor/adpcm.h"

namespace klor {

// The codec numbers as a VOC file writes them.
enum class Codec : std::uint16_t {
    Pcm8 = 0,  // unsigned
    Adpcm4 = 1,
    Adpcm3 = 2,  // "2.6 bits"
    Adpcm2 = 3,
    Pcm16 = 4,  // signed, little-endian
    Alaw = 6,
    Mulaw = 7,
    Adpcm16 = 0x200,  // 16-bit sound in 4-bit codes
};

std::optional<Codec> codec_from_number(unsigned number);

// Decodes one sound, which may be split over several blocks: the state
// (an ADPCM predictor, half a 16-bit sample) carries over from one call to
// the next. A new sound needs a new decoder.
class SampleDecoder {
public:
    SampleDecoder(Codec codec, unsigned channels);

    Codec codec() const { return codec_; }

    // Appends the interleaved samples that `bytes` hold.
    void decode(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out);

private:
    void copy_pcm16(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out);

    Codec codec_;
    Adpcm8 adpcm8_;
    Adpcm16 adpcm16_;
    std::vector<std::uint8_t> narrow_;      // 8-bit ADPCM output before widening
    std::optional<std::uint8_t> low_byte_;  // a 16-bit sample cut in two
};

std::int16_t alaw_to_linear(std::uint8_t code);
std::int16_t mulaw_to_linear(std::uint8_t code);

}  // namespace klor
