// The argument vector an exec call takes, made from words.
#pragma once

#include <string>
#include <vector>

namespace platform {

// A pointer to each word, then a null pointer. The words must stay as they
// are until the exec.
inline std::vector<char*> exec_arguments(std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace platform
