#include "platform/dos.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>

extern char** environ;

namespace platform {

namespace {

const DosVersion kHostVersion{5, 0};
std::optional<DosVersion> test_version;
std::vector<std::string> arguments;
std::optional<std::string> test_tail;

// DOS keeps 127 bytes from 81h; the last one in use is the carriage return.
constexpr std::size_t kTailBytes = 126;

}  // namespace

void init_process(int argc, char** argv) { arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc); }

DosVersion dos_version() { return test_version.value_or(kHostVersion); }
void set_dos_version_for_test(DosVersion version) { test_version = version; }
void reset_dos_version_for_test() { test_version.reset(); }

void set_command_tail_for_test(const std::string& text_after_program_name) { test_tail = text_after_program_name; }

void reset_command_tail_for_test() { test_tail.reset(); }

std::string raw_command_tail() {
    std::string tail;
    if (test_tail) {
        tail = *test_tail;
    } else {
        // The shell has split the line into words; DOS would have kept the
        // blank that separates the program's name from its first argument.
        for (const std::string& word : arguments) tail += " " + word;
    }
    if (tail.size() > kTailBytes) tail.resize(kTailBytes);
    return tail + '\r';
}

std::vector<std::string> environment_strings() {
    std::vector<std::string> strings;
    for (char** entry = environ; entry && *entry; ++entry) strings.emplace_back(*entry);
    return strings;
}

void exit_process(int status) { std::_Exit(status); }

}  // namespace platform
