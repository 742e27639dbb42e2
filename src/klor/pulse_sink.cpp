/*
 * Feeds 16-bit samples to a PulseAudio stream through function pointers looked up at run time.
 * start() fetches the function table, works out the buffer sizes and opens the stream; play() then
 * writes to it, and finish() and the destructor both end in close(). The open stream pointer is
 * the state that these calls share: start() refuses to run while it is set, play() refuses while
 * it is null.
 */
#include "klor/pulse_sink.h"

#include <dlfcn.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <bit>
#include <string>

#include "klor/ao_sink.h"

namespace klor {
namespace {

constexpr pa_usec_t kBufferUsec = 1'000'000;
constexpr pa_usec_t kRefillUsec = 250'000;

// libpulse is loaded when a sound is played through it, not when klor
// starts: it brings some thirty libraries with it, which would cost every
// run (a WAV written with -o above all) milliseconds of start-up.
struct Pulse {
    decltype(&::pa_simple_new) simple_new = nullptr;
    decltype(&::pa_simple_write) simple_write = nullptr;
    decltype(&::pa_simple_drain) simple_drain = nullptr;
    decltype(&::pa_simple_free) simple_free = nullptr;
    decltype(&::pa_strerror) strerror = nullptr;
    decltype(&::pa_usec_to_bytes) usec_to_bytes = nullptr;
};

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    // Function is deduced from the field passed in, so the cast always gives the type that the
    // library's own header declares.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library's functions, or nullptr when it is not installed. Loaded once
// and kept for the run.
const Pulse* pulse() {
    // The static initialiser runs once, so a failed load is remembered as well and later calls
    // return nullptr without trying again.
    static const Pulse* loaded = []() -> const Pulse* {
        void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Pulse p;
        const bool all =
            find(library, "pa_simple_new", p.simple_new) && find(library, "pa_simple_write", p.simple_write) &&
            find(library, "pa_simple_drain", p.simple_drain) && find(library, "pa_simple_free", p.simple_free) &&
            find(library, "pa_strerror", p.strerror) && find(library, "pa_usec_to_bytes", p.usec_to_bytes);
        return all ? &p : nullptr;
    }();
    return loaded;
}

// Needs the library loaded, since the table is used unchecked; callers reach it after start() has
// found the table.
std::string failure(int error) { return pulse()->strerror(error); }

}  // namespace

PulseSink::~PulseSink() { close(); }

void PulseSink::start(Format format) {
    if (stream_) throw OutputError("the sound device is already open");
    const Pulse* pa = pulse();
    if (!pa) throw NoDeviceError("no sound device available (the pulse driver needs libpulse-simple.so.0)");
    pa_sample_spec sample_format{};
    sample_format.format = std::endian::native == std::endian::little ? PA_SAMPLE_S16LE : PA_SAMPLE_S16BE;
    sample_format.rate = format.rate;
    sample_format.channels = static_cast<std::uint8_t>(format.channels);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    // The size follows from the format: 16-bit stereo at 44100 Hz takes 176400 bytes a second, so
    // the target is 176400 bytes and each refill 44100. Fields set to -1 are left to the server.
    buffer.tlength = static_cast<std::uint32_t>(pa->usec_to_bytes(kBufferUsec, &sample_format));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(pa->usec_to_bytes(kRefillUsec, &sample_format));
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    stream_ = pa->simple_new(nullptr, "klor", PA_STREAM_PLAYBACK, nullptr, "VOC sound", &sample_format, nullptr,
                             &buffer, &error);
    if (!stream_)
        throw NoDeviceError("no sound device available (the pulse driver could not open one: " + failure(error) + ")");
}

void PulseSink::play(std::span<const std::int16_t> samples) {
    if (!stream_) throw OutputError("the sound device is not open");
    int error = 0;
    // The length goes in bytes, not samples or frames.
    if (pulse()->simple_write(stream_, samples.data(), samples.size_bytes(), &error) < 0)
        throw OutputError("the pulse driver stopped playing: " + failure(error));
}

// Waits until the server has played it all.
void PulseSink::close() {
    // Makes a second call harmless: the destructor runs after finish() and finds the pointer null.
    if (!stream_) return;
    int error = 0;
    // Draining has to come before freeing, which would drop whatever is still queued.
    pulse()->simple_drain(stream_, &error);
    pulse()->simple_free(stream_);
    stream_ = nullptr;
}

void PulseSink::finish() { close(); }

}  // namespace klor
