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

    // The driver's short name ("alsa", "pulse", ...).
    const std::string& driver_name() const { return driver_name_; }

    // Opens the device once for the whole sound: reopening it would leave a
    // gap that can be heard.
    void start(Format format) override;
    void play(std::span<const std::int16_t> samples) override;
    void finish() override;

private:
    void close();

    int driver_id_ = -1;
    std::string driver_name_;
    ao_device* device_ = nullptr;
    int saved_stderr_ = -1;
};

}  // namespace klor
