// What the program does once its command line is read: find the sound,
// decode it and send it to the sound device or a WAV file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>

#include "klor/options.h"
#include "klor/sound_sink.h"

namespace klor {

enum ExitStatus : int {
    kPlayed = 0,
    kBadUsage = 1,
    kNoSuchFile = 2,  // also a file that cannot be read
    kBadVoc = 3,      // no VOC file, or a damaged one
    kNoOutput = 4,    // no sound device, or the output failed
};

// Decodes the whole file into `sink`. Throws VocError and OutputError.
void play_voc(std::span<const std::uint8_t> file, SoundSink& sink);

// Prints "Playing NAME" on `out` as the sound starts, unless quiet,, and one line on `err` for
// anything that goes wrong. Returns the exit status.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace klor
