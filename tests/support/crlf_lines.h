// The lines of a text the program wrote, each without its CR LF. A last
// line without one fails the test: every line the program writes ends so.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace klordeck::testing_support {

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

}  // namespace klordeck::testing_support
