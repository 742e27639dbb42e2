// Feeds arbitrary bytes to the VOC decoder: it may refuse them with a
// VocError, but must never crash or read out of bounds. An endless repeat
// is legal, so the sound is cut off after a bounded number of pieces.
#include <cstddef>
#include <cstdint>
#include <span>

#include "klor/voc_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        klor::VocDecoder decoder(std::span<const std::uint8_t>(data, size));
        klor::Chunk chunk;
        std::size_t samples = 0;
        for (int piece = 0; piece < 256 && samples < (1u << 18) && decoder.next(chunk); ++piece) {
            if (chunk.format.channels == 0 || chunk.samples.size() % chunk.format.channels != 0) __builtin_trap();
            samples += chunk.samples.size();
        }
    } catch (const klor::VocError&) {}
    return 0;
}
