// The WAV that -o writes is written whole or not at all: a new file beside
// the target takes its place only when the sound has been written, so a
// failed run leaves whatever was there. "-o -" writes to standard output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>

#include "klor/support.h"

namespace klor::test {
namespace {
namespace fs = std::filesystem;

const Bytes kBeep = Voc().sound(k10000Hz, 0, Bytes(100, 140)).end().bytes();
const Bytes kCut = Bytes(kBeep.begin(), kBeep.end() - 20);  // damaged mid-way
constexpr char kEarlier[] = "an earlier output";

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A run that fails leaves the earlier output, and no file of its own.
TEST(WavOutput, AFailedRunLeavesTheEarlierOutputAsItWas) {
    struct Case {
        const char* name;
        Bytes sound;
        int status;
    };
    for (const auto& c : {Case{"no VOC file", {'R', 'I', 'F', 'F'}, 3}, Case{"damaged mid-way", kCut, 3}}) {
        ScratchFolder dir;
        dir.write("BAD.VOC", c.sound);
        klordeck::testing_support::write_file(dir.path() / "earlier.wav", std::string(kEarlier));
        const Outcome run = run_klor(dir.path(), {"-o", "earlier.wav", "BAD"});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(read_file(dir.path() / "earlier.wav"), kEarlier) << c.name;
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"BAD.VOC", "earlier.wav"})) << c.name;
    }
}

TEST(WavOutput, TheSoundFileItselfIsRefused) {
    for (const char* output : {"SELF.VOC", "link.wav", "hard.wav"}) {
        ScratchFolder dir;
        dir.write("SELF.VOC", kBeep);
        fs::create_symlink("SELF.VOC", dir.path() / "link.wav");
        fs::create_hard_link(dir.path() / "SELF.VOC", dir.path() / "hard.wav");
        const Outcome run = run_klor(dir.path(), {"-q", "-o", output, "SELF"});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_EQ(run.err,
                  std::string("klor: ") + output + ": is the sound file SELF.VOC itself; write the WAV elsewhere\n");
        EXPECT_EQ(read_bytes(dir.path() / "SELF.VOC"), kBeep) << output;
        EXPECT_TRUE(fs::is_symlink(dir.path() / "link.wav"));
    }
}

// As for the list: the link stays, and the file it leads to gets the WAV.
TEST(WavOutput, ALinkStaysALinkAndItsTargetGetsTheFile) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    dir.write("sounds/old.wav", Bytes{1, 2, 3});
    fs::create_symlink("sounds/old.wav", dir.path() / "out.wav");
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "BEEP"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.wav"));
    EXPECT_EQ(sox_info(dir.path() / "sounds" / "old.wav").frames, 100u);
    EXPECT_EQ(names_in(dir.path() / "sounds"), std::set<std::string>{"old.wav"});
}

TEST(WavOutput, MessagesCarryTheSystemsReason) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    fs::create_directory(dir.path() / "locked");
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* output;
        const char* reason;
    };
    for (const auto& c :
         {Case{"/nonexistent/x.wav", "No such file or directory"}, Case{"BEEP.VOC/x.wav", "Not a directory"},
          Case{"locked", "Is a directory"}, Case{"locked/x.wav", "Permission denied"}}) {
        if (std::string(c.reason) == "Permission denied" && geteuid() == 0) continue;  // root may write anywhere
        const Outcome run = run_klor(dir.path(), {"-q", "-o", c.output, "BEEP"});
        EXPECT_EQ(run.status, 4) << c.output;
        EXPECT_EQ(run.err, std::string("klor: cannot create ") + c.output + ": " + c.reason + "\n");
    }
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
}

