// Where decoded sound goes: a sound device or a file, in one format from
// start to finish.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

#include "klor/sound.h"

namespace klor {

// The sound could not be played or written.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Opens the output in the sound's format, once, before any samples.
    // Throws OutputError.
    virtual void start(Format format) = 0;
    // Plays or stores interleaved frames of that format. Throws OutputError.
    virtual void play(std::span<const std::int16_t> samples) = 0;
    // Ends the sound once it has been played in full; a sink that was never
    // started ends with no sound. Throws OutputError. A sink destroyed
    // without it plays what it was given (a device) or leaves no file.
    virtual void finish() = 0;
};

}  // namespace klor
