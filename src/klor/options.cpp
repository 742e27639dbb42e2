#include "klor/options.h"

namespace klor {

const char kUsage[] =
    "Usage: klor [-o FILE.wav] [-d DRIVER] [-q] NAME [/O]\n"
    "Play the sound file NAME.VOC from the current folder (NAME in any case,\n"
    "or a path to a VOC file, with or without the extension).\n"
    "\n"
    "  -o FILE.wav  write the sound to a WAV file instead of playing it\n"
    "  -d DRIVER    play through this libao driver (pulse, alsa, null, ...)\n"
    "  -q           print nothing unless something goes wrong\n"
    "  /O           accepted for the DOS player's sake; changes nothing\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 played, 1 bad command line, 2 file not found or unreadable,\n"
    "3 not a VOC file or a damaged one, 4 no sound device or output failed.\n";

namespace {

// Takes the value of -o or -d, attached ("-ofile") or as the next argument.
bool take_value(std::span<const std::string> args, std::size_t& i, std::string& value) {
    if (args[i].size() > 2) {
        value = args[i].substr(2);
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string> args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    bool options_done = false;
    std::size_t names = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "/O" || a == "/o") continue;
        if (!options_done && a.size() > 1 && a[0] == '-') {
            if (a == "--") options_done = true;
            else if (a == "--help") o.help = true;
            else if (a == "--version") o.version = true;
            else if (a == "-q") o.quiet = true;
            else if (a[1] == 'o' || a[1] == 'd') {
                if (!take_value(args, i, a[1] == 'o' ? o.wav_path : o.driver)) {
                    parsed.error = "option requires an argument -- '" + a.substr(1, 1) + "'";
                    return parsed;
                }
            } else {
                parsed.error = "unrecognized option '" + a + "'";
                return parsed;
            }
            continue;
        }
        if (names++ == 0) o.name = a;
    }
    if (o.help || o.version) return parsed;
    if (names == 0) parsed.error = "missing sound name";
    else if (names > 1) parsed.error = "too many sound names";
    return parsed;
}

}  // namespace klor
