/*
 * Decodes sound bytes to 16-bit samples, appending them to the caller's vector.
 * SampleDecoder::decode picks the path by codec: 8-bit PCM and the narrow ADPCM widths go through
 * widen, the G.711 codes through their expansion functions, and 16-bit PCM is copied whole or
 * joined byte by byte. Half samples and ADPCM state stay in the decoder between calls, so the
 * bytes of a sound must arrive in order.
 */
#include "klor/codec.h"

#include <bit>
#include <cstring>

namespace klor {
namespace {

Adpcm8::Width adpcm8_width(Codec codec) {
    switch (codec) {
        case Codec::Adpcm3: return Adpcm8::Width::Bits3;
        case Codec::Adpcm2: return Adpcm8::Width::Bits2;
        // The decoder holds an Adpcm8 whatever its codec, so codecs that never use it need a width
        // too.
        default: return Adpcm8::Width::Bits4;
    }
}

// Moves the midpoint 128 to 0: 0 becomes -32768 and 255 becomes 32512.
std::int16_t widen(std::uint8_t unsigned_sample) { return static_cast<std::int16_t>((unsigned_sample - 128) * 256); }

}  // namespace

std::optional<Codec> codec_from_number(unsigned number) {
    switch (number) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 7:
        case 0x200: return static_cast<Codec>(number);
        default: return std::nullopt;
    }
}

// G.711 expansion: the code's bits are inverted in a pattern (a-law) or
// wholly (mu-law), then a 3-bit segment scales a 4-bit mantissa.
std::int16_t alaw_to_linear(std::uint8_t code) {
    const unsigned bits = code ^ 0x55u;
    const unsigned segment = (bits >> 4) & 7;
    int value = static_cast<int>((bits & 0x0F) << 4);
    // Segment 0 has no implied leading bit. Code 0xD5 gives bits 0x80, hence +8; 0xAA gives 0xFF,
    // hence (0xF0 + 0x108) << 6 = 32256.
    if (segment == 0) value += 8;
    else value = (value + 0x108) << (segment - 1);
    return static_cast<std::int16_t>((bits & 0x80) ? value : -value);
}

std::int16_t mulaw_to_linear(std::uint8_t code) {
    const unsigned bits = ~code & 0xFFu;
    // The bias 0x84 is added before the shift and taken off after it: 0xFF gives 0, and 0x00 gives
    // 132 - 32256 = -32124.
    const int value = static_cast<int>((((bits & 0x0F) << 3) + 0x84) << ((bits >> 4) & 7));
    return static_cast<std::int16_t>((bits & 0x80) ? 0x84 - value : value - 0x84);
}

// 16-bit little-endian PCM on a little-endian machine is already what the
// output takes: it is copied as it is, not sample by sample.
void SampleDecoder::copy_pcm16(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out) {
    const std::size_t samples = bytes.size() / 2;
    const std::size_t old = out.size();
    out.resize(old + samples);
    if (samples > 0) std::memcpy(out.data() + old, bytes.data(), samples * 2);  // out may have no storage yet
    // Five bytes make two samples and leave the fifth here; decode then takes the byte loop on its
    // next call.
    if (bytes.size() % 2 != 0) low_byte_ = bytes.back();
}

SampleDecoder::SampleDecoder(Codec codec, unsigned channels)
    : codec_(codec), adpcm8_(adpcm8_width(codec)), adpcm16_(channels) {}

void SampleDecoder::decode(std::span<const std::uint8_t> bytes, std::vector<std::int16_t>& out) {
    switch (codec_) {
        case Codec::Pcm8:
            for (auto b : bytes) out.push_back(widen(b));
            break;
        case Codec::Pcm16:
            if (!low_byte_ && std::endian::native == std::endian::little) {
                copy_pcm16(bytes, out);
                break;
            }
            for (auto b : bytes) {
                if (!low_byte_) {
                    low_byte_ = b;
                    continue;
                }
                out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(*low_byte_ | (b << 8))));
                low_byte_.reset();
            }
            break;
        case Codec::Alaw:
            for (auto b : bytes) out.push_back(alaw_to_linear(b));
            break;
        case Codec::Mulaw:
            for (auto b : bytes) out.push_back(mulaw_to_linear(b));
            break;
        case Codec::Adpcm4:
        case Codec::Adpcm3:
        case Codec::Adpcm2:
            // Emptied first, or the samples of the previous call would be output again.
            narrow_.clear();
            for (auto b : bytes) adpcm8_.decode(b, narrow_);
            for (auto s : narrow_) out.push_back(widen(s));
            break;
        case Codec::Adpcm16:
            for (auto b : bytes) adpcm16_.decode(b, out);
            break;
    }
}

}  // namespace klor
