// Feeds arbitrary bytes to the line reader, as a file read through the text
// file service, and compares every line and every end test with a second,
// deliberately plain reading of the same rules: the file ends at its first
// 1Ah; a CR ends a line unless the byte before it in the line is a LF; one
// LF right after that CR is skipped; NUL bytes are dropped.
//
// The first input byte says how often the end is tested before each line
// (0 to 3 times, two bits a line), the rest is the file. The same file is
// then passed over whole, which must count every line, and once more up to
// a line picked by the second byte, which must read as that line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/text_file.h"
#include "support/scratch_folder.h"
#include "support/test_machine.h"
#include "support/whole_file.h"

namespace {

struct Reading {
    std::vector<std::string> lines;
};

Reading plain_reading(const std::string& file) {
    const std::string data = file.substr(0, file.find('\x1A'));
    Reading reading;
    std::size_t at = 0;
    while (at < data.size()) {
        std::string line;
        char before = 0;
        while (at < data.size()) {
            const char c = data[at++];
            if (c == '\r' && before != '\n') {
                if (at < data.size() && data[at] == '\n') ++at;
                break;
            }
            before = c;
            if (c != '\0') line += c;
        }
        reading.lines.push_back(line);
    }
    return reading;
}

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    klordeck::testing_support::use_test_machine();
    // Work in a folder of our own, removed at the exit; the file is named
    // relative to it.
    static const klordeck::testing_support::ScratchFolder folder("klordeck-line-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Lines stay below the longest text, so no run-time error can come.
    if (size == 0 || size > 32000) return 0;
    const unsigned schedule = data[0];
    const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    klordeck::testing_support::write_file("LINES.TXT", file);

    const Reading expected = plain_reading(file);
    klordeck::open_file("LINES.TXT", 1, klordeck::FileMode::input);
    for (std::size_t i = 0; i < expected.lines.size(); ++i) {
        const unsigned tests = (schedule >> (2 * (i % 4))) & 3u;
        for (unsigned t = 0; t < tests; ++t) check(!klordeck::at_end(1));
        check(klordeck::read_line(1) == expected.lines[i]);
    }
    check(klordeck::at_end(1));
    check(klordeck::at_end(1));
    klordeck::close_file(1);

    klordeck::open_file("LINES.TXT", 1, klordeck::FileMode::input);
    check(klordeck::skip_to_end(1) == expected.lines.size());
    check(klordeck::at_end(1));
    klordeck::close_file(1);

    if (!expected.lines.empty()) {
        const std::size_t picked = (size > 1 ? data[1] : 0) % expected.lines.size();
        klordeck::open_file("LINES.TXT", 1, klordeck::FileMode::input);
        klordeck::skip_lines(1, picked);
        check(klordeck::read_line(1) == expected.lines[picked]);
        klordeck::close_file(1);
    }
    return 0;
}
