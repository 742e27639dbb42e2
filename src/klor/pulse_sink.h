// Plays the sound through a PulseAudio server (or PipeWire, which serves
// the same protocol) with its simple API, in place of libao's pulse driver.
//
// libao's driver asks the server for a latency of a few milliseconds, and
// its buffer option gives erratic results: with most settings the server
// asks for a few hundred bytes at a time, and each request wakes the
// library's thread and then the writer (thousands of context switches a
// second). Here the stream asks for a second of buffer, refilled a quarter
// of a second at a time, as a file player needs: the sound still starts at
// once (the buffer fills as fast as the file decodes), and an interrupted
// klor is silent at once, since the server drops a stream whose client is
// gone.
#pragma once

#include "klor/sound_sink.h"

struct pa_simple;

namespace klor {

class PulseSink : public SoundSink {
public:
    PulseSink() = default;
    // Plays what it was given, when it was not finished.
    ~PulseSink() override;
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    // Throws NoDeviceError when no server answers.
    void start(Format format) override;
    void play(std::span<const std::int16_t> samples) override;
    void finish() override;

private:
    void close();

    pa_simple* stream_ = nullptr;
};

}  // namespace klor
