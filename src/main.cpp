// klordeck: keeps a list of VOC sound files in KLORDECK.DAT and plays one of
// them at random; with C it builds the list from the folder's VOC files.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/about.h"
#include "core/ending.h"
#include "platform/dos.h"
#include "platform/signals.h"
#include "platform/standard_handles.h"
#include "program/main_routine.h"

int main(int argc, char** argv) {
    platform::open_closed_standard_handles();
    // Answered before start-up: nothing of the terminal or the folder is touched.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const std::optional<std::string> answer = klordeck::information_asked(arguments)) {
        std::fwrite(answer->data(), 1, answer->size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    platform::HostProcess process(arguments);
    const int status = klordeck::run_program(klordeck::host_machine(process));
    // Ended for a signal (a break is SIGINT): the parent sees the same end.
    platform::end_by_signal(klordeck::ending_signal());
    return status;
}
