// The command line: klor [-o FILE.wav] [-d DRIVER] [-q] NAME, or klor NAME /O
#pragma once

#include <span>
#include <string>

namespace klor {

struct Options {
    std::string name;      // the sound to play
    std::string wav_path;  // -o: write here instead of playing
    std::string driver;    // -d: libao driver; empty for the default
    bool quiet = false;    // -q
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the line is good
};

// `args` excludes the program's name. "/O" in either case is the DOS
// player's switch for playing once; this player always does. A line that
// holds it is klordeck's call, and takes no options: every other word is
// the sound's name.
ParsedOptions parse_options(std::span<const std::string> args);

extern const char kUsage[];

}  // namespace klor
