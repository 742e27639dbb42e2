// klor: plays a VOC sound file, in place of the DOS player that klordeck runs.
#include <iostream>
#include <string>
#include <vector>

#include "klor/options.h"
#include "klor/player.h"

#ifndef KLOR_VERSION
#define KLOR_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = klor::parse_options(args);
    if (!parsed.error.empty()) {
        std::cerr << "klor: " << parsed.error << "\nTry 'klor --help' for more information.\n";
        return klor::kBadUsage;
    }
    if (parsed.options.help) {
        std::cout << klor::kUsage;
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "klor (KLORDECK) " KLOR_VERSION "\n";
        return 0;
    }
    return klor::run(parsed.options, std::cout, std::cerr);
}
