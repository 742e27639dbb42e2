#include "services/stop_bytes.h"

#include <gtest/gtest.h>

#include <array>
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
    {"a full block, at the edges of its words",
     512,
     {0, 63, 64, 511},
     {1, 62},
     {127},
     {128},
     {0, 63, 64, 127, 128, 511}},
    {"no stop byte", 512, {}, {5, 300}, {}, {}, {}},
    {"a short block", 100, {10, 99}, {11}, {}, {}, {10, 99}},
    {"a short block and what lies past it", 100, {10, 100, 200}, {}, {150}, {101, 511}, {10}},
    {"a block of one word", 64, {63}, {}, {}, {64}, {63}},
    {"a block one byte short", 511, {510}, {}, {}, {511}, {510}},
    {"an empty block", 0, {}, {}, {0}, {}, {}},
};

TEST(StopBytes, SearchesMeetEveryStopByteInTheBlockInOrderThenTheCount) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        std::array<unsigned char, StopBytes::kBlockBytes> block;
        block.fill('x');
        for (const std::size_t at : c.cr) block[at] = 0x0D;
        for (const std::size_t at : c.lf) block[at] = 0x0A;
        for (const std::size_t at : c.nul) block[at] = 0x00;
        for (const std::size_t at : c.end) block[at] = 0x1A;
        StopBytes stops;
        stops.index(block.data(), c.count);

        std::vector<std::size_t> walked;
        StopBytes::Walk walk(stops, 0);
        for (std::size_t at = walk.current(); at < c.count; at = walk.current()) {
            walked.push_back(at);
            walk.pass();
        }
        EXPECT_EQ(walked, c.stops);
        EXPECT_EQ(walk.current(), c.count);

        // A search from each position meets the first stop byte at or after it.
        for (std::size_t from = 0; from <= c.count; ++from) {
            std::size_t expected = c.count;
            for (const std::size_t at : c.stops)
                if (at >= from) {
                    expected = at;
                    break;
                }
            EXPECT_EQ(stops.next(from), expected) << "from " << from;
        }
    }
}

}  // namespace
}  // namespace klordeck
