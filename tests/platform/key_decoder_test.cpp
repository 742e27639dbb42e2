/*
 * Feeds the bytes that terminals send to decode_key and compares the PC keystrokes that come back,
 * each a pair of character and scan code. The two table tests go through decode_all, which takes
 * keys off the front of the text until nothing is left and turns to decode_key_at_timeout when a
 * sequence stays open. The last test calls decode_key directly, since it looks at the match and
 * the length rather than the key. The order of the keys counts, because whole lists are compared.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// Every keystroke in bytes, as the keyboard takes them: a sequence still
// open at the end is settled as after the escape time.
std::vector<Keystroke> decode_all(std::string_view bytes, unsigned char erase = 0x7F) {
    // Stays empty when nothing in the text names a key, which is what the rows with an empty key
    // list expect.
    std::vector<Keystroke> keys;
    while (!bytes.empty()) {
        // The decoder is handed all the remaining bytes, not one sequence, so it has to find the
        // end of the first key itself. With "\x1b[Dx" it must report three bytes for Left and
        // leave the x for the next round.
        DecodedKey d = decode_key(bytes, erase);
        // No more bytes can come here, so a partial match is settled at once: a lone "\x1b"
        // becomes Esc, "\x1bO" becomes Alt-O, and "\x1b[1;5" gives no key.
        if (d.match == KeyMatch::partial) d = decode_key_at_timeout(bytes, erase);
        EXPECT_GT(d.length, 0u);
        // EXPECT_GT only records the failure and goes on. Without this break a length of zero
        // would leave the text as it is and the loop would never end.
        if (d.length == 0) break;
        // Anything but a complete match adds no key, yet its length is still taken off below. That
        // is how "\x1b[99~" vanishes without its two 9s turning up as typed digits.
        if (d.match == KeyMatch::complete) keys.push_back(d.key);
        // The length must not exceed what is left, as remove_prefix is undefined beyond the end of
        // the view.
        bytes.remove_prefix(d.length);
    }
    return keys;
}

// A key without a character has zero in the first place and its scan code in the second: ext(0x48)
// is {0x00, 0x48}, cursor up. The non-ASCII characters in the tables are the other way round, as
// in {0x82, 0}.
constexpr Keystroke ext(unsigned char scan) { return {0x00, scan}; }

struct Case {
    const char* name;
    // A std::string rather than a char pointer, because the Ctrl-Space row holds a zero byte, at
    // which a plain C string would end.
    std::string bytes;
    std::vector<Keystroke> keys;
};

TEST(KeyDecoder, TerminalBytesGiveThePcKeystrokes) {
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x1b"
    // and "a" written as one would be read as the single escape \x1ba. "\x1by" can stay whole, as
    // y is no hex digit. In the modified sequences the number after the semicolon is 1 plus 1 for
    // Shift, 2 for Alt and 4 for Ctrl, so 5 is Ctrl and 7 is Ctrl with Alt.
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
    // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it; the name
    // tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

// The special keys as the common terminals send them, family by family:
// x xterm and VTE, t tmux, L the Linux console, rxvt; "all" where they
// agree. Where a terminal sends the same bytes for two keys, the decoder
// can only give one of them.
struct ReferenceRow {
    const char* key;
    // Not used in decoding: the decoder is never told which terminal it serves. It goes into the
    // failure message, since key names such as "Home" occur in several rows.
    const char* family;
    std::string bytes;
    std::vector<Keystroke> keys;
    // The byte that counts as Backspace; rows that leave it out get 7Fh. It changes what both
    // bytes mean: with 7Fh, the byte 08h is Ctrl-H, {0x08, 0x23}; with 08h it is Backspace, and
    // 7Fh becomes {0x7F, 0x0E}.
    unsigned char erase = 0x7F;
};

// Rows with the same bytes and the same erase byte must expect the same keys, whatever key was
// pressed. "\x1b[23~" is therefore F11 in the Linux console's row for Shift-F1 too.
TEST(KeyDecoder, EverySequenceOfTheCommonTerminalsGivesItsPcKey) {
    const Keystroke enter{0x0D, 0x1C}, ctrl_enter{0x0A, 0x1C}, esc{0x1B, 0x01}, backspace{0x08, 0x0E}, tab{0x09, 0x0F};
    // Ctrl-Enter comes in two extended forms that hold the same numbers in a different order:
    // "\x1b[27;5;13~" has the modifier 5 before the character 13, "\x1b[13;5u" has it after. Both
    // must give the keystroke that "\n" gives.
    const ReferenceRow rows[] = {
        {"Enter", "all", "\r", {enter}},
        {"keypad Enter, keypad application mode", "x", "\x1bOM", {{0x0D, 0xE0}}},
        {"Ctrl-Enter, as Enter", "all", "\r", {enter}},
        {"Ctrl-Enter, modifyOtherKeys", "x", "\x1b[27;5;13~", {ctrl_enter}},
        {"Ctrl-Enter, extended keys", "t", "\x1b[13;5u", {ctrl_enter}},
        {"Ctrl-J", "all", "\n", {ctrl_enter}},
        {"Esc", "all", "\x1b", {esc}},
        {"Alt-Esc: Esc twice", "x L", "\x1b\x1b", {esc, esc}},
        {"Backspace as 7Fh", "t L x", "\x7f", {backspace}},
        {"Backspace as 08h", "x", "\x08", {backspace}, 0x08},
        {"Ctrl-Backspace where Backspace is 08h", "x", "\x7f", {{0x7F, 0x0E}}, 0x08},
        {"Ctrl-H where Backspace is 7Fh", "all", "\x08", {{0x08, 0x23}}},
        {"Tab", "all", "\t", {tab}},
        {"Shift-Tab", "x t", "\x1b[Z", {ext(0x0F)}},
        {"Shift-Tab, as Tab", "L", "\t", {tab}},
        {"Alt-Tab: no key the program takes", "L", "\x1b\t", {}},
        {"Home", "x", "\x1b[H\x1bOH", {ext(0x47), ext(0x47)}},
        {"Home", "t L", "\x1b[1~", {ext(0x47)}},
        {"Home", "rxvt", "\x1b[7~", {ext(0x47)}},
        {"End", "x", "\x1b[F\x1bOF", {ext(0x4F), ext(0x4F)}},
        {"End", "t L", "\x1b[4~", {ext(0x4F)}},
        {"End", "rxvt", "\x1b[8~", {ext(0x4F)}},
        {"Up Down Right Left", "all", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
        {"the same, application cursor mode",
         "all",
         "\x1bOA\x1bOB\x1bOC\x1bOD",
         {ext(0x48), ext(0x50), ext(0x4D), ext(0x4B)}},
        {"PgUp PgDn", "all", "\x1b[5~\x1b[6~", {ext(0x49), ext(0x51)}},
        {"Ins Del", "all", "\x1b[2~\x1b[3~", {ext(0x52), ext(0x53)}},
        {"Ctrl-Left Ctrl-Right", "x t", "\x1b[1;5D\x1b[1;5C", {ext(0x73), ext(0x74)}},
        {"Ctrl-Left Ctrl-Right, as Left and Right", "L", "\x1b[D\x1b[C", {ext(0x4B), ext(0x4D)}},
        {"Ctrl-Left Ctrl-Right", "rxvt", "\x1bOd\x1bOc", {ext(0x73), ext(0x74)}},
        {"Ctrl-Left Ctrl-Right, modifier alone", "rxvt", "\x1b[5D\x1b[5C", {ext(0x73), ext(0x74)}},
        {"Ctrl-Home Ctrl-End", "x t", "\x1b[1;5H\x1b[1;5F", {ext(0x77), ext(0x75)}},
        {"Ctrl-Home Ctrl-End, as Home and End", "L", "\x1b[1~\x1b[4~", {ext(0x47), ext(0x4F)}},
        {"Ctrl-PgUp Ctrl-PgDn", "x t", "\x1b[5;5~\x1b[6;5~", {ext(0x84), ext(0x76)}},
        {"Ctrl-PgUp Ctrl-PgDn, as PgUp and PgDn", "L", "\x1b[5~\x1b[6~", {ext(0x49), ext(0x51)}},
        {"F1 to F4", "x t", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E)}},
        {"F1 to F5",
         "L",
         "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         {ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E), ext(0x3F)}},
        {"F5 to F10",
         "all",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {ext(0x3F), ext(0x40), ext(0x41), ext(0x42), ext(0x43), ext(0x44)}},
        {"F11 F12", "all", "\x1b[23~\x1b[24~", {ext(0x85), ext(0x86)}},
        {"Shift-F1 to Shift-F4",
         "x t",
         "\x1b[1;2P\x1b[1;2Q\x1b[1;2R\x1b[1;2S",
         {ext(0x54), ext(0x55), ext(0x56), ext(0x57)}},
        {"Shift-F5 to Shift-F12",
         "x t",
         "\x1b[15;2~\x1b[17;2~\x1b[18;2~\x1b[19;2~\x1b[20;2~\x1b[21;2~\x1b[23;2~\x1b[24;2~",
         {ext(0x58), ext(0x59), ext(0x5A), ext(0x5B), ext(0x5C), ext(0x5D), ext(0x87), ext(0x88)}},
        {"Shift-F1 Shift-F2, as F11 and F12", "L", "\x1b[23~\x1b[24~", {ext(0x85), ext(0x86)}},
        {"Shift-F3 to Shift-F10",
         "L",
         "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
         {ext(0x56), ext(0x57), ext(0x58), ext(0x59), ext(0x5A), ext(0x5B), ext(0x5C), ext(0x5D)}},
        {"Ctrl-F1 Ctrl-F4 Ctrl-F5 Ctrl-F10 Ctrl-F11 Ctrl-F12",
         "x t",
         "\x1b[1;5P\x1b[1;5S\x1b[15;5~\x1b[21;5~\x1b[23;5~\x1b[24;5~",
         {ext(0x5E), ext(0x61), ext(0x62), ext(0x67), ext(0x89), ext(0x8A)}},
        {"Alt-F1 Alt-F4 Alt-F5 Alt-F10 Alt-F11 Alt-F12",
         "x t",
         "\x1b[1;3P\x1b[1;3S\x1b[15;3~\x1b[21;3~\x1b[23;3~\x1b[24;3~",
         {ext(0x68), ext(0x6B), ext(0x6C), ext(0x71), ext(0x8B), ext(0x8C)}},
        {"Alt with a letter, small and capital",
         "VTE t L",
         "\x1b"
         "a\x1b"
         "A\x1bz",
         {ext(0x1E), ext(0x1E), ext(0x2C)}},
        {"Alt-a by xterm's default: the character a acute", "x", "\xc3\xa1", {{0xA0, 0x00}}},
        {"Alt with 1 to 9, 0, - and =",
         "all",
         "\x1b"
         "1\x1b"
         "9\x1b"
         "0\x1b-\x1b=",
         {ext(0x78), ext(0x80), ext(0x81), ext(0x82), ext(0x83)}},
        {"Ctrl-2, Ctrl-Space, Ctrl-@", "all", std::string(1, '\0'), {ext(0x03)}},
        {"Ctrl-2, extended keys", "t", "\x1b[50;5u", {ext(0x03)}},
        {"Ctrl-PrtSc, as Ctrl-backslash", "L", "\x1c", {{0x1C, 0x2B}}},
        {"Shift with Left and Home: the plain keys", "x t", "\x1b[1;2D\x1b[1;2H", {ext(0x4B), ext(0x47)}},
        {"Ctrl with Up, Down, Ins, Del",
         "x t",
         "\x1b[1;5A\x1b[1;5B\x1b[2;5~\x1b[3;5~",
         {ext(0x8D), ext(0x91), ext(0x92), ext(0x93)}},
        {"Alt with the grey cursor keys",
         "x t",
         "\x1b[1;3H\x1b[1;3A\x1b[5;3~\x1b[1;3D\x1b[1;3C\x1b[1;3F\x1b[1;3B\x1b[6;3~\x1b[2;3~\x1b[3;3~",
         {ext(0x97), ext(0x98), ext(0x99), ext(0x9B), ext(0x9D), ext(0x9F), ext(0xA0), ext(0xA1), ext(0xA2),
          ext(0xA3)}},
    };
    for (const ReferenceRow& row : rows) {
        // The row's own erase byte has to be passed on, or the rows for terminals with Backspace
        // as 08h would be decoded with the default.
        EXPECT_EQ(decode_all(row.bytes, row.erase), row.keys) << row.key << " (" << row.family << ")";
    }
}

// A sequence split across two reads: every part short of the whole waits.
TEST(KeyDecoder, EveryStartOfASequenceWaitsForTheRest) {
    for (const std::string whole : {"\x1b[1;5D", "\x1b[24;3~", "\x1bOP", "\x1b[[A", "\xe2\x95\x94", "\x1b[13;5u"}) {
        // From one byte up to one short of the whole, so neither the empty text nor the finished
        // sequence is asked about. For "\x1bOP" the parts are Esc and Esc O, which must wait here
        // although the timeout would settle them as Esc and Alt-O.
        for (std::size_t n = 1; n < whole.size(); ++n) {
            EXPECT_EQ(decode_key(whole.substr(0, n), 0x7F).match, KeyMatch::partial) << whole.substr(0, n);
        }
        // The extra byte shows that the decoder stops at the end of the sequence: for "\x1b[1;5D"
        // it sees seven bytes and must report six. The joined text is gone after this statement;
        // the checks below read only the match and the length.
        const DecodedKey d = decode_key(whole + "x", 0x7F);
        EXPECT_EQ(d.match, KeyMatch::complete);
        EXPECT_EQ(d.length, whole.size());
    }
}

}  // namespace
}  // namespace platform
