#include "klor/sound_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/ascii_case.h"

namespace klor {
namespace fs = std::filesystem;
namespace {

bool has_voc_extension(const std::string& file_name) {
    return file_name.size() > 4 && platform::upper_ascii(file_name.substr(file_name.size() - 4)) == ".VOC";
}

// Returns the first regular file of `folder`, in name order, whose name is
// one of `wanted` (upper case). Sorting makes the pick the same on every
// run when BEEP.VOC and beep.voc both exist.
std::optional<fs::path> match_in(const fs::path& folder, const std::vector<std::string>& wanted) {
    std::error_code ec;
    std::vector<fs::path> hits;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (std::find(wanted.begin(), wanted.end(), platform::upper_ascii(entry)) == wanted.end()) continue;
        if (it->is_regular_file(ec)) hits.push_back(it->path());
    }
    if (hits.empty()) return std::nullopt;
    return *std::min_element(hits.begin(), hits.end());
}

}  // namespace

std::optional<fs::path> find_sound_file(const std::string& name) {
    const fs::path given(name);
    const std::string file_name = given.filename().string();
    if (file_name.empty()) return std::nullopt;  // "" and "dir/" name no file
    const bool in_here = !given.has_parent_path();
    const fs::path folder = in_here ? fs::path(".") : given.parent_path();

    // The base name with ".VOC" comes first: that is what the player is
    // asked for, even when a file of the bare name lies beside it.
    auto found = match_in(folder, {platform::upper_ascii(file_name) + ".VOC"});
    std::error_code ec;
    if (!found && fs::is_regular_file(given, ec)) return given;
    if (!found && has_voc_extension(file_name)) found = match_in(folder, {platform::upper_ascii(file_name)});
    if (found && in_here) return found->filename();  // reads as BEEP.VOC, not ./BEEP.VOC
    return found;
}

std::ifstream open_sound_file(const fs::path& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(errno ? std::string("cannot open the file: ") + std::strerror(errno) : "cannot open the file");
    return in;
}

}  // namespace klor
