#include "klor/options.h"

#include <getopt.h>

#include <algorithm>
#include <vector>

#include "klor/shown.h"

namespace klor {

const char kUsage[] =
    "Usage: klor [-q] [-o FILE.wav] [-d DRIVER] NAME\n"
    "   or: klor NAME /O\n"
    "Play the sound file NAME.VOC from the current folder (NAME in any case,\n"
    "or a path to a VOC file, with or without the extension).\n"
    "\n"
    "  -o, --output=FILE.wav  write the sound to a WAV file instead of playing\n"
    "                         it; - writes it to standard output\n"
    "  -d, --driver=DRIVER    play through this libao driver (pulse, alsa,\n"
    "                         null, ...)\n"
    "  -q, --quiet            print nothing unless something goes wrong\n"
    "  /O                     the DOS player's switch, as klordeck calls it:\n"
    "                         the line then holds no options, and every other\n"
    "                         word is the name\n"
    "  -h, --help             display this help and exit\n"
    "      --version          output version information and exit\n"
    "\n"
    "Exit status: 0 played, 1 bad command line, 2 file not found or unreadable,\n"
    "3 not a VOC file or a damaged one, 4 no sound device or output failed,\n"
    "5 out of memory.\n";

namespace {

constexpr int kVersion = 256;  // --version has no short form

const option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'}, {"driver", required_argument, nullptr, 'd'},
    {"quiet", no_argument, nullptr, 'q'},        {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0},
};

bool is_dos_switch(const std::string& word) { return word == "/O" || word == "/o"; }

// The long option that `word` ("--name" or "--name=value") names, the name
// perhaps cut short.
const option* long_option(const std::string& word) {
    if (word.rfind("--", 0) != 0) return nullptr;
    const std::string given = word.substr(2, word.find('=') - 2);
    for (const option* o = kLongOptions; o->name; ++o)
        if (!given.empty() && std::string(o->name).rfind(given, 0) == 0) return o;
    return nullptr;
}

std::string long_name(const std::string& word) { return long_option(word) ? long_option(word)->name : word; }

// getopt's own messages, with the word the user typed shown safely.
// `word` is the last word getopt took: the failing long option, or a word
// of short options (which may be an earlier one, while getopt is still in
// the middle of a group of them).
std::string refusal(int result, const std::string& word, int option_letter) {
    const option* named = long_option(word);
    const bool long_form = word.rfind("--", 0) == 0 && (option_letter == 0 || (named && named->val == option_letter));
    if (result == ':') {
        if (long_form) return "option '--" + shown(long_name(word)) + "' requires an argument";
        return "option requires an argument -- '" + shown(std::string(1, static_cast<char>(option_letter))) + "'";
    }
    if (long_form && option_letter != 0) return "option '--" + shown(long_name(word)) + "' doesn't allow an argument";
    if (long_form) return "unrecognized option '" + shown(word.substr(0, word.find('='))) + "'";
    return "invalid option -- '" + shown(std::string(1, static_cast<char>(option_letter))) + "'";
}

// Every word but the DOS switch is the sound's name.
ParsedOptions dos_call(std::span<const std::string> args) {
    ParsedOptions parsed;
    std::size_t names = 0;
    for (const std::string& a : args) {
        if (is_dos_switch(a)) continue;
        if (names++ == 0) parsed.options.name = a;
    }
    if (names == 0) parsed.error = "missing sound name";
    else if (names > 1) parsed.error = "too many sound names";
    return parsed;
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string> args) {
    // klordeck runs "KLOR NAME /O" with a name from its data file, which may
    // start with "-": on such a line no word is an option.
    if (std::any_of(args.begin(), args.end(), is_dos_switch)) return dos_call(args);

    std::vector<std::string> words{"klor"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    ParsedOptions parsed;
    Options& o = parsed.options;
    optind = 0;  // a fresh scan, whatever an earlier call left
    opterr = 0;
    for (;;) {
        const int result = getopt_long(argc, argv.data(), ":o:d:qh", kLongOptions, nullptr);
        if (result == -1) break;
        switch (result) {
            case 'o': o.wav_path = optarg; break;
            case 'd': o.driver = optarg; break;
            case 'q': o.quiet = true; break;
            case 'h': o.help = true; break;
            case kVersion: o.version = true; break;
            default: parsed.error = refusal(result, argv[std::max(optind - 1, 1)], optopt); return parsed;
        }
    }
    if (o.help || o.version) return parsed;
    const int names = argc - optind;
    if (names == 0) parsed.error = "missing sound name";
    else if (names > 1) parsed.error = "too many sound names";
    else o.name = argv[optind];
    return parsed;
}

}  // namespace klor
