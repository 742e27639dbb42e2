// Finds the sound file that a name on the command line means, and opens it.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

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

// Opens the file for reading. Throws FileError.
std::ifstream open_sound_file(const std::filesystem::path& path);

}  // namespace klor
