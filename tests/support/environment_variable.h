// Sets or removes a variable of the test process's own environment: the one
// the program reads (COMSPEC), its children inherit (PATH) and the C
// library's clock follows (TZ).
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace klordeck::testing_support {

inline void set_environment(const std::string& name, const std::optional<std::string>& value) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

}  // namespace klordeck::testing_support
