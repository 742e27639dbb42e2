/*
 * Answers a lone --help or --version with a fixed text, and gives nothing for other command lines.
 */
#include "core/about.h"

#include "version.h"

namespace klordeck {

namespace {

// Keep these letters in step with build_sub_mode, which decides them: a second letter it does not
// know, as in CX, builds like plain C.
constexpr char kUsage[] =
    "Usage: klordeck [LETTERS]\n"
    "Plays a random sound of the list KLORDECK.DAT in the current folder, or\n"
    "builds that list from the folder's VOC files.\n"
    "\n"
    "  (none)  play a random entry\n"
    "  D       print the entry's description, then play it\n"
    "  C       build KLORDECK.DAT, asking nothing\n"
    "  CE      build, asking for each file whether to include it (Y or N)\n"
    "  CD      build, asking for a one-line description of each file\n"
    "  CB      build, asking both\n"
    "  CU      build again, keeping the lines of the files already listed and\n"
    "          asking for a description of each new file only\n"
    "\n"
    "Only the first letters count, in either case: any word that starts with C\n"
    "builds the list, any other word plays. The player runs as \"KLOR name /O\"\n"
    "through the program that COMSPEC names, or through the built-in\n"
    "interpreter, which finds klor on PATH. See klordeck(1).\n";

// KLORDECK_VERSION must be a string literal, since it is joined to its neighbours at compile time.
constexpr char kVersion[] = "klordeck (KLORDECK) " KLORDECK_VERSION "\n";

}  // namespace

std::optional<std::string> information_asked(const std::vector<std::string>& arguments) {
    // Tested first, so that arguments[0] exists below; an empty list gives nothing too.
    if (arguments.size() != 1) return std::nullopt;
    if (arguments[0] == "--help") return kUsage;
    if (arguments[0] == "--version") return kVersion;
    return std::nullopt;
}

}  // namespace klordeck
