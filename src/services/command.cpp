// Stand-in until the command service lands.
#include "services/command.h"

#include "core/ending.h"

namespace klordeck {

void run_command(const Text& command_line, const SourcePlace& where) {
    if (command_line.size() > 124) raise_error(kIllegalFunctionCall, where);
}

}  // namespace klordeck
