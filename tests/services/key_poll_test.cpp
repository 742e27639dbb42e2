/*
 * Checks what key_poll hands back from scripted keystrokes, from bytes typed at a terminal and
 * from redirected standard input, and how translate_keystroke sorts extended keys into classes and
 * editing commands. Each input source is a local object set up before the polling, which runs
 * inside run_to_ending so that an ending of the program comes back as a result the test can
 * examine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/keyboard_input_test_support.h"

namespace klordeck {
namespace {

using namespace keyboard_test;

struct PollCase {
    const char* name;
    std::vector<Keystroke> keys;
    std::string first_poll;
};

TEST(KeyPoll, GivesOneKeyOrNothing) {
    using namespace std::string_literals;
    // An extended key comes back as two characters, NUL and then its scan code. The s suffix keeps
    // that leading NUL, where a plain literal would become an empty string. A dropped Ctrl-Break
    // does not use up the poll: with "n" behind it, the same call gives "n".
    const PollCase cases[] = {
        {"nothing typed", {}, ""},
        {"a letter", script({"y"}), "y"},
        {"F1", {kF1}, "\0\x3B"s},
        {"Left", {kLeft}, "\0\x4B"s},
        {"Alt-Y", {ext(0x15)}, "\0\x15"s},
        {"Ctrl-PgUp, a pass-through key", {ext(0x84)}, "\0\x84"s},
        {"Ctrl-C is the character 03h", script({"\x03"}), "\x03"},
        {"Ctrl-Break is dropped", {kCtrlBreak}, ""},
        {"after a dropped Ctrl-Break the next key", script({kCtrlBreak, "n"}), "n"},
        {"FDh is ignored", {Keystroke{0xFD, 0}}, ""},
        {"an extended key outside the table is ignored", {ext(0xA5)}, ""},
        {"a grey key marked E0h", {Keystroke{0xE0, 0x4B}}, "\0\x4B"s},
    };
    for (const PollCase& c : cases) {
        testing_support::ScriptedKeystrokes keys(c.keys);
        // The starting value tells a poll that gave nothing, which leaves "", from one that never
        // returned.
        Text got = "unset";
        const testing_support::Ended ended = testing_support::run_to_ending([&] { got = key_poll(); });
        EXPECT_EQ(got, c.first_poll) << c.name;
        EXPECT_EQ(ended.output, "") << c.name;  // no echo
    }
}

// Every extended key against the PC's table of key classes, written out
// here in its own ranges, and the command of each editing key.
TEST(KeystrokeTranslation, EveryScanCodeHasTheClassOfTheKeyTable) {
    // Both bounds belong to the range, so a single scan code has first equal to last.
    struct Range {
        int first, last;
        KeyClass key_class;
    };
    // The ranges do not overlap, so their order is free. A code in none of them, such as 4Ah or
    // A5h, keeps the class discarded.
    const Range table[] = {
        {0x3B, 0x44, KeyClass::function_key},  {0x85, 0x86, KeyClass::function_key},
        {0x87, 0x8C, KeyClass::other_special}, {0x10, 0x19, KeyClass::other_special},
        {0x1E, 0x26, KeyClass::other_special}, {0x2C, 0x32, KeyClass::other_special},
        {0x47, 0x48, KeyClass::editing},       {0x4B, 0x4B, KeyClass::editing},
        {0x4D, 0x4D, KeyClass::editing},       {0x4F, 0x50, KeyClass::editing},
        {0x52, 0x53, KeyClass::editing},       {0x73, 0x77, KeyClass::editing},
        {0x03, 0x03, KeyClass::pass_through},  {0x0F, 0x0F, KeyClass::pass_through},
        {0x49, 0x49, KeyClass::pass_through},  {0x51, 0x51, KeyClass::pass_through},
        {0x54, 0x72, KeyClass::pass_through},  {0x78, 0x84, KeyClass::pass_through},
    };
    // The counter is an int because an unsigned char would wrap from FFh to 0 and the loop would
    // not end.
    for (int scan = 0x01; scan <= 0xFF; ++scan) {
        KeyClass expected = KeyClass::discarded;
        for (const Range& r : table)
            if (scan >= r.first && scan <= r.last) expected = r.key_class;
        const TranslatedKey key = translate_keystroke(ext(static_cast<unsigned char>(scan)));
        EXPECT_EQ(key.key_class, expected) << std::hex << scan;
        // The scan code is reported for discarded keys too.
        EXPECT_EQ(key.code, scan);
    }
    // The editing class does not promise a command: Up, scan code 48h, lies in an editing range
    // and still gives none, as do the other three at the end of the table.
    const struct {
        Keystroke key;
        EditingCommand command;
    } commands[] = {
        {kHome, EditingCommand::start_of_line},
        {kEnd, EditingCommand::end_of_line},
        {kLeft, EditingCommand::cursor_left},
        {kRight, EditingCommand::cursor_right},
        {kCtrlLeft, EditingCommand::word_left},
        {kCtrlRight, EditingCommand::word_right},
        {kCtrlEnd, EditingCommand::erase_to_end},
        {kIns, EditingCommand::toggle_insert},
        {kDel, EditingCommand::delete_character},
        {kUp, EditingCommand::none},
        {kDown, EditingCommand::none},
        {kCtrlHome, EditingCommand::none},
        {kCtrlPgDn, EditingCommand::none},
    };
    for (const auto& c : commands) EXPECT_EQ(translate_keystroke(c.key).editing, c.command) << int(c.key.scan);
}

TEST(KeyPoll, TerminalBytes) {
    // The bytes hold four keys: the sequences for Left and F1, the letter y, and an Esc that
    // nothing follows, which is given as itself.
    testing_support::TypedAtTheTerminal typed("\x1b[D\x1bOPy\x1b");
    std::vector<Text> polls;
    testing_support::run_to_ending([&] {
        // The fifth poll finds nothing left and must give an empty text.
        for (int i = 0; i < 5; ++i) polls.push_back(key_poll());
    });
    EXPECT_EQ(polls, (std::vector<Text>{std::string("\0\x4B", 2), std::string("\0\x3B", 2), "y", "\x1b", ""}));
}

// Redirected: every byte as it is, then the normal end at the end of input.
TEST(KeyPoll, RedirectedStandardInputEndsTheProgramAtItsEnd) {
    // The length is passed because the input holds a NUL, which here comes back as one character
    // and does not start an extended key.
    testing_support::RedirectedInput input(std::string("y\0\xFE\r", 4));
    std::vector<Text> polls;
    const testing_support::Ended ended = testing_support::run_to_ending([&] {
        // The loop has no exit of its own: the poll that meets the end of input ends the run, and
        // the texts gathered before it stay in polls.
        for (;;) polls.push_back(key_poll());
    });
    EXPECT_EQ(polls, (std::vector<Text>{"y", std::string(1, '\0'), "\xFE", "\r"}));
    EXPECT_EQ(current_error_number(), 0);
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.output, "");
}

}  // namespace
}  // namespace klordeck
