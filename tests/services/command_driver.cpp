// Test-only program for the command tests at a real terminal: starts up as
// klordeck does (signal handlers, the terminal in raw mode, the screen),
// runs each argument through run_command in turn and ends through the
// ending steps. After each command it writes to standard output whether the
// raw mode is back and whether a Ctrl-Break request came, then acts on a
// pending terminating signal, as the program's next wait would.
#include <termios.h>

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

// Whether the terminal is in the program's raw mode, as the terminal itself
// says: no line editing, and no signals from keys.
int terminal_raw() {
    struct termios mode {};
    const int fd = platform::tty_fd();
    return fd >= 0 && tcgetattr(fd, &mode) == 0 && (mode.c_lflag & (ICANON | ISIG)) == 0;
}

int main(int argc, char** argv) {
    platform::HostProcess process(std::vector<std::string>(argv + 1, argv + argc));
    return klordeck::run_with_startup(klordeck::host_machine(process), [&] {
        std::printf("raw at start: %d\n", terminal_raw());
        std::fflush(stdout);
        for (int i = 1; i < argc; ++i) {
            klordeck::run_command(argv[i]);
            std::printf("command %d: raw %d, break %d\n", i, terminal_raw(), int(platform::take_break_request()));
            std::fflush(stdout);
            platform::check_termination();
        }
    });
}
