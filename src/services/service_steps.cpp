/*
 * Stores the screen and file functions in the table added_steps() returns; none of them runs
 * during this registration.
 */
#include "services/service_steps.h"

#include "core/ending.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace klordeck {

void add_service_steps() {
    AddedSteps& steps = added_steps();
    steps.screen_setup = screen_setup;
    steps.close_all_files = [] { close_files_at_ending(); };
    steps.screen_restore = screen_restore;
}

}  // namespace klordeck
