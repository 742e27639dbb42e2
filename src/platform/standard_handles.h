// The three standard handles, which DOS always gives a program.
#pragma once

namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called
// first of all, before anything else is opened: a closed handle's number
// would otherwise go to the next file or pipe the program opens, which the
// program (or the commands it runs) would then read or write as standard
// input or output. A closed input so reads as an empty file, the end of
// the input; a closed output takes what is written and keeps none of it.
void open_closed_standard_handles();

}  // namespace platform
