// The process services that DOS gives a program: its version, its command
// tail and its environment. On POSIX they come from the process.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct DosVersion {
    int major;
    int minor;
};

// What DOS knows of how the program was started: the version it runs under
// and the text that followed the program's name.
class DosProcess {
public:
    virtual ~DosProcess() = default;
    virtual DosVersion version() = 0;
    // Everything after the program's name, the blank before the first
    // argument included, before DOS cuts it to fit its 127 bytes.
    virtual std::string text_after_name() = 0;
};

// The process as the host started it: DOS 5.00 on this platform, and the
// words of the command line after the program's name.
class HostProcess final : public DosProcess {
public:
    explicit HostProcess(std::vector<std::string> arguments);
    DosVersion version() override;
    std::string text_after_name() override;

private:
    std::vector<std::string> arguments_;
};

// Start-up puts the program's process in use; the services below ask it.
void use_dos_process(DosProcess& process);

DosVersion dos_version();

// The bytes DOS would have stored in the program segment prefix from 81h:
// the text after the program's name, cut to 126 bytes, then a carriage
// return.
std::string raw_command_tail();

// The environment strings of the process, in order ("NAME=value").
std::vector<std::string> environment_strings();

}  // namespace platform
