// The player reads a file as it plays it: its memory is the same for a
// second and for an hour of sound, nothing after the terminator is read,
// and running out of memory is one line, never an abort. Measured on the
// real binary by GNU time; the sanitizers' own memory would swamp it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "klor/support.h"

namespace klor::test {
namespace {
namespace fs = std::filesystem;

constexpr std::uint64_t kCdBytesPerSecond = 44100 * 4;  // 16-bit stereo
constexpr std::uint64_t kMaxBlockData = 0xFFFFFC;       // whole frames in a 24-bit block length

void put_block_header(std::ofstream& out, std::uint64_t at, unsigned type, std::uint64_t length) {
    const char header[4] = {static_cast<char>(type), static_cast<char>(length & 0xFF),
                            static_cast<char>((length >> 8) & 0xFF), static_cast<char>((length >> 16) & 0xFF)};
    out.seekp(static_cast<std::streamoff>(at));
    out.write(header, 4);
}

// A 44.1 kHz 16-bit stereo sound of `seconds` in a block 9 and as many
// continuation blocks as it takes. Only the headers are written: the
// samples are the file's holes, zeros that take no disk space.
void write_cd_voc(const fs::path& file, std::uint64_t seconds) {
    const Bytes start = Voc().new_sound(44100, 16, 2, 4, {}).bytes();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
    std::uint64_t left = seconds * kCdBytesPerSecond;
    const std::uint64_t first = std::min(left, kMaxBlockData - 12);
    put_block_header(out, 26, 9, 12 + first);
    std::uint64_t at = start.size() + first;
    for (left -= first; left > 0;) {
        const std::uint64_t data = std::min(left, kMaxBlockData);
        put_block_header(out, at, 2, data);
        at += 4 + data;
        left -= data;
    }
    out.seekp(static_cast<std::streamoff>(at));
    out.put(0);
}

struct Measured {
    int status;
    std::uint64_t peak_kb;
};

Measured play_measured(const fs::path& folder, const std::string& name) {
    const Outcome run =
        run_shell("/usr/bin/time -f %M -o mem " + std::string(KLOR_BINARY) + " -q -d null " + name, folder);
    std::istringstream mem(read_file(folder / "mem"));
    std::uint64_t peak = 0;
    mem >> peak;
    return {run.status, peak};
}

TEST(Streaming, MemoryIsFlatFromOneSecondToAnHour) {
    if (KLOR_SANITIZED) GTEST_SKIP() << "memory is measured on the plain build";
    ScratchFolder dir;
    write_cd_voc(dir.path() / "SECOND.VOC", 1);
    write_cd_voc(dir.path() / "HOUR.VOC", 3600);
    // A short sound, its terminator, and 3 GB that are not part of it.
    dir.write("FRONT.VOC", Voc().new_sound(44100, 16, 2, 4, random_bytes(4096, 1)).end().bytes());
    fs::resize_file(dir.path() / "FRONT.VOC", 3ull << 30);

    const Measured second = play_measured(dir.path(), "SECOND");
    for (const char* name : {"SECOND", "HOUR", "FRONT"}) {
        const Measured run = play_measured(dir.path(), name);
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_GT(run.peak_kb, 0u) << name;
        EXPECT_LT(run.peak_kb, 16u * 1024) << name;
        EXPECT_LT(run.peak_kb, second.peak_kb + 1024) << name << " grows with the file";
    }
    const Outcome limited =
        run_shell("ulimit -v 600000 && " + std::string(KLOR_BINARY) + " -q -d null HOUR", dir.path());
    EXPECT_EQ(limited.status, 0) << limited.err;
}

// Limits from where the program first loads up to where it plays: in
// between, its allocations fail at one point or another, and each such run
// must end with the one line of its own, never with an abort.
TEST(Streaming, RunningOutOfMemoryIsOneLineAndStatusFive) {
    if (KLOR_SANITIZED) GTEST_SKIP() << "the sanitizers need more address space than the limits allow";
    ScratchFolder dir;
    // Long enough that the read buffer is an allocation of its own.
    dir.write("BEEP.VOC", Voc().sound(k10000Hz, 0, Bytes(300000, 140)).end().bytes());
    int out_of_memory = 0;
    for (unsigned kb = 4000; kb < 40000; kb += 20) {
        const Outcome run =
            run_shell("ulimit -v " + std::to_string(kb) + " && " + KLOR_BINARY + " -q -o out.wav BEEP", dir.path());
        if (run.status == 0) break;
        EXPECT_LT(run.status, 128) << "killed by a signal under " << kb << " KB: " << run.err;
        EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
        if (run.status == 5) {
            EXPECT_EQ(run.err, "klor: out of memory\n");
            ++out_of_memory;
        }
    }
    EXPECT_GT(out_of_memory, 0) << "no limit ran out of memory inside the player";
}

}  // namespace
}  // namespace klor::test
