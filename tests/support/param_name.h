// Names for the cases of parameterised tests that a person can read and
// `ctest -R` can pick: the bytes of a text with letters and digits kept, a
// blank as "_" and any other byte as "x" and its two hexadecimal digits.
// A case type gets a PrintTo of its own beside it too, or Google Test shows
// its bytes (pointers among them) in the test's listing and its failures.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace klordeck::testing_support {

inline std::string param_name(std::string_view text) {
    if (text.empty()) return "empty";
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            name += c;
        } else if (byte == ' ') {
            name += '_';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", unsigned(byte));
            name += hex;
        }
    }
    return name;
}

// The name generator of a suite whose cases carry a `name` of their own:
// INSTANTIATE_TEST_SUITE_P(Files, BadVoc, testing::Values(...), CaseName{}).
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return param_name(info.param.name);
    }
};

}  // namespace klordeck::testing_support
