#include "services/stop_bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "core/text.h"
#include "services/plain_stretch.h"

namespace klordeck {

namespace {

constexpr unsigned char kNUL = 0x00;
constexpr std::size_t kNone = ~std::size_t(0);

bool is_stop_byte(unsigned char byte) { return byte == kCR || byte == kNUL || byte == kEndOfFileByte; }
bool is_text_byte(unsigned char byte) { return byte != kLF && !is_stop_byte(byte); }

#if defined(__SSE2__)
struct Chunk {
    __m128i crs;    // a lane of ones for each CR
    __m128i bends;  // a lane of ones for each byte that breaks the plain shape
};

// The 16 bytes from `at`, and the byte after them.
Chunk chunk_at(const unsigned char* block, std::size_t at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at + 1));
    const __m128i crs = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(kCR)));
    const __m128i unpaired = _mm_xor_si128(crs, _mm_cmpeq_epi8(next, _mm_set1_epi8(char(kLF))));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(kEndOfFileByte))));
    return {crs, _mm_or_si128(unpaired, ends)};
}

unsigned lanes_from(std::size_t first) { return first >= 16 ? 0u : 0xFFFFu << first & 0xFFFFu; }
unsigned lanes_below(std::size_t end) { return end >= 16 ? 0xFFFFu : (1u << end) - 1; }

// The same 32 bytes at a time, on processors that have AVX2.
struct Chunk32 {
    __m256i crs;
    __m256i bends;
};

[[gnu::target("avx2")]] Chunk32 chunk32_at(const unsigned char* block, std::size_t at) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + at));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + at + 1));
    const __m256i crs = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(char(kCR)));
    const __m256i unpaired = _mm256_xor_si256(crs, _mm256_cmpeq_epi8(next, _mm256_set1_epi8(char(kLF))));
    const __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()),
                                         _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(char(kEndOfFileByte))));
    return {crs, _mm256_or_si256(unpaired, ends)};
}

std::uint32_t lanes32_from(std::size_t first) { return first >= 32 ? 0u : ~std::uint32_t(0) << first; }
std::uint32_t lanes32_below(std::size_t end) { return end >= 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << end) - 1; }

// The last CR before `end`, at `from` or after it; there is one.
std::size_t last_cr_before(const unsigned char* block, std::size_t from, std::size_t end) {
    for (;;) {
        const std::size_t base = end >= 16 ? end - 16 : 0;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + base));
        const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(kCR))))) &
                             lanes_from(from > base ? from - base : 0) & lanes_below(end - base);
        if (crs != 0) return base + 31 - std::size_t(__builtin_clz(crs));
        end = base;
    }
}
#else
// At a plain line end, a CR and a LF stand together: every CR of a stretch
// of plain lines has a LF after it, and every LF a CR before it (a LF that
// starts the stretch is looked at by the caller). Neither NUL nor 1Ah
// stands in it. Holds for the byte at `at` and the one after it.
bool plain_at(const unsigned char* block, std::size_t at) {
    const unsigned char byte = block[at];
    return (byte == kCR) == (block[at + 1] == kLF) && byte != kNUL && byte != kEndOfFileByte;
}

std::size_t last_cr_before(const unsigned char* block, std::size_t, std::size_t end) {
    do --end;
    while (block[end] != kCR);
    return end;
}
#endif

}  // namespace

