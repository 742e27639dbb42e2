// What the program does once its command line is read: find the sound,
// decode it and send it to the sound device or a WAV file.
#pragma once

#include <functional>
#include <iosfwd>

#include "klor/options.h"
#include "klor/sound_sink.h"
#include "klor/voc_decoder.h"

namespace klor {

enum ExitStatus : int {
    kPlayed = 0,
    kBadUsage = 1,
    kNoSuchFile = 2,  // also a file that cannot be read
    kBadVoc = 3,      // no VOC file, or a damaged one
    kNoOutput = 4,    // no sound device, or the output failed
    kNoMemory = 5,    // out of memory, or another failure of the player itself
};

struct Played {
    bool endless_repeat_once = false;  // EndlessRepeat::Once cut a repeat short
};

// Decodes the whole file into `sink`, in the format of its first sound
// block; `started` runs once, when the sink first takes sound. Throws
// VocError and FileError after handing the sink the sound before the damage
// (without finishing it: a sink that goes unfinished leaves no file), and
// OutputError.
Played play_voc(
    std::istream& file, SoundSink& sink, EndlessRepeat endless, const std::function<void()>& started = [] {});

// Prints "Playing NAME" on `out` as the sound starts, unless quiet, and one
// line on `err` for anything that goes wrong. Returns the exit status.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace klor
