// Arbitrary bytes typed at the terminal or read from redirected standard
// input: line entry never gives more than 255 characters or a NUL, key poll
// at most two, and every run ends through an ending of the program.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/ending.h"
#include "platform/console.h"
#include "services/key_poll.h"
#include "services/line_entry.h"
#include "support/scripted_keyboard.h"
#include "support/test_machine.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    klordeck::testing_support::use_test_machine();
    // The echo and the texts go to standard output; the fuzzer reports on
    // standard error.
    require(std::freopen("/dev/null", "w", stdout) != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned char mode = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<klordeck::testing_support::RedirectedInput> redirected;
    std::optional<klordeck::testing_support::TypedAtTheTerminal> typed;
    if (mode & 1) redirected.emplace(bytes);
    else typed.emplace(bytes, (mode & 2) ? 0x08 : 0x7F);
    try {
        if (mode & 4) {
            for (int i = 0; i < 8; ++i) require(klordeck::key_poll().size() <= 2);
        }
        for (;;) {
            const klordeck::Text text = klordeck::line_entry();
            require(text.size() <= 255);
            require(text.find('\0') == klordeck::Text::npos);
        }
    } catch (const klordeck::ProgramEnding&) {}
    platform::stdout_flush();
    return 0;
}
