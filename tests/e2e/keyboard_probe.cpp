// Test-only program for the keyboard tests at a real terminal: starts up as
// klordeck does (signal handlers, the terminal in raw mode, the screen),
// carries out its arguments in turn and ends through the ending steps.
//   print=TEXT    a print statement to the screen, no line break
//   println=TEXT  the same with a line break
//   line          line entry
//   poll          key poll until it gives a key
// What line entry and key poll give is appended to the file named by the
// first argument, one line each: "line " or "poll " and the bytes in hex.
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "core/ending.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/signals.h"
#include "program/main_routine.h"
#include "services/key_poll.h"
#include "services/line_entry.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace {

void record(const char* path, std::string_view what, const klordeck::Text& text) {
    std::string hex;
    char digits[3];
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", unsigned(c));
        hex += digits;
    }
    std::ofstream(path, std::ios::app) << what << " " << hex << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    platform::HostProcess process(std::vector<std::string>(argv + 1, argv + argc));
    return klordeck::run_with_startup(klordeck::host_machine(process), [&] {
        for (int i = 2; i < argc; ++i) {
            const std::string_view action = argv[i];
            if (action.starts_with("print=")) {
                klordeck::print_items(klordeck::kScreen, {klordeck::Text(action.substr(6))}, false);
            } else if (action.starts_with("println=")) {
                klordeck::print_items(klordeck::kScreen, {klordeck::Text(action.substr(8))}, true);
            } else if (action == "line") {
                record(argv[1], "line", klordeck::line_entry());
            } else if (action == "poll") {
                klordeck::Text key;
                while (key.empty()) key = klordeck::key_poll();
                record(argv[1], "poll", key);
            }
        }
    });
}
