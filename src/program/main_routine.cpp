#include "program/main_routine.h"

#include <new>

#include "builder/build_mode.h"
#include "core/command_tail.h"
#include "core/ending.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/signals.h"
#include "play/play_mode.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

namespace {

constexpr int kLowestVersion = 2 * 256 + 10;

// What the services add to the ending steps: every open file closed, and
// the cursor put back.
void add_service_steps() {
    AddedSteps& steps = added_steps();
    steps.close_all_files = [] { close_files_at_ending(); };
    steps.screen_restore = screen_restore;
}

// False on DOS 1, where the program ends at once without a word.
bool start_up() {
    const platform::DosVersion version = platform::dos_version();
    if (version.major < 2) return false;
    if (version.major * 256 + version.minor < kLowestVersion) raise_error(kRequiresDos210);
    platform::install_signal_handlers(signal_ending);
    platform::console_start();
    screen_setup();
    platform::break_checking_off();
    return true;
}

}  // namespace

void main_routine() {
    if (text_equal(upper_case(left_part(read_command_tail(), 1)), "C")) run_build_mode();
    run_play_mode();
}

int run_program() {
    return run_with_startup([] { main_routine(); });
}

int run_with_startup(const std::function<void()>& body) {
    add_service_steps();
    try {
        if (!start_up()) return 0;
        body();
        end_program();
    } catch (const ProgramEnding&) {
    } catch (const std::bad_alloc&) {
        try {
            raise_error(kOutOfStringSpace);
        } catch (const ProgramEnding&) {}
    }
    return carry_out_ending_steps();
}

}  // namespace klordeck
