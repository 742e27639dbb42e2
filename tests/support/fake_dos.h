// DOS as a test would have it: another version, or another text after the
// program's name. Put in use while it lives; the test machine's process
// comes back after it.
#pragma once

#include <string>
#include <utility>

#include "platform/dos.h"
#include "support/test_machine.h"

namespace klordeck::testing_support {

class FakeDos final : public platform::DosProcess {
public:
    FakeDos(platform::DosVersion version, std::string text_after_name)
        : version_(version), text_after_name_(std::move(text_after_name)) {
        platform::use_dos_process(*this);
    }
    ~FakeDos() override { platform::use_dos_process(process_without_arguments()); }
    FakeDos(const FakeDos&) = delete;
    FakeDos& operator=(const FakeDos&) = delete;

    platform::DosVersion version() override { return version_; }
    std::string text_after_name() override { return text_after_name_; }

private:
    platform::DosVersion version_;
    std::string text_after_name_;
};

}  // namespace klordeck::testing_support
