// The klor program as klordeck and users run it: how it finds the file,
// what it prints, its exit statuses, and its outputs.
#include <gtest/gtest.h>

#include "klor/support.h"
#include "support/param_name.h"

namespace klor::test {
namespace {

// One hundred 8-bit samples at 10000 Hz last 10 ms: enough to decode, and quick to play.
const Bytes kBeep = Voc().sound(k10000Hz, 0, Bytes(100, 140)).end().bytes();

// The files are created in an empty folder, the argument is what the user types, and played is the
// name klor must report, in its spelling on disk.
struct Lookup {
    const char* name;
    std::vector<const char*> files;
    const char* argument;
    const char* played;  // nullptr: not found
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failures;
// without it, the struct would be dumped as raw bytes.
void PrintTo(const Lookup& c, std::ostream* out) { *out << c.name; }
class NameLookup : public testing::TestWithParam<Lookup> {};

TEST_P(NameLookup, FindsTheFileAsTheDosPlayerDid) {
    ScratchFolder dir;
    for (const char* f : GetParam().files) dir.write(f, kBeep);
    const Outcome run = run_klor(dir.path(), {"-o", "out.wav", GetParam().argument});
    if (GetParam().played) {
        EXPECT_EQ(run.status, 0) << run.err;
        // The message gives the path as found, not as typed, so it also tells which file was
        // picked: sub/tone is reported as sub/Tone.VOC.
        EXPECT_EQ(run.out, std::string("Writing ") + GetParam().played + " to out.wav\n");
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, std::string("klor: ") + GetParam().argument + ": no such sound file (looked for " +
                               GetParam().argument + ".VOC)\n");
    }
}

// Where BEEP and BEEP.VOC both exist, the one with the extension wins. BEEPS.VOC must not serve
// for BEEP, since the whole name has to match and not just its start.
INSTANTIATE_TEST_SUITE_P(Names, NameLookup,
                         testing::Values(Lookup{"BaseNameInAnyCase", {"Beep.voc"}, "BEEP", "Beep.voc"},
                                         Lookup{"LowerCaseName", {"BEEP.VOC"}, "beep", "BEEP.VOC"},
                                         Lookup{"ExtensionInAnotherCase", {"beep.voc"}, "BEEP.VOC", "beep.voc"},
                                         Lookup{"PathWithoutExtension", {"sub/Tone.VOC"}, "sub/tone", "sub/Tone.VOC"},
                                         Lookup{"PathToAnyFile", {"sub/tone.snd"}, "sub/tone.snd", "sub/tone.snd"},
                                         Lookup{"VocBeatsTheBareName", {"BEEP", "BEEP.VOC"}, "BEEP", "BEEP.VOC"},
                                         Lookup{"OnlyWholeNames", {"BEEPS.VOC"}, "BEEP", nullptr},
                                         Lookup{"NoFile", {}, "NOPE", nullptr}),
                         klordeck::testing_support::CaseName{});

TEST(Klor, PlaysThroughTheNullDriverAndSaysSo) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    // The null driver discards the samples, so this run needs no sound device.
    const Outcome run = run_klor(dir.path(), {"-d", "null", "BEEP"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Playing BEEP.VOC\n");
}

TEST(Klor, QuietPrintsNothingOnSuccess) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    const Outcome run = run_klor(dir.path(), {"-q", "-dnull", "BEEP"});
    EXPECT_EQ(run.status, 0);
    // Joining the two streams lets one check cover both.
    EXPECT_EQ(run.out + run.err, "");
}

TEST(Klor, NoSoundDeviceGivesOneLineAndStatusFour) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    dir.write("empty.conf", {});
    // An ALSA without any configuration has no device, and says so at length.
    // Its libao plugin leaks on the way out, which is none of ours to report.
    const Outcome run =
        run_klor(dir.path(), {"-d", "alsa", "BEEP"}, "ALSA_CONFIG_PATH=empty.conf ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 can match only at the very start, so this is a prefix test; the reason
    // inside the parentheses may vary.
    EXPECT_EQ(run.err.rfind("klor: no sound device available (", 0), 0u) << run.err;
    // The first newline must also be the last character, so the message is a single line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(Klor, OutputErrorsGiveStatusFour) {
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    struct Case {
        std::initializer_list<std::string> args;
        const char* message;
    };
    // BEEP exists for each of these runs, so the name lookup cannot be what fails. The cases are a
    // file that cannot be created, a driver that does not exist, and a driver that needs a file to
    // write to.
    for (const auto& c : {Case{{"-o", "no/such/folder/out.wav", "BEEP"},
                               "klor: cannot create no/such/folder/out.wav: No such file or directory\n"},
                          Case{{"-d", "nosuch", "BEEP"}, "klor: no such sound driver: nosuch\n"},
                          Case{{"-d", "wav", "BEEP"}, "klor: the wav driver only writes files; use -o FILE.wav\n"}}) {
        const Outcome run = run_klor(dir.path(), c.args);
        EXPECT_EQ(run.status, 4) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
}

// Options as getopt_long takes them: grouped, with attached values, long
// names cut short, anywhere on the line, and "--" ending them.
TEST(Klor, OptionsAsGetoptTakesThem) {
    struct Case {
        std::initializer_list<std::string> args;
        const char* out;
        bool wrote;
    };
    // In "-qo", q takes no value and o takes the next argument; in "-qdnull", the rest of the word
    // after d is its value. "--out" and "--qu" are unambiguous beginnings of --output and of the
    // quiet option.
    for (const auto& c : {
             Case{{"-qo", "out.wav", "BEEP"}, "", true},
             Case{{"-oout.wav", "BEEP"}, "Writing BEEP.VOC to out.wav\n", true},
             Case{{"--output=out.wav", "BEEP"}, "Writing BEEP.VOC to out.wav\n", true},
             Case{{"--out", "out.wav", "--qu", "BEEP"}, "", true},
             Case{{"BEEP", "-qdnull"}, "", false},
             Case{{"--driver=null", "--", "BEEP"}, "Playing BEEP.VOC\n", false},
         }) {
        // Each case gets a fresh folder, or an out.wav left by an earlier case would be taken for
        // this one's.
        ScratchFolder dir;
        dir.write("BEEP.VOC", kBeep);
        const Outcome run = run_klor(dir.path(), c.args);
        const std::string line = *(c.args.begin());
        EXPECT_EQ(run.status, 0) << line << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << line;
        // This is checked both ways: the cases that use the null driver must leave no file behind.
        EXPECT_EQ(std::filesystem::exists(dir.path() / "out.wav"), c.wrote) << line;
    }
}

TEST(Klor, BadCommandLinesGiveStatusOne) {
    // The folder stays empty, so status 1 instead of 2 shows that the command line is refused
    // before any file is looked for.
    ScratchFolder dir;
    struct Case {
        std::initializer_list<std::string> args;
        const char* message;
    };
    // "/O" alone does not count as a sound name. An unknown option byte is shown escaped, and a
    // shortened long option is reported by its full name, so "--out" gives '--output'.
    for (const auto& c : {
             Case{{}, "missing sound name"},
             Case{{"/O"}, "missing sound name"},
             Case{{"-x", "BEEP"}, "invalid option -- 'x'"},
             Case{{"-q\x1B", "BEEP"}, "invalid option -- '\\x1B'"},
             Case{{"BEEP", "-o"}, "option requires an argument -- 'o'"},
             Case{{"BEEP", "--out"}, "option '--output' requires an argument"},
             Case{{"--help=1"}, "option '--help' doesn't allow an argument"},
             Case{{"--nope", "BEEP"}, "unrecognized option '--nope'"},
             Case{{"A", "B"}, "too many sound names"},
         }) {
        const Outcome run = run_klor(dir.path(), c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, std::string("klor: ") + c.message + "\nTry 'klor --help' for more information.\n");
    }
}

TEST(Klor, HelpAndVersion) {
    ScratchFolder dir;
    const Outcome help = run_klor(dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: klor ", 0), 0u);
    for (const char* other : {"-h", "--he"}) {
        const Outcome short_help = run_klor(dir.path(), {other});
        EXPECT_EQ(short_help.status, 0);
        EXPECT_EQ(short_help.out, help.out);
    }
    const Outcome version = run_klor(dir.path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    // Only the beginning is compared, so that a new version number does not break the test.
    EXPECT_EQ(version.out.rfind("klor (KLORDECK) ", 0), 0u);
}

// klordeck runs "KLOR NAME /O" with NAME from its data file: a name there
// must never turn into an option that writes a file or picks a driver.
TEST(Klor, TheDosCallTakesNoOptions) {
    struct Case {
        std::initializer_list<std::string> args;
        const char* looked_for;
    };
    // "/O" works in either case and in any position, even before the name. Without it, "-oLX"
    // would mean the option -o with the value LX, and "-h" would print the help.
    for (const auto& c : {Case{{"-oLX", "/O"}, "-oLX"}, Case{{"/o", "-q"}, "-q"}, Case{{"-h", "/O"}, "-h"},
                          Case{{"--help", "/O"}, "--help"}, Case{{"-dnull", "/O"}, "-dnull"}}) {
        ScratchFolder dir;
        const Outcome run = run_klor(dir.path(), c.args);
        // Status 2, not 0 or 1, proves that the argument was taken as a sound name and looked up.
        EXPECT_EQ(run.status, 2) << c.looked_for;
        EXPECT_EQ(run.out, "") << c.looked_for;
        EXPECT_EQ(run.err, std::string("klor: ") + c.looked_for + ": no such sound file (looked for " + c.looked_for +
                               ".VOC)\n");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.looked_for << " wrote a file";
    }
    ScratchFolder dir;
    dir.write("BEEP.VOC", kBeep);
    // Here "-oL" and BEEP both count as names, so the call fails like "A" "B" does. BEEP.VOC
    // exists on purpose: if "-oL" were taken as an option, the run could succeed and write the
    // file L.
    const Outcome split = run_klor(dir.path(), {"-oL", "BEEP", "/O"});
    EXPECT_EQ(split.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "L"));
    dir.write("-OLX.VOC", kBeep);
    // Without "/O", a name that begins with a dash needs "--" in front of it. The lookup still
    // ignores case, so "-oLX" finds -OLX.VOC.
    const Outcome run = run_klor(dir.path(), {"-o", "out.wav", "--", "-oLX"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Writing -OLX.VOC to out.wav\n");
}

// A name that holds an escape sequence would retitle or reprogram the
// user's terminal if it were printed as it is.
TEST(Klor, NamesAreShownWithControlBytesEscaped) {
    ScratchFolder dir;
    // ESC ] 2 ; text BEL is the sequence that sets a terminal's title. Both control bytes must
    // come out as a backslash, an x and two capital hex digits, in each of the two places where
    // the message shows the name.
    const Outcome missing = run_klor(dir.path(), {std::string("\x1B]2;pwned\x07"), "/O"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "klor: \\x1B]2;pwned\\x07: no such sound file (looked for \\x1B]2;pwned\\x07.VOC)\n");
    dir.write("A\tB\x7F.VOC", kBeep);
    // Escaping is for display only: the lookup has to use the raw bytes, or the file would not be
    // found. Tab and DEL are escaped too, as \x09 and \x7F.
    const Outcome played = run_klor(dir.path(), {"-d", "null", "a\tb\x7F"});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out, "Playing A\\x09B\\x7F.VOC\n");
    // The sound exists, so the run gets as far as the output, and the path and the driver name
    // that the user gave are echoed in the errors. Those must be escaped as well.
    const Outcome wav = run_klor(dir.path(), {"-o", "no/\x1B[2J/x.wav", "A\tB\x7F"});
    EXPECT_EQ(wav.status, 4);
    EXPECT_EQ(wav.err, "klor: cannot create no/\\x1B[2J/x.wav: No such file or directory\n");
    const Outcome driver = run_klor(dir.path(), {"-d", "\x1B[2J", "A\tB\x7F"});
    EXPECT_EQ(driver.status, 4);
    EXPECT_EQ(driver.err, "klor: no such sound driver: \\x1B[2J\n");
}

// A repeat count of FFFFh plays until the user stops it; a file written
// from it would never end, so the file holds the body once.
TEST(Klor, EndlessRepeatIsWrittenOnceToAFile) {
    ScratchFolder dir;
    // The blocks around the repeat show that decoding goes on after it. With the body taken once,
    // the frames are 10 + 100 + 50 + 20 = 180.
    dir.write("LOOP.VOC", Voc()
                              .sound(k10000Hz, 0, Bytes(10, 150))
                              .repeat(0xFFFF)
                              .sound(k10000Hz, 0, Bytes(100, 140))
                              .silence(50, k10000Hz)
                              .repeat_end()
                              .sound(k10000Hz, 0, Bytes(20, 130))
                              .end()
                              .bytes());
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "loop"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The warning appears in spite of -q, which silences only the normal messages, and the status
    // remains 0.
    EXPECT_EQ(run.err, "klor: LOOP.VOC: the sound repeats endlessly; its repeat is written once\n");
    EXPECT_EQ(sox_info(dir.path() / "out.wav").frames, 180u);
}

TEST(Klor, WavLastsAsLongAsTheSoundWithItsRepeats) {
    ScratchFolder dir;
    // A repeat count of 2 means two more plays after the first, so the body is heard three times:
    // 3 * 100 + 50 frames of silence = 350. The silence has the sound's own rate, so no resampling
    // changes the count.
    dir.write("LOOP.VOC",
              Voc().repeat(2).sound(k10000Hz, 0, Bytes(100, 140)).repeat_end().silence(50, k10000Hz).end().bytes());
    const Outcome run = run_klor(dir.path(), {"-q", "-o", "out.wav", "loop"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto info = sox_info(dir.path() / "out.wav");
    EXPECT_EQ(info.rate, 10000u);
    EXPECT_EQ(info.frames, 350u);
}

}  // namespace
}  // namespace klor::test
