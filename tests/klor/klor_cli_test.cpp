// The klor program as klordeck and users run it: how it finds the file,
// what it prints, its exit statuses, and its outputs.
#include <gtest/gtest.h>

#include "klor/support.h"

namespace klor::test {
namespace {

const Bytes kBeep = Voc().sound(156, 0, Bytes(100, 140)).end().bytes();

struct Lookup {
    const char* name;
    std::vector<const char*> files;
    const char* argument;
    const char* played;  // nullptr: not found
};
class NameLookup : public testing::TestWithParam<Lookup> {};

TEST_P(NameLookup, FindsTheFileAsTheDosPlayerDid) {
    TempDir dir;
    for (const char* f : GetParam().files) dir.write(f, kBeep);
    const Outcome run = run_klor(dir.path(), {"-o", "out.wav", GetParam().argument, "/O"});
    if (GetParam().played) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string("Writing ") + GetParam().played + " to out.wav\n");
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("klor: ") + GetParam().argument + ": no such sound file (looked for " +
                               GetParam().argument + ".VOC)\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NameLookup,
                         testing::Values(Lookup{"BaseNameInAnyCase", {"Beep.voc"}, "BEEP", "Beep.voc"},
                                         Lookup{"LowerCaseName", {"BEEP.VOC"}, "beep", "BEEP.VOC"},
                                         Lookup{"ExtensionInAnotherCase", {"beep.voc"}, "BEEP.VOC", "beep.voc"},
                                         Lookup{"PathWithoutExtension", {"sub/Tone.VOC"}, "sub/tone", "sub/Tone.VOC"},
                                         Lookup{"PathToAnyFile", {"sub/tone.snd"}, "sub/tone.snd", "sub/tone.snd"},
                                         Lookup{"VocBeatsTheBareName", {"BEEP", "BEEP.VOC"}, "BEEP", "BEEP.VOC"},
                                         Lookup{"OnlyWholeNames", {"BEEPS.VOC"}, "BEEP", nullptr},
                                         Lookup{"NoFile", {}, "NOPE", nullptr}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Klor, PlaysThroughTheNullDriverAndSaysSo) {
    TempDir dir;
    dir.write("BEEP.VOC", kBeep);
    const Outcome run = run_klor(dir.path(), {"-d", "null", "BEEP", "/o"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Playing BEEP.VOC\n");
}

TEST(Klor, QuietPrintsNothingOnSuccess) {
    TempDir dir;
    dir.write("BEEP.VOC", kBeep);
    const Outcome run = run_klor(dir.path(), {"-q", "-dnull", "BEEP"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");
}

TEST(Klor, NoSoundDeviceGivesOneLineAndStatusFour) {
    TempDir dir;
    dir.write("BEEP.VOC", kBeep);
    dir.write("empty.conf", {});
    // An ALSA without any configuration has no device, and says so at length.
    // Its libao plugin leaks on the way out, which is none of ours to report.
    const Outcome run =
        run_klor(dir.path(), {"-d", "alsa", "BEEP", "/O"}, "ALSA_CONFIG_PATH=empty.conf ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("klor: no sound device available (", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(Klor, OutputErrorsGiveStatusFour) {
    TempDir dir;
    dir.write("BEEP.VOC", kBeep);
    struct Case {
        std::initializer_list<std::string> args;
        const char* message;
    };
    for (const auto& c :
         {Case{{"-o", "no/such/folder/out.wav", "BEEP"}, "klor: cannot create no/such/folder/out.wav\n"},
          Case{{"-d", "nosuch", "BEEP"}, "klor: no such sound driver: nosuch\n"},
          Case{{"-d", "wav", "BEEP"}, "klor: the wav driver only writes files; use -o FILE.wav\n"}}) {
        const Outcome run = run_klor(dir.path(), c.args);
        EXPECT_EQ(run.status, 4) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
}

TEST(Klor, BadCommandLinesGiveStatusOne) {
    TempDir dir;
    for (const auto& args :
         {std::initializer_list<std::string>{}, {"/O"}, {"-x", "BEEP"}, {"BEEP", "-o"}, {"A", "B"}}) {
        const Outcome run = run_klor(dir.path(), args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("Try 'klor --help'"), std::string::npos) << run.err;
    }
}

TEST(Klor, HelpAndVersion) {
    TempDir dir;
    const Outcome help = run_klor(dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: klor ", 0), 0u);
    const Outcome version = run_klor(dir.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("klor (KLORDECK) ", 0), 0u);
}

TEST(Klor, WavLastsAsLongAsTheSoundWithItsRepeats) {
    TempDir dir;
    dir.write("LOOP.VOC", Voc().repeat(2).sound(156, 0, Bytes(100, 140)).repeat_end().silence(50, 156).end().bytes());
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "loop"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto info = sox_info(dir.path() / "out.wav");
    EXPECT_EQ(info.rate, 10000u);
    EXPECT_EQ(info.frames, 350u);
}

}  // namespace
}  // namespace klor::test
