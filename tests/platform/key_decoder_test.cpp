#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Every keystroke in bytes, as the keyboard takes them: a sequence still
// open at the end is settled as after the escape time.
std::vector<Keystroke> decode_all(std::string_view bytes, unsigned char erase = 0x7F) {
    std::vector<Keystroke> keys;
    while (!bytes.empty()) {
        DecodedKey d = decode_key(bytes, erase);
        if (d.match == KeyMatch::partial) d = decode_key_at_timeout(bytes, erase);
        EXPECT_GT(d.length, 0u);
        if (d.length == 0) break;
        if (d.match == KeyMatch::complete) keys.push_back(d.key);
        bytes.remove_prefix(d.length);
    }
    return keys;
}

constexpr Keystroke ext(unsigned char scan) { return {0x00, scan}; }

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Keystroke> keys;
};

TEST(KeyDecoder, TerminalBytesGiveThePcKeystrokes) {
    const Case cases[] = {
        {"letter", "y", {{'y', 0x15}}},
        {"Enter, Tab, Ctrl-C, Ctrl-J", "\r\t\x03\n", {{0x0D, 0x1C}, {0x09, 0x0F}, {0x03, 0x2E}, {0x0A, 0x1C}}},
        {"erase byte 7Fh is Backspace, 08h stays Ctrl-H", "\x7f\x08", {{0x08, 0x0E}, {0x08, 0x23}}},
        {"Ctrl-Space", std::string(1, '\0'), {ext(0x03)}},
        {"cursor keys, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
        {"cursor keys, application mode", "\x1bOA\x1bOD\x1bOH\x1bOF", {ext(0x48), ext(0x4B), ext(0x47), ext(0x4F)}},
        {"Home and End in their three forms",
         "\x1b[H\x1b[1~\x1b[F\x1b[4~",
         {ext(0x47), ext(0x47), ext(0x4F), ext(0x4F)}},
        {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(0x52), ext(0x53), ext(0x49), ext(0x51)}},
        {"Ctrl with cursor keys",
         "\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[1;5H\x1b[6;5~\x1b[5;5~",
         {ext(0x73), ext(0x74), ext(0x75), ext(0x77), ext(0x76), ext(0x84)}},
        {"Shift with a cursor key is the plain key", "\x1b[1;2D", {ext(0x4B)}},
        {"Alt with cursor keys", "\x1b[1;3A\x1b[3;3~", {ext(0x98), ext(0xA3)}},
        {"F1 to F4, xterm and Linux console",
         "\x1bOP\x1bOS\x1b[[A\x1b[[E",
         {ext(0x3B), ext(0x3E), ext(0x3B), ext(0x3F)}},
        {"F5 to F12", "\x1b[15~\x1b[21~\x1b[23~\x1b[24~", {ext(0x3F), ext(0x44), ext(0x85), ext(0x86)}},
        {"Shift, Ctrl, Alt with function keys",
         "\x1b[1;2P\x1b[15;5~\x1b[24;3~\x1b[23;2~\x1b[1;5S",
         {ext(0x54), ext(0x62), ext(0x8C), ext(0x87), ext(0x61)}},
        {"Shift-Tab", "\x1b[Z", {ext(0x0F)}},
        {"Alt with letters and digits",
         "\x1by\x1b"
         "A\x1b"
         "1\x1b"
         "0\x1b=",
         {ext(0x15), ext(0x1E), ext(0x78), ext(0x81), ext(0x83)}},
        {"lone Esc", "\x1b", {{0x1B, 0x01}}},
        {"Esc then a key", "\x1b\x1b[D", {{0x1B, 0x01}, ext(0x4B)}},
        {"Esc O alone is Alt-O", "\x1bO", {ext(0x18)}},
        {"a sequence leaves the next byte alone", "\x1b[Dx", {ext(0x4B), {'x', 0x2D}}},
        {"unknown sequences are dropped whole", "\x1b[99~\x1b[200~\x1b[1;9D\x1b[E\x1b,x", {{'x', 0x2D}}},
        {"Ctrl and Alt together name no PC key", "\x1b[1;7D", {}},
        {"an unfinished sequence is dropped whole", "\x1b[1;5", {}},
        {"UTF-8 of code page 437",
         "\xc3\xa9\xce\xb1\xc3\x9f\xce\xb2\xc2\xb2\xe2\x95\x94\xe2\x8c\x82\xc2\xa0",
         {{0x82, 0}, {0xE0, 0}, {0xE1, 0}, {0xE1, 0}, {0xFD, 0}, {0xC9, 0}, {0x7F, 0}, {0xFF, 0}}},
        {"characters outside code page 437 are dropped",
         "\xe2\x82\xac\xe2\x98\xba\xf0\x9f\x98\x80"
         "a",
         {{'a', 0x1E}}},
        {"broken UTF-8 is dropped, what follows is kept",
         "\xff\xc3"
         "a\xe2\x82",
         {{'a', 0x1E}}},
        {"Alt with a non-ASCII character",
         "\x1b\xc3\xa9"
         "b",
         {{'b', 0x30}}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, EraseByte08hMakesBackspaceOf08hAnd7FhCtrlBackspace) {
    EXPECT_EQ(decode_all("\x08\x7f", 0x08), (std::vector<Keystroke>{{0x08, 0x0E}, {0x7F, 0x0E}}));
}

// A sequence split across two reads: every part short of the whole waits.
TEST(KeyDecoder, EveryStartOfASequenceWaitsForTheRest) {
    for (const std::string whole : {"\x1b[1;5D", "\x1b[24;3~", "\x1bOP", "\x1b[[A", "\xe2\x95\x94", "\x1b[13;5u"}) {
        for (std::size_t n = 1; n < whole.size(); ++n) {
            EXPECT_EQ(decode_key(whole.substr(0, n), 0x7F).match, KeyMatch::partial) << whole.substr(0, n);
        }
        const DecodedKey d = decode_key(whole + "x", 0x7F);
        EXPECT_EQ(d.match, KeyMatch::complete);
        EXPECT_EQ(d.length, whole.size());
    }
}

}  // namespace
}  // namespace platform
