// The demo folder as shipped: every sound plays, and the data file lists
// them in the format klordeck reads.
#include <gtest/gtest.h>

#include "klor/support.h"
#include "support/crlf_lines.h"

namespace klor::test {
namespace {
namespace fs = std::filesystem;

// The extension must be .VOC in capitals, so a file ending in .voc would not count. The order is
// whatever the folder listing gives, so callers may rely only on the set and its size.
std::vector<fs::path> demo_sounds() {
    std::vector<fs::path> sounds;
    for (const auto& entry : fs::directory_iterator(kExamples))
        if (entry.path().extension() == ".VOC") sounds.push_back(entry.path());
    return sounds;
}

TEST(Examples, EverySoundPlaysAndItsWavLastsAsLongAsTheSound) {
    const auto sounds = demo_sounds();
    ASSERT_GE(sounds.size(), 3u);
    for (const auto& sound : sounds) {
        ScratchFolder dir;
        // klor runs on a copy, so that out.wav lands in the scratch folder and not among the
        // demos.
        fs::copy_file(sound, dir.path() / sound.filename());
        const std::string name = sound.stem().string();
        const Outcome wav = run_klor(dir.path(), {"-q", "-o", "out.wav", name});
        ASSERT_EQ(wav.status, 0) << name << ": " << wav.err;
        std::uint64_t frames = 0;
        // This sum matches the WAV only while a demo keeps to one rate, since klor resamples later
        // blocks to the rate of the first.
        for (const auto& chunk : decode_all(read_bytes(sound))) frames += chunk.frames();
        const auto info = sox_info(dir.path() / "out.wav");
        EXPECT_EQ(info.frames, frames) << name;
        EXPECT_GT(info.frames, info.rate / 4) << name << " is too short to hear";
        EXPECT_LE(info.frames, 3u * info.rate) << name << " is too long for a demo";
        EXPECT_EQ(run_klor(dir.path(), {"-q", "-d", "null", name}).status, 0) << name;
    }
}

TEST(Examples, DataFileListsTheSoundsWithDescriptions) {
    const std::string text = read_file(kExamples / "KLORDECK.DAT");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\x1A'), std::string::npos) << "no end-of-file byte";
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::vector<std::string> lines = klordeck::testing_support::lines_of(text);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << "bare LF in: " << line;
        // Two blanks in a row end the name, a single one does not: "BEEP  A tone" gives blanks = 4
        // and the base "BEEP".
        const std::size_t blanks = line.find("  ");
        ASSERT_NE(blanks, std::string::npos) << "no description in: " << line;
        const std::string base = line.substr(0, blanks);
        EXPECT_LE(base.size(), 8u) << line;
        EXPECT_TRUE(fs::is_regular_file(kExamples / (base + ".VOC"))) << line;
        EXPECT_GT(line.size(), blanks + 2) << line;
    }
    // Each line names an existing sound, so equal counts mean that none is left out, provided no
    // line is repeated.
    EXPECT_EQ(lines.size(), demo_sounds().size());
}

}  // namespace
}  // namespace klor::test
