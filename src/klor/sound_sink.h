// Where decoded sound goes: a sound device or a file.
#pragma once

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
    // Plays or stores one piece; the format may change from piece to piece.
    // Throws OutputError.
    virtual void play(const Chunk& chunk) = 0;
    // Ends the sound once it has been played in full. Throws OutputError.
    virtual void finish() = 0;
};

}  // namespace klor
