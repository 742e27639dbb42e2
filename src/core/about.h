// The two command lines that ask about the program instead of running it:
// "--help" and "--version", each the only word after the program's name.
// Every other command line, "--help" with more words included, is the
// command tail of the DOS program and runs a mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace klordeck {

// The text to print on standard output, or nothing when the arguments do
// not ask for it.
std::optional<std::string> information_asked(const std::vector<std::string>& arguments);

}  // namespace klordeck
