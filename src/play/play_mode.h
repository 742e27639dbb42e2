// Play mode: picks one entry of KLORDECK.DAT at random and runs the player.
#pragma once

namespace klordeck {

[[noreturn]] void run_play_mode();

}  // namespace klordeck
