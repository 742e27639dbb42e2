// Reads, sets or removes a variable of the test process's own environment:
// the one the program reads (COMSPEC), its children inherit (PATH) and the C
// library's clock follows (TZ).
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace klordeck::testing_support {

// The variable's value; none when it is not set.
inline std::optional<std::string> environment_value(const std::string& name) {
    const char* value = ::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

inline void set_environment(const std::string& name, const std::optional<std::string>& value) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

}  // namespace klordeck::testing_support
