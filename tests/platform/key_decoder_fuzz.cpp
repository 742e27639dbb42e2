// Arbitrary bytes from a terminal: the decoder always moves on, takes no
// more than it was given, and never makes up a Ctrl-Break.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void decode_everything(std::string_view bytes, unsigned char erase) {
    while (!bytes.empty()) {
        platform::DecodedKey d = platform::decode_key(bytes, erase);
        if (d.match == platform::KeyMatch::partial) {
            d = platform::decode_key_at_timeout(bytes, erase);
            require(d.match != platform::KeyMatch::partial);
        }
        require(d.length >= 1 && d.length <= bytes.size());
        if (d.match == platform::KeyMatch::complete) require(!(d.key == platform::kCtrlBreak));
        bytes.remove_prefix(d.length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    decode_everything(bytes, 0x7F);
    decode_everything(bytes, 0x08);
    return 0;
}
