// Brings a piece of sound to another rate and channel count, for outputs
// that keep one format for the whole sound.
#pragma once

#include "klor/sound.h"

namespace klor {

// Nearest-frame resampling and channel mixing: enough for the rare file
// that changes format mid-way, and it keeps the sound's duration.
// `position` carries the fractional frame position from piece to piece.
Chunk convert(const Chunk& chunk, Format target, double& position);

}  // namespace klor
