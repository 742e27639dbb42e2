// What the in-process tests run on, put in use as the program's start-up
// puts its machine: the host's file system, the user's keyboard, the screen
// on the user's terminal, and a process started without arguments. The
// console is never started, so the program runs as at no terminal, with
// both standard handles redirected: no test waits at a console prompt or
// changes the mode of the terminal that started the tests. The doubles of
// tests/support put their part back as it is here when they go.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/terminal_keyboard.h"
#include "services/screen.h"

namespace klordeck::testing_support {

inline platform::DosProcess& process_without_arguments() {
    static platform::HostProcess process(std::vector<std::string>{});
    return process;
}

inline void screen_on_the_terminal() { screen_setup(platform::terminal_display(), platform::stdout_redirected()); }

inline void use_test_machine() {
    platform::use_dos_process(process_without_arguments());
    platform::use_file_host(platform::host_file_system());
    platform::use_keyboard(platform::terminal_keyboard());
    screen_on_the_terminal();
}

}  // namespace klordeck::testing_support