#if defined(__SSE2__)
// The stretch of plain bytes from `from`: its end, the first byte that
// breaks the shape or the block's last byte, whose pair lies past the
// block; the CRs in it; and the last of them when the stretch's last chunk
// holds it (last_cr is left alone otherwise).
std::size_t plain_stretch_16(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t& crs,
                             std::size_t& last_cr) {
    // Each lane of the counters takes at most one CR a round, and a block
    // has 32 rounds, so no lane overflows.
    __m128i counters = _mm_setzero_si128();
    std::size_t at = from;
    for (; at + 64 < count; at += 64) {
        const Chunk a = chunk_at(block, at), b = chunk_at(block, at + 16), c = chunk_at(block, at + 32),
                    d = chunk_at(block, at + 48);
        const __m128i bends = _mm_or_si128(_mm_or_si128(a.bends, b.bends), _mm_or_si128(c.bends, d.bends));
        if (_mm_movemask_epi8(bends) != 0) break;
        counters = _mm_sub_epi8(counters, _mm_add_epi8(_mm_add_epi8(a.crs, b.crs), _mm_add_epi8(c.crs, d.crs)));
    }
    for (; at + 16 < count; at += 16) {
        const Chunk a = chunk_at(block, at);
        if (_mm_movemask_epi8(a.bends) != 0) break;
        counters = _mm_sub_epi8(counters, a.crs);
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    crs += std::uint64_t(_mm_cvtsi128_si32(sums)) + std::uint64_t(_mm_extract_epi16(sums, 4));

    // The last chunk, a bend in it, or the bytes up to the last: one chunk
    // that stays inside the block's buffer, its lanes before `at` and from
    // the last byte on left out.
    const std::size_t base = std::min(at, kBlockBytes - 17);
    const Chunk last = chunk_at(block, base);
    const unsigned lanes = lanes_from(at - base) & lanes_below(count - 1 - base);
    const unsigned bends = unsigned(_mm_movemask_epi8(last.bends)) & lanes;
    const std::size_t end = bends != 0 ? base + std::size_t(__builtin_ctz(bends)) : count - 1;
    const unsigned last_crs = unsigned(_mm_movemask_epi8(last.crs)) & lanes & lanes_below(end - base);
    crs += std::uint64_t(std::popcount(last_crs));
    if (last_crs != 0) last_cr = base + 31 - std::size_t(__builtin_clz(last_crs));
    return end;
}

[[gnu::target("avx2,popcnt")]] std::size_t plain_stretch_32(const unsigned char* block, std::size_t from,
                                                            std::size_t count, std::uint64_t& crs,
                                                            std::size_t& last_cr) {
    // A block has 16 rounds of 32 bytes: no lane of the counters overflows.
    __m256i counters = _mm256_setzero_si256();
    std::size_t at = from;
    for (; at + 64 < count; at += 64) {
        const Chunk32 a = chunk32_at(block, at), b = chunk32_at(block, at + 32);
        if (_mm256_movemask_epi8(_mm256_or_si256(a.bends, b.bends)) != 0) break;
        counters = _mm256_sub_epi8(counters, _mm256_add_epi8(a.crs, b.crs));
    }
    if (at + 32 < count) {
        const Chunk32 a = chunk32_at(block, at);
        if (_mm256_movemask_epi8(a.bends) == 0) {
            counters = _mm256_sub_epi8(counters, a.crs);
            at += 32;
        }
    }
    const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
    crs += std::uint64_t(_mm256_extract_epi64(sums, 0)) + std::uint64_t(_mm256_extract_epi64(sums, 1)) +
           std::uint64_t(_mm256_extract_epi64(sums, 2)) + std::uint64_t(_mm256_extract_epi64(sums, 3));

    const std::size_t base = std::min(at, kBlockBytes - 33);
    const Chunk32 last = chunk32_at(block, base);
    const std::uint32_t lanes = lanes32_from(at - base) & lanes32_below(count - 1 - base);
    const std::uint32_t bends = std::uint32_t(_mm256_movemask_epi8(last.bends)) & lanes;
    const std::size_t end = bends != 0 ? base + std::size_t(__builtin_ctz(bends)) : count - 1;
    const std::uint32_t last_crs = std::uint32_t(_mm256_movemask_epi8(last.crs)) & lanes & lanes32_below(end - base);
    crs += std::uint64_t(__builtin_popcount(last_crs));
    if (last_crs != 0) last_cr = base + 31 - std::size_t(__builtin_clz(last_crs));
    return end;
}

std::size_t plain_stretch(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t& crs,
                          std::size_t& last_cr) {
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return wide ? plain_stretch_32(block, from, count, crs, last_cr)
                : plain_stretch_16(block, from, count, crs, last_cr);
}

#else
std::size_t plain_stretch(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t& crs,
                          std::size_t&) {
    std::size_t at = from;
    for (; at + 1 < count && plain_at(block, at); ++at) crs += block[at] == kCR;
    return at;
}
#endif

std::size_t next_stop_byte(const unsigned char* block, std::size_t from, std::size_t count) {
    std::size_t at = from;
#if defined(__SSE2__)
    for (; at + 16 <= count; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + at));
        const __m128i stops = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(kCR))), _mm_cmpeq_epi8(bytes, _mm_setzero_si128())),
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(kEndOfFileByte))));
        const int mask = _mm_movemask_epi8(stops);
        if (mask != 0) return at + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    for (; at < count; ++at)
        if (is_stop_byte(block[at])) return at;
    return count;
}

// The stretch and its helpers are taken in here whatever their linkage
// (services/plain_stretch.h names the widths): a call a block would slow
// the 16-byte width's pass by some 5%.
[[gnu::flatten]] PlainLines pass_plain_lines(const unsigned char* block, std::size_t from, std::size_t count,
                                             std::uint64_t wanted) {
    if (wanted == 0 || from >= count) return {0, from, false};
    // A LF that starts the line belongs to it: the CR after it would not end
    // it, so a line that starts so is read by the rules.
    if (from + 1 == count || block[from] == kLF) return {0, from, from + 1 == count && is_text_byte(block[from])};
    std::uint64_t crs = 0;
    std::size_t last_cr = kNone;
    const std::size_t end = plain_stretch(block, from, count, crs, last_cr);
    // Past the last CR the stretch holds only text; so does the block's last
    // byte, or the line is not plain.
    const bool open_tail = end == count - 1 && is_text_byte(block[end]);
    if (crs == 0) return {0, from, open_tail};

    // The line after the last CR passed, or after the wanted one.
    if (crs <= wanted) return {crs, (last_cr != kNone ? last_cr : last_cr_before(block, from, end)) + 2, open_tail};
    // wanted is at least 1 here, so the loop finds a CR.
    std::size_t search_from = from;
    std::size_t cr = from;
    for (std::uint64_t n = 0; n < wanted; ++n) {
        cr = std::size_t(static_cast<const unsigned char*>(std::memchr(block + search_from, kCR, end - search_from)) -
                         block);
        search_from = cr + 1;
    }
    return {wanted, cr + 2, false};
}

}  // namespace klordeck
