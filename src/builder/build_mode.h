// Build mode: makes KLORDECK.DAT from the listing of the folder's VOC files.
#pragma once

namespace klordeck {

[[noreturn]] void run_build_mode();

}  // namespace klordeck
