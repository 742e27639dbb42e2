/*
 * Runs whole line entries and checks the finished text, the number of bells and the exact bytes on
 * standard output. Keys reach the entry by three routes: as ready keystrokes from a script, as raw
 * terminal bytes that are decoded first, and as redirected standard input. In each test the source
 * of the keys is set up before the entry runs and stays alive until it has ended. An entry ends
 * with Enter, with the break, or with an error when redirected input runs out, and only Enter
 * yields a text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/keyboard_input_test_support.h"

namespace klordeck {
namespace {

using namespace keyboard_test;

// One entry from its first key to Enter. The keys have to end in CR: when they run out before it,
// the entry ends with the break and gives no text.
struct EntryCase {
    const char* name;
    std::vector<Keystroke> keys;  // all of them waiting at once, as when pasted
    std::string text;
    int bells;
};

// The longest text an entry holds. Typed ahead it makes 15 groups of 16 and a last group of 15, so
// it just gets in whole.
const std::string k255(255, 'a');

// Line entry from the keyboard, standard output redirected (as in every
// test): the bells go there as they ring, then the finished text and its
// line break, and nothing else.
TEST(LineEntry, EditingKeysGiveTheText) {
    // In the rows at the limit, F1 does nothing to the text but parts the keys into groups.
    // Without it the last 15 of the 255 characters and the "b" would form one group of 16, which
    // would be dropped whole and leave 240. The refused tab starts at index 250 and would need 6
    // blanks to reach 256. Literals are split after a hex escape where the next letter is a hex
    // digit, which would otherwise become part of the escape.
    const EntryCase cases[] = {
        {"overwrite is the default", script({"abc", kLeft, kLeft, "X\r"}), "aXc", 0},
        {"Ins before X inserts", script({"abc", kLeft, kLeft, kIns, "X\r"}), "aXbc", 0},
        {"Left switches insert off", script({"abc", kIns, kLeft, kLeft, "X\r"}), "aXc", 0},
        {"Right at the end adds a blank", script({"ab", kRight, "\r"}), "ab ", 0},
        {"Backspace at index 0 takes the character under the cursor", script({"abc", kHome, kBackspace, "\r"}), "bc",
         0},
        {"Backspace inside, insert mode kept", script({"abc", kLeft, kIns, kBackspace, "X\r"}), "aXc", 0},
        {"Backspace on an empty entry", script({kBackspace, "\r"}), "", 0},
        {"Tab at index 3", script({"abc", kTab, "\r"}), "abc     ", 0},
        {"Tab at index 8", script({"abcdefgh", kTab, "\r"}), "abcdefgh        ", 0},
        {"Tab in insert mode pushes the text right", script({"ab", kHome, kIns, kTab, "\r"}), "        ab", 0},
        {"Esc erases the text", script({"abc", kEsc, "d\r"}), "d", 0},
        {"Ctrl-U erases the text",
         script({"abc\x15"
                 "d\r"}),
         "d", 0},
        {"Enter on an empty entry", script({"\r"}), "", 0},
        {"Del under the cursor, and at the end nothing", script({"abc", kHome, kDel, kEnd, kDel, "\r"}), "bc", 0},
        {"Ctrl-E and Ctrl-End cut the text at the cursor", script({"abcdef", kHome, kRight, kRight, "\x05\r"}), "ab",
         0},
        {"Ctrl-End", script({"abcdef", kLeft, kLeft, kCtrlEnd, "\r"}), "abcd", 0},
        {"Ctrl-K and Ctrl-N", script({"abc\x0bX\x0eY\r"}), "XbcY", 0},
        {"Ctrl-R toggles insert", script({"abc", kHome, "\x12X\r"}), "Xabc", 0},
        {"Ctrl-J switches insert off", script({"abc", kHome, kIns, "\nX\r"}), "Xbc", 0},
        {"Ctrl-] and Ctrl-\\ move the cursor", script({"abc\x1d\x1d\x1d\x1cX\r"}), "aXc", 0},
        {"word left over blanks and a word", script({"one two  ", kCtrlLeft, "X\r"}), "one Xwo  ", 0},
        {"word left twice, Ctrl-B", script({"one two\x02\x02X\r"}), "Xne two", 0},
        {"word right stops at the next word", script({"ab, cd", kHome, kCtrlRight, "X\r"}), "ab, Xd", 0},
        {"word right at the last word goes to the end", script({"ab cd", kHome, "\x06\x06X\r"}), "ab cdX", 0},
        {"typed control characters stay in the text", script({"a\x01\x04\x19\r"}), "a\x01\x04\x19", 0},
        {"Ctrl-Z rings and stores nothing",
         script({"a\x1a"
                 "b\r"}),
         "ab", 1},
        {"keys without a command ring the bell",
         script({"ab", kUp, kDown, kPgUp, "\x0c", kAltA, kCtrlHome, kCtrlPgDn, kShiftTab, kShiftF11, "\x07\x1e\x1f\r"}),
         "ab", 12},
        {"F1 to F12 and Ctrl-T do nothing",
         script({"a", ext(0x3B), ext(0x3C), ext(0x3D), ext(0x3E), ext(0x3F), ext(0x40), ext(0x41), ext(0x42), ext(0x43),
                 ext(0x44), kF11, kF12,
                 "\x14"
                 "b\r"}),
         "ab", 0},
        {"FDh from the keyboard is ignored", script({"a", Keystroke{0xFD, 0}, "b\r"}), "ab", 0},
        {"extended keys outside the table are ignored", script({"a", ext(0x01), ext(0xA5), "b\r"}), "ab", 0},
        {"a grey key marked E0h acts, the character E0h is typed",
         script({"ab", Keystroke{0xE0, 0x4B}, Keystroke{0xE0, 0}, "\r"}), "a\xE0", 0},
        {"one more than 255 rings and changes nothing", script({k255, kF1, "b\r"}), k255, 1},
        {"at 255 overwrite inside the text still replaces", script({k255, kF1, kHome, "b\r"}), "b" + k255.substr(1), 0},
        {"at 255 insert inside the text rings", script({k255, kF1, kHome, kIns, "b\r"}), k255, 1},
        {"a tab that would pass 255 is refused whole", script({k255.substr(0, 250), kF1, kTab, "\r"}),
         k255.substr(0, 250), 1},
        {"Right at the end of 255 rings", script({k255, kRight, "\r"}), k255, 1},
        // Typed ahead, the keys go in groups of 16: the group that would pass
        // 255 is dropped whole.
        {"a burst of 256 keeps 15 groups", script({std::string(256, 'a'), "\r"}), std::string(240, 'a'), 1},
    };
    for (const EntryCase& c : cases) {
        testing_support::ScriptedKeystrokes scripted(c.keys);
        const EntryRun run = run_line_entry();
        EXPECT_EQ(run.text, c.text) << c.name;
        EXPECT_EQ(run.bells, c.bells) << c.name;
        // Compares the whole output, so an echo of the keys or a redrawn line would fail. The
        // Ctrl-Z row, for example, must give the bell, "ab" and CR LF.
        EXPECT_EQ(run.output, std::string(std::size_t(c.bells), '\a') + c.text + "\r\n") << c.name;
    }
}

TEST(LineEntry, CtrlCAndCtrlBreakEndWithBreakAndTheTextIsLost) {
    // The second script has more keys after the break, Enter among them: they must neither finish
    // the entry nor show up in the output.
    for (const auto& keys : {script({"abc", kLeft, "\x03"}), script({"abc", kCtrlBreak, "def\r"})}) {
        testing_support::ScriptedKeystrokes scripted(keys);
        const EntryRun run = run_line_entry();
        EXPECT_EQ(run.ending_error, kMsgBreak);
        EXPECT_EQ(run.output, "*Break*");
    }
}

TEST(LineEntry, TerminalBytesThroughTheDecoder) {
    // Left, Home and End as xterm sends them, a lone Esc, Backspace as 7Fh, an
    // unknown sequence and a character outside code page 437 dropped.
    {
        // The two Lefts put the cursor on "b" and X overwrites it, giving "aXc". Home and
        // Backspace then take the "a", and End goes behind "Xc". The three bytes E2 82 AC are the
        // dropped character; C3 A9 is in the code page, as 82h.
        testing_support::TypedAtTheTerminal typed("abc\x1b[D\x1b[DX\x1bOH\x7f\x1b[99~\x1bOF\xe2\x82\xac\xc3\xa9\r");
        EXPECT_EQ(run_line_entry().text, "Xc\x82");
    }
    testing_support::TypedAtTheTerminal typed("abc\x1b");
    EXPECT_EQ(run_line_entry().output, "*Break*");  // Esc erased, then the keys ran out
}

struct RedirectedCase {
    const char* name;
    std::string input;
    // Finished entries only: a last line without its CR does not count.
    std::vector<std::string> entries;  // the texts, in turn
    std::string output;                // what standard output gets
    // 0 marks a row that is about its entries only; it still ends by running out of input.
    ErrorNumber ending;                // how the last entry ends
};

// Redirected standard input and output: no echo; each byte is the key of
// its character code.
TEST(LineEntry, RedirectedStandardInput) {
    // In the row of control bytes, 08h takes the "c", 1Bh erases the rest, 02h goes from behind
    // "de" back to its start, and X overwrites the "d". The row with 00h gives its length of 6,
    // since the string would otherwise stop at the NUL.
    const RedirectedCase cases[] = {
        {"CR LF: the LF is a line feed, nothing",
         "abc\r\ndef\r\n",
         {"abc", "def"},
         "abc\r\ndef\r\n\r\nInput past end of file",
         kInputPastEndOfFile},
        {"a last line without CR", "abc", {}, "\r\nInput past end of file", kInputPastEndOfFile},
        {"1Ah rings like FEh, and nothing is stored",
         "a\x1a"
         "b\r",
         {"ab"},
         "\aab\r\n",
         0},
        {"FDh is kept, 00h is FEh, FEh rings",
         std::string("a\xFD\0\xFE"
                     "b\r",
                     6),
         {"a\xFD\xFE"
          "b"},
         "\aa\xFD\xFE"
         "b\r\n",
         0},
        {"control bytes act as their keys",
         "abc\x08\x1b"
         "de\x02X\r",
         {"Xe"},
         "Xe\r\n",
         0},
        {"03h is the break",
         "ab\x03"
         "cd\r",
         {},
         "*Break*",
         kMsgBreak},
    };
    for (const RedirectedCase& c : cases) {
        testing_support::RedirectedInput input(c.input);
        std::vector<std::string> entries;
        // The loop has no exit of its own: the error or the break inside line_entry ends it. The
        // list is captured by reference, so the entries read before that are still there to
        // compare.
        const testing_support::Ended ended = testing_support::run_to_ending([&] {
            for (;;) entries.push_back(line_entry());
        });
        EXPECT_EQ(entries, c.entries) << c.name;
        // Only the start is compared, because rows with ending 0 leave out the end-of-file message
        // that follows their text.
        EXPECT_EQ(ended.output.substr(0, c.output.size()), c.output) << c.name;
        EXPECT_EQ(current_error_number(), c.ending ? c.ending : kInputPastEndOfFile) << c.name;
    }
}

}  // namespace
}  // namespace klordeck
