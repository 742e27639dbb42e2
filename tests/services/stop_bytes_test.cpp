#include "services/stop_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "services/plain_stretch.h"

namespace klordeck {
namespace {

struct StopCase {
    const char* name;
    std::size_t count;
    std::vector<std::size_t> cr, lf, nul, end;  // where each byte stands in the block
    std::vector<std::size_t> stops;             // what the search meets, in order, before the count
};

// Bytes past the count are left over from an earlier block and must not count.
const StopCase kStopCases[] = {
    {"a full block, at the edges of its chunks",
     512,
     {0, 15, 16, 63, 64, 511},
     {1, 62},
     {127},
     {128},
     {0, 15, 16, 63, 64, 127, 128, 511}},
    {"no stop byte", 512, {}, {5, 300}, {}, {}, {}},
    {"a short block", 100, {10, 99}, {11}, {}, {}, {10, 99}},
    {"a short block and what lies past it", 100, {10, 100, 200}, {}, {150}, {101, 511}, {10}},
    {"a block of one chunk", 16, {15}, {}, {}, {16}, {15}},
    {"a block one byte short", 511, {510}, {}, {}, {511}, {510}},
    {"an empty block", 0, {}, {}, {0}, {}, {}},
};

TEST(StopBytes, ASearchMeetsTheFirstStopByteFromItsStartOrTheCount) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        std::array<unsigned char, kBlockBytes> block;
        block.fill('x');
        for (const std::size_t at : c.cr) block[at] = 0x0D;
        for (const std::size_t at : c.lf) block[at] = 0x0A;
        for (const std::size_t at : c.nul) block[at] = 0x00;
        for (const std::size_t at : c.end) block[at] = 0x1A;
        for (std::size_t from = 0; from <= c.count; ++from) {
            std::size_t expected = c.count;
            for (const std::size_t at : c.stops)
                if (at >= from) {
                    expected = at;
                    break;
                }
            EXPECT_EQ(next_stop_byte(block.data(), from, c.count), expected) << "from " << from;
        }
    }
}

// The plain lines from a line start, one byte at a time: text without CR,
// LF, NUL or 1Ah, then CR LF, wholly in the block.
PlainLines plain_lines_bytewise(const unsigned char* block, std::size_t from, std::size_t count, std::uint64_t wanted) {
    PlainLines passed{0, from};
    for (std::size_t at = from; passed.lines < wanted && at < count; ++at) {
        const unsigned char byte = block[at];
        if (byte == 0x0A || byte == 0x00 || byte == 0x1A) break;
        if (byte != 0x0D) continue;
        if (at + 1 >= count || block[at + 1] != 0x0A) break;
        ++passed.lines;
        passed.end = at + 2;
        ++at;
    }
    return passed;
}

struct LineBlock {
    std::array<unsigned char, kBlockBytes> bytes;
    std::size_t count;
};

// Blocks of short lines with every kind of byte that bends the plain shape
// somewhere; a fifth of them have a short count.
std::vector<LineBlock> blocks_of_short_lines() {
    std::vector<LineBlock> blocks;
    std::mt19937 random(24);
    const unsigned char rare[] = {0x0D, 0x0A, 0x00, 0x1A};
    for (int round = 0; round < 300; ++round) {
        std::array<unsigned char, kBlockBytes> block;
        std::size_t at = 0;
        while (at < block.size()) {
            const std::size_t length = random() % (round % 3 == 0 ? 3 : 40);
            for (std::size_t i = 0; i < length && at < block.size(); ++i)
                block[at++] = static_cast<unsigned char>('a' + random() % 26);
            if (at < block.size()) block[at++] = 0x0D;
            if (at < block.size()) block[at++] = 0x0A;
        }
        for (int bends = int(random() % 3); bends > 0; --bends) block[random() % block.size()] = rare[random() % 4];
        const std::size_t count = round % 5 == 0 ? random() % block.size() : block.size();
        blocks.push_back({block, count});
    }
    return blocks;
}

