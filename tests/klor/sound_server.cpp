/*
 * Runs a PulseAudio server and its client tools as child processes, and reads what they report
 * from files in a scratch folder. The constructor builds an env prefix that points to a private
 * runtime folder and home; later clients are started with it and so reach this server. Each start
 * waits for proof that the tool is live, because a sound played earlier would be missed. Recording
 * must therefore be started before the sound and stopped after it, and stream counting started
 * before the streams it is to count.
 */
#include "klor/sound_server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace klor::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kStartDeadline = 30s;  // a loaded machine starts a server slowly
// The server creates the sink under this name and the recorder asks for its ".monitor", so both
// must use the same one.
constexpr char kSink[] = "klor_test";

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

std::uintmax_t size_of(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // An error counts as size 0, since the file may not exist yet.
    return ec ? 0 : size;
}

}  // namespace

// The condition is tested before the clock, so it runs at least once; a slow one can overrun the
// deadline.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

Background::Background(const std::string& command) {
    // With exec the command takes over the shell's process, so pid_ is its own and signals reach
    // it directly.
    const std::string line = "exec " + command;
    char sh[] = "sh", dash_c[] = "-c";
    char* argv[] = {sh, dash_c, const_cast<char*>(line.c_str()), nullptr};
    if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start: " + command);
}

Background::~Background() { stop(); }

bool Background::running() {
    if (pid_ < 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    // The child has been reaped and its number may be reused, so it must not be signalled again.
    pid_ = -1;
    return false;
}

void Background::stop(int signal_number) {
    if (!running()) return;
    kill(pid_, signal_number);
    int status = 0;
    // This wait has no deadline: the signal must be one that the command ends on.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

SoundServer::SoundServer() {
    const fs::path runtime = dir_.path() / "run", home = dir_.path() / "home";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::create_directories(home / ".config" / "pulse");
    // A client that finds no server must not start one of its own.
    std::ofstream(home / ".config" / "pulse" / "client.conf") << "autospawn = no\n";
    env_ = "env -u DBUS_SESSION_BUS_ADDRESS -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u DISPLAY XDG_RUNTIME_DIR='" +
           runtime.string() + "' HOME='" + home.string() + "'";
    // Without rewinds the sink never mixes a new stream into what it has
    // already rendered, which the monitor would then miss the start of.
    // `timeout` ends the server even when a crashed test cannot.
    daemon_ = std::make_unique<Background>(
        env_ + " timeout 600 pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr" +
        " -L 'module-null-sink sink_name=" + kSink + " norewinds=1' -L 'module-native-protocol-unix auth-anonymous=1'" +
        " 2>'" + (dir_.path() / "pulseaudio.log").string() + "'");
    const bool up =
        wait_until([&] { return daemon_->running() && run("pactl info", dir_.path()).status == 0; }, kStartDeadline);
    // The log goes into the message now, because the throw destroys the scratch folder.
    if (!up) throw std::runtime_error("the sound server did not start:\n" + log());
}

std::string SoundServer::log() const { return read_file(dir_.path() / "pulseaudio.log"); }

// The prefix covers only the first command of a list; wrap several in bash -c.
Outcome SoundServer::run(const std::string& command, const fs::path& folder) const {
    return run_shell(env_ + " " + command, folder);
}

void SoundServer::start_recording() {
    recorder_ = std::make_unique<Background>(
        env_ + " parec -d " + kSink + ".monitor --raw --format=s16le --rate=" + std::to_string(kRate) +
        " --channels=" + std::to_string(kChannels) + " --latency-msec=20 >'" + recording_.string() + "'");
    // The server is private, so any source output listed is our recorder.
    const bool connected =
        wait_until([&] { return !run("pactl list short source-outputs", dir_.path()).out.empty(); }, kStartDeadline);
    if (!connected) throw std::runtime_error("the recording did not start:\n" + log());
}

void SoundServer::stop_recording() {
    // 44100 frames * 2 channels * 2 bytes / 2 = 88200 bytes. Waiting for bytes instead of time
    // allows for a recorder that lags.
    const std::uintmax_t half_second = kRate * kChannels * 2 / 2;
    const std::uintmax_t wanted = size_of(recording_) + half_second;
    if (!wait_until([&] { return size_of(recording_) >= wanted; }, kStartDeadline))
        throw std::runtime_error("the recording stopped growing:\n" + log());
    recorder_.reset();
}

void SoundServer::start_counting_streams() {
    const fs::path events = dir_.path() / "events";
    // Without line buffering, events would sit in pactl's buffer instead of reaching the file.
    events_ = std::make_unique<Background>(env_ + " stdbuf -oL pactl subscribe >'" + events.string() + "' 2>/dev/null");
    // Every client that connects is an event: one shows the subscription is live.
    const bool live = wait_until(
        [&] {
            // Connects anew at each check, as a client that came before the subscription leaves no
            // event.
            run("pactl info", dir_.path());
            return read_file(events).find("on client") != std::string::npos;
        },
        kStartDeadline);
    if (!live) throw std::runtime_error("the event subscription did not start:\n" + log());
}

int SoundServer::streams_opened() const {
    return static_cast<int>(count_of(read_file(dir_.path() / "events"), "Event 'new' on sink-input"));
}

}  // namespace klor::test
