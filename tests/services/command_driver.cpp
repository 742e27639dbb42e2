// Test-only program for the command tests at a real terminal: starts up as
// klordeck does (signal handlers, the terminal in raw mode, the screen),
// runs each argument through run_command in turn and ends through the
// ending steps. After each command it writes to standard output whether the
// raw mode is back and whether a Ctrl-Break request came, then acts on a
// pending terminating signal, as the program's next wait would.
#include <cstdio>

#include "core/ending.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/signals.h"
#include "platform/tty.h"
#include "program/main_routine.h"
#include "services/command.h"
#include "services/screen.h"
#include "services/text_file.h"

int main(int argc, char** argv) {
    platform::HostProcess process(std::vector<std::string>(argv + 1, argv + argc));
    return klordeck::run_with_startup(klordeck::host_machine(process), [&] {
        std::printf("raw at start: %d\n", int(platform::tty_raw_active()));
        std::fflush(stdout);
        for (int i = 1; i < argc; ++i) {
            klordeck::run_command(argv[i]);
            std::printf("command %d: raw %d, break %d\n", i, int(platform::tty_raw_active()),
                        int(platform::take_break_request()));
            std::fflush(stdout);
            platform::check_termination();
        }
    });
}
