// A private PulseAudio server for the tests: a null sink whose monitor can
// be recorded, in a scratch folder of its own (runtime folder and home), so
// that no system or user daemon is involved and nothing outside is touched.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "klor/support.h"

namespace klor::test {

// Waits until `done` holds, checking every 20 ms; false when the deadline
// passes first.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds deadline);

// A command running in the background, ended (and reaped) with the object.
class Background {
public:
    // Runs `command` through /bin/sh, which execs it.
    explicit Background(const std::string& command);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    bool running();
    // Sends the signal (SIGTERM unless told) and waits until the command has
    // ended.
    void stop(int signal_number = 15);

private:
    pid_t pid_ = -1;
};

class SoundServer {
public:
    static constexpr unsigned kRate = 44100;  // the null sink's, and so the recording's
    static constexpr unsigned kChannels = 2;

    // Starts the server and waits until it answers. Throws std::runtime_error.
    SoundServer();

    // Runs a shell command in `folder`, with the environment that points the
    // sound libraries at this server.
    Outcome run(const std::string& command, const std::filesystem::path& folder) const;
    // The `env` command line that sets that environment, to put in front of
    // a command.
    const std::string& environment() const { return env_; }

    // Records the sink's monitor (16-bit, kRate, kChannels) into a file of
    // the server's folder; returns once the recording stream is connected.
    void start_recording();
    // Lets another half second of the sink be recorded, so that the end of
    // what was played is in, then ends the recording.
    void stop_recording();
    // What the last recording holds.
    Samples recording() const { return read_s16(recording_); }

    // Counts the playback streams opened from now on.
    void start_counting_streams();
    int streams_opened() const;

private:
    std::string log() const;

    // Ended in the reverse order: the event watch and the recorder before
    // the server, and the server before its folder goes.
    ScratchFolder dir_;
    const std::filesystem::path recording_ = dir_.path() / "rec.raw";
    std::string env_;
    std::unique_ptr<Background> daemon_;
    std::unique_ptr<Background> recorder_;
    std::unique_ptr<Background> events_;
};

}  // namespace klor::test
