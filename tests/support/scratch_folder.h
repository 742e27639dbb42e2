// A fresh folder of a test's own, made the current directory for as long as
// the object lives, then removed and the old current directory put back.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace klordeck::testing_support {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix)
        : previous_(std::filesystem::current_path()),
          path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
        path_ = std::filesystem::current_path();  // as the system names it
    }
    ~ScratchFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace klordeck::testing_support
