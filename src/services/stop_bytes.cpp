#include "services/stop_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/text.h"

namespace klordeck {

namespace {

constexpr unsigned char kNUL = 0x00;

#if defined(__SSE2__)
// The stop bytes among 16, a bit for each.
std::uint64_t stops_in_16(const unsigned char* bytes) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i cr = _mm_cmpeq_epi8(x, _mm_set1_epi8(char(kCR)));
    const __m128i nul = _mm_cmpeq_epi8(x, _mm_set1_epi8(char(kNUL)));
    const __m128i end = _mm_cmpeq_epi8(x, _mm_set1_epi8(char(kEndOfFileByte)));
    return std::uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(cr, nul), end)));
}

std::uint64_t stops_in_64(const unsigned char* bytes) {
    return stops_in_16(bytes) | stops_in_16(bytes + 16) << 16 | stops_in_16(bytes + 32) << 32 |
           stops_in_16(bytes + 48) << 48;
}
#else
std::uint64_t stops_in_64(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) {
        const unsigned char b = bytes[i];
        if (b == kCR || b == kNUL || b == kEndOfFileByte) bits |= std::uint64_t(1) << i;
    }
    return bits;
}
#endif

}  // namespace

void StopBytes::index(const unsigned char* block, std::size_t count) {
    count_ = count < kBlockBytes ? count : kBlockBytes;
    // The words up to the one that holds the end bit. Each is looked at
    // whole, since a block is always kBlockBytes long; what lies past the
    // count is masked off.
    const std::size_t words_used = count_ == kBlockBytes ? kWords : count_ / 64 + 1;
    for (std::size_t word = 0; word < words_used; ++word) words_[word] = stops_in_64(block + 64 * word);
    for (std::size_t word = words_used; word < kWords; ++word) words_[word] = 0;
    if (count_ < kBlockBytes) {
        const std::uint64_t end_bit = std::uint64_t(1) << (count_ % 64);
        words_[count_ / 64] = (words_[count_ / 64] & (end_bit - 1)) | end_bit;
    }
}

}  // namespace klordeck