// Six hours of CD stereo (nearly the most a WAV file holds) in a block 9
// and continuation blocks, the samples the file's holes: only the block
// headers are written. Writing it out takes seconds even on a fast disk.
void write_hours_of_silence(const fs::path& file) {
    constexpr std::uint64_t kBlock = 0xFFFFFC;  // whole frames in a 24-bit length
    const Bytes start = Voc().new_sound(44100, 16, 2, 4, {}).bytes();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
    const auto header = [&](std::uint64_t at, unsigned type, std::uint64_t length) {
        const char h[4] = {static_cast<char>(type), static_cast<char>(length & 0xFF),
                           static_cast<char>((length >> 8) & 0xFF), static_cast<char>(length >> 16)};
        out.seekp(static_cast<std::streamoff>(at));
        out.write(h, 4);
    };
    std::uint64_t left = 6 * 3600ull * 44100 * 4;
    header(26, 9, kBlock);
    std::uint64_t at = 30 + kBlock;
    for (left -= kBlock - 12; left > 0;) {
        const std::uint64_t data = std::min(left, kBlock);
        header(at, 2, data);
        at += 4 + data;
        left -= data;
    }
    out.seekp(static_cast<std::streamoff>(at));
    out.put(0);
}

// A signal that ends klor while it writes takes the unfinished file with
// it, and klor still ends by the signal, as the shell expects.
TEST(WavOutput, ASignalWhileWritingLeavesTheEarlierOutput) {
    ScratchFolder dir;
    write_hours_of_silence(dir.path() / "LONG.VOC");
    for (const auto& [signal, status] : {std::pair{"INT", 130}, std::pair{"TERM", 143}}) {
        klordeck::testing_support::write_file(dir.path() / "out.wav", std::string(kEarlier));
        // The shell has a background job ignore SIGINT; env gives it back its
        // default. klor is stopped part-way through, then ended.
        const Outcome run = run_shell(std::string("env --default-signal=INT ") + KLOR_BINARY +
                                          " -q -o out.wav LONG & sleep 0.2; kill -STOP $!; kill -" + signal +
                                          " $!; kill -CONT $!; wait $!",
                                      dir.path());
        EXPECT_EQ(run.status, status) << signal;
        EXPECT_TRUE(read_file(dir.path() / "out.wav") == kEarlier) << signal << ": out.wav was replaced";
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"LONG.VOC", "out.wav"})) << signal;
    }
}

// Into a pipe the header says "length unknown", as streaming writers do;
// into a file it says what the file holds, the same bytes as -o FILE.
TEST(WavOutput, DashWritesToStandardOutput) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    ASSERT_EQ(run_klor(dir.path(), {"-q", "-o", "file.wav", "BEEP"}).status, 0);
    const Bytes file = read_bytes(dir.path() / "file.wav");

    const Outcome piped = run_shell(std::string(KLOR_BINARY) + " -o - BEEP | cat > piped.wav", dir.path());
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "Writing BEEP.VOC to standard output\n");
    Bytes streamed = file;
    for (std::size_t at : {4, 40}) std::fill(streamed.begin() + at, streamed.begin() + at + 4, 0xFF);
    EXPECT_EQ(read_bytes(dir.path() / "piped.wav"), streamed);
    const Outcome sox =
        run_shell(std::string(KLOR_BINARY) + " -q -o - BEEP | sox -V1 -t wav - -t s16 sox.raw", dir.path());
    EXPECT_EQ(sox.status, 0) << sox.err;
    EXPECT_EQ(read_s16(dir.path() / "sox.raw").size(), 100u);

    // Standard output part-way into a file: the header is mended where the
    // WAV starts.
    const Outcome redirected =
        run_shell(std::string("{ printf lead; ") + KLOR_BINARY + " -q -o - BEEP; } > lead.wav", dir.path());
    EXPECT_EQ(redirected.status, 0);
    Bytes lead{'l', 'e', 'a', 'd'};
    lead.insert(lead.end(), file.begin(), file.end());
    EXPECT_EQ(read_bytes(dir.path() / "lead.wav"), lead);
}

}  // namespace
}  // namespace klor::test
