// The sound that comes out: klor plays through its default driver (no -d)
// into a private PulseAudio server, whose null sink is recorded. The
// recording must hold the sound: as long as the decoded file, and alike in
// shape, channel by channel, to the file's own decoding resampled by sox.
#include <gtest/gtest.h>

#include <signal.h>
#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <thread>

#include "klor/sound_server.h"

namespace klor::test {
namespace {
namespace fs = std::filesystem;

constexpr unsigned kRate = SoundServer::kRate;
constexpr unsigned kChannels = SoundServer::kChannels;

std::vector<double> channel_of(const Samples& interleaved, unsigned channel) {
    std::vector<double> out;
    for (std::size_t i = channel; i < interleaved.size(); i += kChannels) out.push_back(interleaved[i]);
    return out;
}

// The first and one past the last sample louder than a tenth of `peak`.
std::pair<std::size_t, std::size_t> sounding(const std::vector<double>& x, double peak) {
    const auto loud = [&](double v) { return std::abs(v) > peak / 10; };
    const auto first = std::find_if(x.begin(), x.end(), loud);
    const auto last = std::find_if(x.rbegin(), x.rend(), loud);
    if (first == x.end()) return {0, 0};
    return {static_cast<std::size_t>(first - x.begin()), static_cast<std::size_t>(x.rend() - last)};
}

// The file as klor decodes it, brought by sox to the sink's rate and channels.
Samples reference_of(const fs::path& voc, const fs::path& folder) {
    fs::copy_file(voc, folder / "REF.VOC", fs::copy_options::overwrite_existing);
    const Outcome decoded = run_klor(folder, {"-q", "-o", "ref.wav", "REF"});
    if (decoded.status != 0) throw std::runtime_error("klor could not decode the reference: " + decoded.err);
    const Outcome resampled = run_shell(
        "sox -V1 ref.wav -r " + std::to_string(kRate) + " -c " + std::to_string(kChannels) + " -t s16 -L ref.raw",
        folder);
    if (resampled.status != 0) throw std::runtime_error("sox could not resample the reference: " + resampled.err);
    return read_s16(folder / "ref.raw");
}

// Each channel of the recording holds the reference's: the same length of
// sound, at about the same level, and the same waveform at the best lag.
void expect_recording_holds(const Samples& recording, const Samples& reference, const std::string& what) {
    for (unsigned c = 0; c < kChannels; ++c) {
        const auto rec = channel_of(recording, c), ref = channel_of(reference, c);
        const double peak =
            *std::max_element(ref.begin(), ref.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        const auto [ref_start, ref_end] = sounding(ref, std::abs(peak));
        const auto [rec_start, rec_end] = sounding(rec, std::abs(peak));
        ASSERT_GT(ref_end, ref_start) << what;
        ASSERT_GT(rec_end, rec_start) << what << ": the recording is silent in channel " << c;
        EXPECT_NEAR(static_cast<double>(rec_end - rec_start), static_cast<double>(ref_end - ref_start), kRate * 0.02)
            << what << ": the sound in channel " << c << " lasts another length";

        // The lag within a few milliseconds of where the sound starts.
        double best = -1, level = 0;
        const std::ptrdiff_t estimate = static_cast<std::ptrdiff_t>(rec_start) - static_cast<std::ptrdiff_t>(ref_start);
        for (std::ptrdiff_t lag = estimate - 200; lag <= estimate + 200; ++lag) {
            double dot = 0, rec_energy = 0, ref_energy = 0;
            for (std::size_t i = ref_start; i < ref_end; ++i) {
                const std::ptrdiff_t j = static_cast<std::ptrdiff_t>(i) + lag;
                const double r = j >= 0 && static_cast<std::size_t>(j) < rec.size() ? rec[j] : 0;
                dot += r * ref[i];
                rec_energy += r * r;
                ref_energy += ref[i] * ref[i];
            }
            const double correlation = dot / std::sqrt(rec_energy * ref_energy + 1);
            if (correlation > best) {
                best = correlation;
                level = std::sqrt(rec_energy / ref_energy);
            }
        }
        EXPECT_GT(best, 0.95) << what << ": channel " << c << " does not hold the sound";
        EXPECT_NEAR(level, 1.0, 0.3) << what << ": channel " << c << " plays at another level";
    }
}

class SoundServerTest : public testing::Test {
protected:
    // Runs `command` in the work folder as a user would, recording what the
    // sink got.
    Outcome play_recorded(const std::string& command) {
        server_.start_recording();
        const Outcome run = server_.run(command, work_.path());
        server_.stop_recording();
        return run;
    }
    // The command line of klor with these arguments.
    static std::string klor(const std::string& args) { return std::string(KLOR_BINARY) + " " + args; }

    SoundServer server_;
    ScratchFolder work_;
};

TEST_F(SoundServerTest, DemoSoundsComeOutOfTheDefaultDriver) {
    for (const char* name : {"BEEP", "CHORD"}) {
        fs::copy_file(kExamples / (std::string(name) + ".VOC"), work_.path() / (std::string(name) + ".VOC"));
        const Outcome run = play_recorded(klor(std::string(name) + " /O"));
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, std::string("Playing ") + name + ".VOC\n");
        expect_recording_holds(server_.recording(),
                               reference_of(kExamples / (std::string(name) + ".VOC"), work_.path()), name);
    }
}

// Pauses at another rate and a later sound at another rate: one stream for
// the whole file, and no gap where the format changes.
TEST_F(SoundServerTest, TheDeviceIsOpenedOncePerFile) {
    const auto tone = [](unsigned rate, double seconds) {
        return pcm16(sine(660, rate, static_cast<std::size_t>(rate * seconds), 9000));
    };
    const fs::path file = work_.write("MIXED.VOC", Voc()
                                                       .new_sound(11025, 16, 1, 4, tone(11025, 0.2))
                                                       .silence(800, k8000Hz)  // 0.1 s
                                                       .new_sound(22050, 16, 1, 4, tone(22050, 0.2))
                                                       .silence(400, k8000Hz)
                                                       .new_sound(11025, 16, 1, 4, tone(11025, 0.1))
                                                       .end()
                                                       .bytes());
    server_.start_counting_streams();
    const Outcome run = play_recorded(klor("MIXED /O"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(server_.streams_opened(), 1);
    expect_recording_holds(server_.recording(), reference_of(file, work_.path()), "MIXED");
}

// Three seconds of CD-quality stereo, as a VOC file for klor and a WAV file
// for paplay, both from the same samples.
void make_cd_tone(const fs::path& folder, double seconds) {
    const std::string raw = "-r 44100 -c 2 -b 16 -e signed -t raw";
    const Outcome made =
        run_shell("sox -n " + raw + " tone.raw synth " + std::to_string(seconds) + " sine 440 vol 0.5 && sox " + raw +
                      " tone.raw TONE.VOC && sox " + raw + " tone.raw tone.wav",
                  folder);
    if (made.status != 0) throw std::runtime_error("sox could not make the tone: " + made.err);
}

// The CPU time, in milliseconds, that a command takes (bash's `times`
// reports its children to the millisecond).
double cpu_ms(const SoundServer& server, const std::string& command, const fs::path& folder) {
    const Outcome run = server.run("bash -c '" + command + " >/dev/null 2>&1; times'", folder);
    std::istringstream lines(run.out);
    std::string own, children;
    std::getline(lines, own);
    std::getline(lines, children);
    double total = 0;
    for (const std::regex seconds("([0-9]+)m([0-9.]+)s");
         const auto& match : std::vector<std::smatch>(std::sregex_iterator(children.begin(), children.end(), seconds),
                                                      std::sregex_iterator()))
        total += std::stod(match[1]) * 60000 + std::stod(match[2]) * 1000;
    return total;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A file player needs few wake-ups: playing costs at most twice the CPU of
// paplay on the same sound, run in turn with it, pair by pair; through the
// default driver (here libao's ALSA, whose PulseAudio plugin reaches the
// server) and through the pulse driver.
TEST_F(SoundServerTest, PlayingCostsAtMostTwiceWhatPaplayCosts) {
    if (KLOR_SANITIZED) GTEST_SKIP() << "CPU time is measured on the plain build";
    make_cd_tone(work_.path(), 3);
    for (const char* driver : {"", "-d pulse "}) {
        std::vector<double> ours, paplay;
        for (int pair = 0; pair < 3; ++pair) {
            ours.push_back(cpu_ms(server_, klor(std::string("-q ") + driver + "TONE"), work_.path()));
            paplay.push_back(cpu_ms(server_, "paplay tone.wav", work_.path()));
        }
        EXPECT_GT(median(paplay), 0);
        EXPECT_LE(median(ours), 2 * median(paplay))
            << driver << "klor " << median(ours) << " ms, paplay " << median(paplay) << " ms";
    }
}

TEST_F(SoundServerTest, ThePulseDriverPlaysTheSound) {
    fs::copy_file(kExamples / "CHORD.VOC", work_.path() / "CHORD.VOC");
    const Outcome run = play_recorded(klor("-d pulse CHORD"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Playing CHORD.VOC\n");
    expect_recording_holds(server_.recording(), reference_of(kExamples / "CHORD.VOC", work_.path()), "CHORD");
}

// The sound starts at once and Ctrl-C silences it at once: what is heard
// lasts as long as klor ran, less at most 50 ms before the sound starts and
// plus at most 100 ms before it stops.
TEST_F(SoundServerTest, CtrlCStopsTheSoundAtOnce) {
    make_cd_tone(work_.path(), 3);
    server_.start_recording();
    const auto launched = std::chrono::steady_clock::now();
    Background player(server_.environment() + " " + klor("-q '" + (work_.path() / "TONE.VOC").string() + "'"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const auto interrupted = std::chrono::steady_clock::now();
    player.stop(SIGINT);
    server_.stop_recording();
    const double ran_ms = std::chrono::duration<double, std::milli>(interrupted - launched).count();
    const auto left = channel_of(server_.recording(), 0);
    const auto [start, end] = sounding(left, 16000);
    const double heard_ms = 1000.0 * static_cast<double>(end - start) / kRate;
    EXPECT_GE(heard_ms, ran_ms - 50) << "heard " << heard_ms << " ms of " << ran_ms;
    EXPECT_LE(heard_ms, ran_ms + 100) << "heard " << heard_ms << " ms of " << ran_ms;
}

// `make demo` as a new user runs it: klordeck picks a sound, and it is heard.
TEST_F(SoundServerTest, TheDemoMakesASound) {
    const Outcome demo = play_recorded("sh " + std::string(KLOR_DEMO_SCRIPT) + " " + KLORDECK_BUILD);
    ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
    std::smatch played;
    const std::string out = demo.out;
    ASSERT_TRUE(std::regex_search(out, played, std::regex("Playing ([A-Z]+)\\.VOC"))) << out;
    expect_recording_holds(server_.recording(), reference_of(kExamples / (played[1].str() + ".VOC"), work_.path()),
                           "the demo's " + played[1].str());
}

}  // namespace
}  // namespace klor::test
