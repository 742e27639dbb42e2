// klordeck: keeps a list of VOC sound files in KLORDECK.DAT and plays one of
// them at random; with C it builds the list from the folder's VOC files.
#include "core/ending.h"
#include "core/main_routine.h"
#include "platform/dos.h"
#include "services/screen.h"
#include "services/text_file.h"

int main(int argc, char** argv) {
    platform::init_process(argc, argv);
    klordeck::AddedSteps& steps = klordeck::added_steps();
    steps.screen_setup = klordeck::screen_setup;
    steps.close_all_files = [] { klordeck::close_all_files(); };
    steps.screen_restore = klordeck::screen_restore;
    return klordeck::run_program();
}
