#include "services/stop_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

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

// Blocks of short lines with every kind of byte that bends the plain shape
// somewhere, at every start and for a few wanted counts, meet the bytewise
// reading; the chunks of 16 and 64 bytes meet them at every offset.
TEST(StopBytes, PlainLinesAreTheOnesABytewiseReadingFinds) {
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
        for (std::size_t from = 0; from <= count; ++from)
            for (const std::uint64_t wanted :
                 {std::uint64_t(0), std::uint64_t(1), std::uint64_t(2), std::uint64_t(7), UINT64_MAX}) {
                const PlainLines expected = plain_lines_bytewise(block.data(), from, count, wanted);
                const PlainLines got = pass_plain_lines(block.data(), from, count, wanted);
                ASSERT_EQ(got.lines, expected.lines) << "round " << round << " from " << from << " wanted " << wanted;
                ASSERT_EQ(got.end, expected.end) << "round " << round << " from " << from << " wanted " << wanted;
            }
    }
}

}  // namespace
}  // namespace klordeck
