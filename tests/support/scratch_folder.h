// A fresh folder of a test's own, the current directory for as long as the
// object lives (the programs name their files from there), then removed with
// all it holds and the old current directory put back. mkdtemp makes each
// one new, so tests that run at the same time never share one.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "support/whole_file.h"

namespace klordeck::testing_support {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "klordeck-test") : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = std::filesystem::canonical(pattern);  // as the system names it
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `name` in the folder, making the folders on its way; gives its path.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        write_file(file, bytes);
        return file;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace klordeck::testing_support
