// Letter case as DOS changes it in names, commands and texts: a to z and A
// to Z only. Every other byte, those from 80h up included, stays, whatever
// the locale (the C library's toupper follows it).
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

constexpr char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline std::string upper_ascii(std::string_view s) {
    std::string result(s);
    for (char& c : result) c = upper_ascii(c);
    return result;
}

inline std::string lower_ascii(std::string_view s) {
    std::string result(s);
    for (char& c : result) c = lower_ascii(c);
    return result;
}

}  // namespace platform