// These blocks, at every start and for a few wanted counts, meet the
// bytewise reading: the chunks of the processor's width meet them at every
// offset.
TEST(StopBytes, PlainLinesAreTheOnesABytewiseReadingFinds) {
    const std::vector<LineBlock> blocks = blocks_of_short_lines();
    for (std::size_t round = 0; round < blocks.size(); ++round) {
        const unsigned char* block = blocks[round].bytes.data();
        const std::size_t count = blocks[round].count;
        for (std::size_t from = 0; from <= count; ++from)
            for (const std::uint64_t wanted :
                 {std::uint64_t(0), std::uint64_t(1), std::uint64_t(2), std::uint64_t(7), UINT64_MAX}) {
                const PlainLines expected = plain_lines_bytewise(block, from, count, wanted);
                const PlainLines got = pass_plain_lines(block, from, count, wanted);
                ASSERT_EQ(got.lines, expected.lines) << "round " << round << " from " << from << " wanted " << wanted;
                ASSERT_EQ(got.end, expected.end) << "round " << round << " from " << from << " wanted " << wanted;
            }
    }
}

constexpr std::size_t kNoCR = ~std::size_t(0);

struct Stretch {
    std::size_t end;
    std::uint64_t crs = 0;
    std::size_t last_cr = kNoCR;
};

// The stretch of plain bytes from a line start, one byte at a time: every CR
// with a LF after it, every LF with a CR before it, no NUL or 1Ah, and the
// block's last byte left out.
Stretch plain_stretch_bytewise(const unsigned char* block, std::size_t from, std::size_t count) {
    Stretch stretch{from};
    for (; stretch.end + 1 < count; ++stretch.end) {
        const unsigned char byte = block[stretch.end];
        if (byte == 0x00 || byte == 0x1A || (byte == 0x0D) != (block[stretch.end + 1] == 0x0A)) break;
        if (byte != 0x0D) continue;
        ++stretch.crs;
        stretch.last_cr = stretch.end;
    }
    return stretch;
}

using StretchFinder = std::size_t (*)(const unsigned char*, std::size_t, std::size_t, std::uint64_t&, std::size_t&);

struct Width {
    const char* name;
    StretchFinder stretch;
};

// Every width this build has that this processor can run, so that the
// narrower one is tried on processors that would never choose it.
std::vector<Width> widths_here() {
    std::vector<Width> widths{{"the processor's choice", plain_stretch}};
#if defined(__SSE2__)
    widths.push_back({"16 bytes", plain_stretch_16});
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"))
        widths.push_back({"32 bytes", plain_stretch_32});
#endif
    return widths;
}

// Over the same blocks, from every line start the stretch can be asked for
// (one with a byte after it that is not a LF), every width finds the end and
// the CRs of the bytewise stretch. It may leave the last CR unset, for
// pass_plain_lines to look for, but one it gives is the last.
TEST(StopBytes, EveryWidthFindsTheStretchABytewiseReadingFinds) {
    const std::vector<LineBlock> blocks = blocks_of_short_lines();
    for (const Width& width : widths_here()) {
        SCOPED_TRACE(width.name);
        for (std::size_t round = 0; round < blocks.size(); ++round) {
            const unsigned char* block = blocks[round].bytes.data();
            const std::size_t count = blocks[round].count;
            for (std::size_t from = 0; from + 1 < count; ++from) {
                if (block[from] == 0x0A) continue;
                const Stretch expected = plain_stretch_bytewise(block, from, count);
                std::uint64_t crs = 0;
                std::size_t last_cr = kNoCR;
                const std::size_t end = width.stretch(block, from, count, crs, last_cr);
                ASSERT_EQ(end, expected.end) << "round " << round << " from " << from;
                ASSERT_EQ(crs, expected.crs) << "round " << round << " from " << from;
                if (last_cr != kNoCR) {
                    ASSERT_EQ(last_cr, expected.last_cr) << "round " << round << " from " << from;
                }
            }
        }
    }
}

}  // namespace
}  // namespace klordeck
