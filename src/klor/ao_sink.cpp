#include "klor/ao_sink.h"

#include <ao/ao.h>

#include <cerrno>
#include <cstdio>

#include "klor/shown.h"
#include "platform/quiet_stderr.h"

namespace klor {
namespace {

// libao's ALSA driver keeps a buffer of a few milliseconds, which a file
// player refills hundreds of times a second; through ALSA's PulseAudio
// plugin each refill is a round of wake-ups between threads. A second of
// buffer costs a tenth of that, and the sound still starts at once: the
// buffer fills as fast as the file decodes.
ao_option* options_for(const std::string& driver) {
    ao_option* options = nullptr;
    if (driver == "alsa") ao_append_option(&options, "buffer_time", "1000");  // milliseconds
    return options;
}

std::string open_failure(int error, const std::string& driver) {
    switch (error) {
        case AO_ENOTLIVE: return "the " + driver + " driver only writes files; use -o FILE.wav";
        case AO_ENODRIVER: return "no such sound driver: " + driver;
        default: return "no sound device available (the " + driver + " driver could not open one)";
    }
}

}  // namespace

AoSink::AoSink(const std::string& driver) : saved_stderr_(platform::silence_stderr()) {
    ao_initialize();
    driver_id_ = driver.empty() ? ao_default_driver_id() : ao_driver_id(driver.c_str());
    if (driver_id_ < 0) {
        const std::string message = driver.empty() ? "no sound device available (no usable libao driver)"
                                                   : "no such sound driver: " + shown(driver);
        ao_shutdown();
        platform::restore_stderr(saved_stderr_);
        if (driver.empty()) throw NoDeviceError(message);
        throw OutputError(message);
    }
    const ao_info* info = ao_driver_info(driver_id_);
    driver_name_ = info ? info->short_name : shown(driver);
    if (info && info->type != AO_TYPE_LIVE) {
        ao_shutdown();
        platform::restore_stderr(saved_stderr_);
        throw OutputError(open_failure(AO_ENOTLIVE, driver_name_));
    }
}

AoSink::~AoSink() {
    close();
    ao_shutdown();
    platform::restore_stderr(saved_stderr_);
}

void AoSink::start(Format format) {
    if (device_) throw OutputError("the sound device is already open");
    ao_sample_format f{};
    f.bits = 16;
    f.rate = static_cast<int>(format.rate);
    f.channels = static_cast<int>(format.channels);
    f.byte_format = AO_FMT_NATIVE;
    ao_option* options = options_for(driver_name_);
    device_ = ao_open_live(driver_id_, &f, options);
    const int error = errno;
    ao_free_options(options);
    if (!device_) {
        if (error == AO_ENOTLIVE || error == AO_ENODRIVER) throw OutputError(open_failure(error, driver_name_));
        throw NoDeviceError(open_failure(error, driver_name_));
    }
}

void AoSink::close() {
    if (device_) ao_close(device_);  // waits until the device has played it all
    device_ = nullptr;
}

void AoSink::play(std::span<const std::int16_t> samples) {
    if (!device_) throw OutputError("the sound device is not open");
    auto* bytes = reinterpret_cast<char*>(const_cast<std::int16_t*>(samples.data()));
    const auto size = static_cast<uint_32>(samples.size_bytes());
    if (!ao_play(device_, bytes, size)) throw OutputError("the " + driver_name_ + " driver stopped playing");
}

void AoSink::finish() { close(); }

}  // namespace klor
