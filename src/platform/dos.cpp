#include "platform/dos.h"

#include <utility>

namespace platform {

namespace {

const DosVersion kHostVersion{5, 0};

DosProcess* process_in_use = nullptr;

// DOS keeps 127 bytes from 81h; the last one in use is the carriage return.
constexpr std::size_t kTailBytes = 126;

}  // namespace

HostProcess::HostProcess(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

DosVersion HostProcess::version() { return kHostVersion; }

std::string HostProcess::text_after_name() {
    // The shell has split the line into words; DOS would have kept the
    // blank that separates the program's name from its first argument.
    std::string text;
    for (const std::string& word : arguments_) text += " " + word;
    return text;
}

void use_dos_process(DosProcess& process) { process_in_use = &process; }

DosVersion dos_version() { return process_in_use->version(); }

std::string raw_command_tail() {
    std::string tail = process_in_use->text_after_name();
    if (tail.size() > kTailBytes) tail.resize(kTailBytes);
    return tail + '\r';
}

}  // namespace platform
