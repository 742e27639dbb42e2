// Finds the sound file that a name on the command line means, and reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace klor {

// The file is missing or cannot be read.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// NAME as the DOS player took it: a base name in the current folder, to
// which ".VOC" is added, matched without regard to case. A path to an
// existing file is taken as it is; a path without the extension, or in the
// wrong case, is matched like a base name in its own folder.
std::optional<std::filesystem::path> find_sound_file(const std::string& name);

// Throws FileError.
std::vector<std::uint8_t> read_sound_file(const std::filesystem::path& path);

}  // namespace klor
