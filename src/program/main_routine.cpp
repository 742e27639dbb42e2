/*
 * Brings the services up on a given machine, runs one body and turns its ending into an exit
 * status. The ending steps are filled in first, then comes start-up, then the body. Endings travel
 * as ProgramEnding exceptions up to run_with_startup, which catches them and carries out the
 * steps.
 */
#include "program/main_routine.h"

#include <new>

#include "builder/build_mode.h"
#include "core/command_tail.h"
#include "core/ending.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/dos_files.h"
#include "platform/signals.h"
#include "platform/terminal_keyboard.h"
#include "play/play_mode.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

// Major times 256 plus minor, so that versions compare as one number: 2.10 is 522, 2.0 (512) falls
// short and 3.0 (768) passes.
constexpr int kLowestVersion = 2 * 256 + 10;

// What the services add to the ending steps: every open file closed, and
// the cursor put back.
void add_service_steps() {
    AddedSteps& steps = added_steps();
    steps.close_all_files = [] { close_files_at_ending(); };
    steps.screen_restore = screen_restore;
}

void use_machine(const Machine& machine) {
    platform::use_dos_process(machine.dos);
    platform::use_file_host(machine.files);
    platform::use_keyboard(machine.keyboard);
}

// False on DOS 1, where the program ends at once without a word.
bool start_up(const Machine& machine) {
    use_machine(machine);
    const platform::DosVersion version = platform::dos_version();
    if (version.major < 2) return false;
    // This error leaves before the console and screen are set up, so the ending steps must also
    // work in that state.
    if (version.major * 256 + version.minor < kLowestVersion) raise_error(kRequiresDos210);
    platform::install_signal_handlers(signal_ending);
    platform::console_start(machine.terminal);
    screen_setup(platform::terminal_display(), platform::stdout_redirected());
    platform::set_terminal_mode(platform::TerminalMode::raw);
    return true;
}

}  // namespace

void main_routine() {
    if (text_equal(upper_case(left_part(read_command_tail(), 1)), "C")) run_build_mode();
    run_play_mode();
}

Machine host_machine(platform::DosProcess& process) {
    return {process, platform::host_file_system(), platform::terminal_keyboard(), platform::find_terminal()};
}

int run_program(const Machine& machine) {
    return run_with_startup(machine, [] { main_routine(); });
}

int run_with_startup(const Machine& machine, const std::function<void()>& body) {
    add_service_steps();
    try {
        if (!start_up(machine)) return 0;
        body();
        end_program();
    } catch (const ProgramEnding&) {
    } catch (const std::bad_alloc&) {
        // An exception thrown inside a handler is not caught by the handlers beside it; without
        // this inner try it would leave the function and skip the ending steps.
        try {
            raise_error(kOutOfStringSpace);
        } catch (const ProgramEnding&) {}
    }
    return carry_out_ending_steps();
}

}  // namespace klordeck
