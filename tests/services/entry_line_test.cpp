/*
 * Checks how a data-file line is cut into base name and description, what player command that name
 * yields, and which names count as holding a refused character. One table drives the three cutting
 * functions, the command being built from the name the cut itself gave, while the second test
 * hands names straight to the check.
 */
#include "services/entry_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace klordeck {
namespace {

TEST(EntryLine, NameDescriptionAndPlayerCommand) {
    struct Case {
        Text line;
        Text base_name;
        Text description;
        Text command;
    };
    // In " BEEP LOUD" the blank at position 1 is not probed, so the name runs up to the one at
    // position 6. A tab is no blank: "BEEP\tLoudness" is cut by the nine-character limit alone.
    const Case cases[] = {
        {"BEEP", "BEEP", "", "KLOR BEEP /O"},
        {"BEEP  Loud beep", "BEEP", "  Loud beep", "KLOR BEEP /O"},
        {"ABCDEFGHIJ", "ABCDEFGHI", "J", "KLOR ABCDEFGHI /O"},
        {"ABCDEFGHI X", "ABCDEFGHI", " X", "KLOR ABCDEFGHI /O"},
        {"ABCDEFGH X", "ABCDEFGH", " X", "KLOR ABCDEFGH /O"},
        {" BEEP", " BEEP", "", "KLOR  BEEP /O"},
        {" BEEP LOUD", " BEEP", " LOUD", "KLOR  BEEP /O"},
        {"", "", "", "KLOR  /O"},
        {"BEEP\tLoudness", "BEEP\tLoud", "ness", "KLOR BEEP\tLoud /O"},
        {"X", "X", "", "KLOR X /O"},
        {"BEEP ", "BEEP", " ", "KLOR BEEP /O"},
        {"A B", "A", " B", "KLOR A /O"},
        {"ABCDEFGHI", "ABCDEFGHI", "", "KLOR ABCDEFGHI /O"},
        // Only positions 2 to 9 are probed: a blank in the tenth ends nothing.
        {"ABCDEFGHIJ K", "ABCDEFGHI", "J K", "KLOR ABCDEFGHI /O"},
        {"BEEP\xE9  \xE9t\xE9", "BEEP\xE9", "  \xE9t\xE9", "KLOR BEEP\xE9 /O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line [" + c.line + "]");
        EXPECT_EQ(base_name_of(c.line), c.base_name);
        EXPECT_EQ(description_of(c.line), c.description);
        EXPECT_EQ(player_command_for(base_name_of(c.line)), c.command);
    }
}

TEST(EntryLine, NamesThatWouldSteerTheCommandLineAreRefused) {
    // The NUL case passes its length, since a plain literal would stop at "A".
    for (const Text& name : std::vector<Text>{"A>B", ">", "X|Y", "<IN", "ABCDEFGH|", "BEEP\tLoud", "-oL\tBEEP",
                                              "\x1b]2;X", "A\x7f", "A\x01", Text("A\0B", 3), "\x1f"})
        EXPECT_TRUE(holds_refused_character(name)) << name;
    // "-oLX" passes while "-oL\tBEEP" above is refused: the tab decides, not the dash.
    for (const Text name : {"BEEP", "", " BEEP", "A&B", "A;B", "$X", "A/B", "-oLX", "BEEP\xE9", "\x80\xFF"})
        EXPECT_FALSE(holds_refused_character(name)) << name;
}

}  // namespace
}  // namespace klordeck
