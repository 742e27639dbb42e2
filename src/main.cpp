// klordeck: keeps a list of VOC sound files in KLORDECK.DAT and plays one of
// them at random; with C it builds the list from the folder's VOC files.
#include "core/main_routine.h"
#include "platform/dos.h"
#include "services/service_steps.h"

int main(int argc, char** argv) {
    platform::init_process(argc, argv);
    klordeck::add_service_steps();
    return klordeck::run_program();
}
