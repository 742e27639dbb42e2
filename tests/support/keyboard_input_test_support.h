// Scripts for the keyboard tests: keystrokes written as typed text and named
// PC keys, and a run of line entry up to its return or its ending.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/pc_keys.h"
#include "services/key_poll.h"
#include "services/line_entry.h"
#include "support/ending_capture.h"
#include "support/scripted_keyboard.h"

namespace klordeck::keyboard_test {

using platform::Keystroke;

constexpr Keystroke ext(unsigned char scan) { return {0x00, scan}; }

namespace key = platform::pc_key;

constexpr Keystroke kLeft = ext(key::kLeft), kRight = ext(key::kRight), kUp = ext(key::kUp), kDown = ext(key::kDown),
                    kHome = ext(key::kHome), kEnd = ext(key::kEnd), kIns = ext(key::kIns), kDel = ext(key::kDel),
                    kPgUp = ext(key::kPgUp), kCtrlLeft = ext(key::kCtrlLeft), kCtrlRight = ext(key::kCtrlRight),
                    kCtrlEnd = ext(key::kCtrlEnd), kCtrlHome = ext(key::kCtrlHome), kCtrlPgDn = ext(key::kCtrlPgDn),
                    kAltA = ext(key::kAltA), kShiftTab = ext(key::kTab), kShiftF11 = ext(key::kShiftF11),
                    kF1 = ext(key::kF1), kF11 = ext(key::kF11), kF12 = ext(key::kF12),
                    kCtrlBreak = platform::kCtrlBreak, kBackspace{0x08, key::kBackspace}, kTab{0x09, key::kTab},
                    kEsc{0x1B, key::kEsc};

// A piece of a script: typed text (each byte a keystroke with that
// character code) or one key.
struct Part {
    Part(const char* typed) {  // NOLINT: a script reads best without casts
        for (const char* c = typed; *c; ++c) keys.push_back({static_cast<unsigned char>(*c), 0});
    }
    Part(const std::string& typed) {  // NOLINT
        for (char c : typed) keys.push_back({static_cast<unsigned char>(c), 0});
    }
    Part(Keystroke key) : keys{key} {}  // NOLINT
    std::vector<Keystroke> keys;
};

inline std::vector<Keystroke> script(std::initializer_list<Part> parts) {
    std::vector<Keystroke> keys;
    for (const Part& p : parts) keys.insert(keys.end(), p.keys.begin(), p.keys.end());
    return keys;
}

struct EntryRun {
    Text text;                 // what line entry gave (empty if it did not return)
    std::string output;        // everything written to standard output
    int bells;                 // BEL bytes in it
    ErrorNumber ending_error;  // 0 when line entry returned
};

// Runs line entry once, on the keyboard in use.
inline EntryRun run_line_entry() {
    EntryRun run{};
    bool returned = false;
    const testing_support::Ended ended = testing_support::run_to_ending([&] {
        run.text = line_entry();
        returned = true;
    });
    run.output = ended.output;
    run.bells = int(std::count(run.output.begin(), run.output.end(), '\a'));
    run.ending_error = returned ? 0 : current_error_number();
    return run;
}

}  // namespace klordeck::keyboard_test
