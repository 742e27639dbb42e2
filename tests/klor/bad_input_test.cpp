// Damaged and foreign files, played by the real binary: each gives one line
// naming the file and what is wrong, and exit status 3; none crashes or hangs.
#include <gtest/gtest.h>

#include "klor/support.h"

namespace klor::test {
namespace {

Bytes with(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}
Bytes cut(Bytes bytes, std::size_t drop) {
    bytes.resize(bytes.size() - drop);
    return bytes;
}

const Bytes kGood = Voc().sound(156, 0, {129, 130}).end().bytes();

struct BadFile {
    const char* name;
    Bytes file;
    const char* message;
};
class BadVoc : public testing::TestWithParam<BadFile> {};

TEST_P(BadVoc, GivesOneLineAndStatusThree) {
    TempDir dir;
    dir.write("BAD.VOC", GetParam().file);
    const Outcome run = run_klor(dir.path(), {"-o", "out.wav", "BAD", "/O"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err.rfind("klor: BAD.VOC: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadVoc,
    testing::Values(BadFile{"Empty", {}, "not a VOC file"},
                    BadFile{"Text", {'R', 'I', 'F', 'F', 'x', 'x', 'x', 'x', 'W', 'A', 'V', 'E'}, "not a VOC file"},
                    BadFile{"ShortHeader", cut(kGood, kGood.size() - 25), "not a VOC file"},
                    BadFile{"WrongCheckWord", with(kGood, 24, 0), "check word"},
                    BadFile{"HeaderSizePastTheEnd", with(kGood, 21, 0x10), "header size"},
                    BadFile{"BlockHeaderCutShort", cut(Voc().block(1, {}).bytes(), 2), "cut short"},
                    BadFile{"LengthPastTheEnd", cut(kGood, 2), "runs past the end of the file"},
                    BadFile{"HugeLength", with(Voc().block(1, {156, 0}).bytes(), 29, 0xFF),
                            "runs past the end of the file"},
                    BadFile{"SoundBlockWithoutCodec", Voc().block(1, {156}).bytes(), "too short"},
                    BadFile{"SilenceWithoutRate", Voc().block(3, {1, 0}).bytes(), "too short"},
                    BadFile{"UnknownCodec", Voc().sound(156, 5, {1, 2}).bytes(), "unknown codec 5"},
                    BadFile{"UnknownNewCodec", Voc().new_sound(8000, 8, 1, 0x101, {1}).bytes(), "unknown codec 257"},
                    BadFile{"NoChannels", Voc().new_sound(8000, 8, 0, 0, {1}).bytes(), "channel count 0"},
                    BadFile{"NoRate", Voc().new_sound(0, 8, 1, 0, {1}).bytes(), "sample rate 0"},
                    BadFile{"ContinuationOfNothing", Voc().more({1, 2}).bytes(), "continues no sound"},
                    BadFile{"RepeatInsideRepeat", Voc().repeat(1).repeat(1).sound(156, 0, {1}).repeat_end().bytes(),
                            "repeat inside a repeat"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BadVoc, SoundBeforeTheDamageIsKept) {
    TempDir dir;
    dir.write("BAD.VOC", cut(Voc().sound(156, 0, Bytes(1000, 130)).sound(156, 0, {1, 2, 3}).bytes(), 1));
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "BAD"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(sox_info(dir.path() / "out.wav").frames, 1000u);
}

}  // namespace
}  // namespace klor::test
