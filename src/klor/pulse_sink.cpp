#include "klor/pulse_sink.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <bit>
#include <string>

#include "klor/ao_sink.h"

namespace klor {
namespace {

constexpr pa_usec_t kBufferUsec = 1'000'000;
constexpr pa_usec_t kRefillUsec = 250'000;

std::string failure(int error) { return pa_strerror(error); }

}  // namespace

PulseSink::~PulseSink() { close(); }

void PulseSink::start(Format format) {
    if (stream_) throw OutputError("the sound device is already open");
    pa_sample_spec spec{};
    spec.format = std::endian::native == std::endian::little ? PA_SAMPLE_S16LE : PA_SAMPLE_S16BE;
    spec.rate = format.rate;
    spec.channels = static_cast<std::uint8_t>(format.channels);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferUsec, &spec));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(pa_usec_to_bytes(kRefillUsec, &spec));
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    stream_ = pa_simple_new(nullptr, "klor", PA_STREAM_PLAYBACK, nullptr, "VOC sound", &spec, nullptr, &buffer, &error);
    if (!stream_)
        throw NoDeviceError("no sound device available (the pulse driver could not open one: " + failure(error) + ")");
}

void PulseSink::play(std::span<const std::int16_t> samples) {
    if (!stream_) throw OutputError("the sound device is not open");
    int error = 0;
    if (pa_simple_write(stream_, samples.data(), samples.size_bytes(), &error) < 0)
        throw OutputError("the pulse driver stopped playing: " + failure(error));
}

// Waits until the server has played it all.
void PulseSink::close() {
    if (!stream_) return;
    int error = 0;
    pa_simple_drain(stream_, &error);
    pa_simple_free(stream_);
    stream_ = nullptr;
}

void PulseSink::finish() { close(); }

}  // namespace klor
