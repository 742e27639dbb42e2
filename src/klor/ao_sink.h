// Plays the sound through libao: the system's default driver, or one named.
#pragma once

#include <string>

#include "klor/sound_sink.h"

struct ao_device;

namespace klor {

// The machine has no sound device that the driver could open.
class NoDeviceError : public OutputError {
public:
    using OutputError::OutputError;
};

class AoSink : public SoundSink {
public:
    // An empty name picks the system's default driver. Throws OutputError
    // for a driver that does not exist or only writes files, NoDeviceError
    // when there is no driver to play through.
    explicit AoSink(const std::string& driver);
    ~AoSink() override;
    AoSink(const AoSink&) = delete;
    AoSink& operator=(const AoSink&) = delete;

    // Opens the device at the first piece, and again whenever the rate or the
    // channels change.
    void play(const Chunk& chunk) override;
    void finish() override;

private:
    void open(Format format);
    void close();

    int driver_id_ = -1;
    std::string driver_name_;
    ao_device* device_ = nullptr;
    Format format_;
    int saved_stderr_ = -1;
};

}  // namespace klor
