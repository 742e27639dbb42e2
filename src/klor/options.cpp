#include "klor/options.h"

#include <algorithm>

#include "klor/shown.h"

namespace klor {

const char kUsage[] =
    "Usage: klor [-o FILE.wav] [-d DRIVER] [-q] NAME\n"
    "   or: klor NAME /O\n"
    "Play the sound file NAME.VOC from the current folder (NAME in any case,\n"
    "or a path to a VOC file, with or without the extension).\n"
    "\n"
    "  -o FILE.wav  write the sound to a WAV file instead of playing it\n"
    "  -d DRIVER    play through this libao driver (pulse, alsa, null, ...)\n"
    "  -q           print nothing unless something goes wrong\n"
    "  /O           the DOS player's switch, as klordeck calls it: the line\n"
    "               then holds no options, and every other word is the name\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 played, 1 bad command line, 2 file not found or unreadable,\n"
    "3 not a VOC file or a damaged one, 4 no sound device or output failed,\n"
    "5 out of memory.\n";

namespace {

bool is_dos_switch(const std::string& word) { return word == "/O" || word == "/o"; }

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

// Reads one option at args[i]; returns an error, or "" when it is good.
std::string take_option(std::span<const std::string> args, std::size_t& i, Options& o) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "-q") o.quiet = true;
    else if (a[1] == 'o' || a[1] == 'd') {
        if (!take_value(args, i, a[1] == 'o' ? o.wav_path : o.driver))
            return "option requires an argument -- '" + a.substr(1, 1) + "'";
    } else {
        return "unrecognized option '" + shown(a) + "'";
    }
    return "";
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string> args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // klordeck runs "KLOR NAME /O" with a name from its data file, which may
    // start with "-": on such a line no word is an option.
    bool options_done = std::any_of(args.begin(), args.end(), is_dos_switch);
    std::size_t names = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (is_dos_switch(a)) continue;
        if (!options_done && a.size() > 1 && a[0] == '-') {
            if (a == "--") options_done = true;
            else parsed.error = take_option(args, i, o);
            if (!parsed.error.empty()) return parsed;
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
