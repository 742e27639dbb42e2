// klor: plays a VOC sound file, in place of the DOS player that klordeck runs.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "klor/options.h"
#include "klor/player.h"
#include "version.h"

namespace {

int run_command_line(int argc, char** argv) {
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
        std::cout << "klor (KLORDECK) " KLORDECK_VERSION "\n";
        return 0;
    }
    return klor::run(parsed.options, std::cout, std::cerr);
}

}  // namespace

// Every ending goes through here with one line of its own: an exception
// that left main would abort with a core dump and a page of noise.
int main(int argc, char** argv) {
    try {
        return run_command_line(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "klor: out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << "klor: " << e.what() << "\n";
    }
    return klor::kNoMemory;
}
