// What the modes take from a line of the data file: the base name cut off
// its front (which play mode plays and an update matches against the
// folder), the description after it and the player command.
#pragma once

#include "core/text.h"

namespace klordeck {

// Up to the first blank among positions 2 to 9, or the first 9 characters
// (the whole line when it is shorter). Position 1 is never tested, so a
// leading blank belongs to the name; only the blank ends a name, a tab does
// not.
Text base_name_of(const Text& line);
// Everything after the base name, the separating blanks included.
Text description_of(const Text& line);
// "KLOR ", the base name, " /O".
Text player_command_for(const Text& base_name);
// True when the name holds a byte that no DOS file name holds and that
// would change what the player's command line does: "<", ">" or "|", which
// the command interpreter acts on, a tab, which splits the name into two
// words, or any other control byte (below 20h, or 7Fh).
bool holds_refused_character(const Text& base_name);

}  // namespace klordeck
