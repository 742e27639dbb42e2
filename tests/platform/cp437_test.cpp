#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphButNulAndBlankLookAlike) {
    std::set<char32_t> glyphs;
    for (int byte = 0; byte < 256; ++byte) glyphs.insert(cp437_glyph((unsigned char)byte));
    EXPECT_EQ(glyphs.size(), 255u);
    EXPECT_EQ(cp437_glyph(0x00), U' ');
}

TEST(Cp437, GlyphsInUtf8AndWithoutIt) {
    struct {
        unsigned char byte;
        std::string utf8;
        std::string plain;
    } const cases[] = {
        {'A', "A", "A"},       {0x00, " ", " "},      {0x01, "\u263A", "?"},  // the control bytes have pictures
        {0x07, "\u2022", "?"}, {0x1B, "\u2190", "?"}, {0x7F, "\u2302", "?"}, {0x82, "\u00E9", "?"},
        {0xB0, "\u2591", "?"}, {0xC9, "\u2554", "?"}, {0xE1, "\u00DF", "?"}, {0xFF, "\u00A0", "?"},
    };
    const GlyphTable utf8 = cp437_glyph_table(utf8_of);
    const GlyphTable plain = cp437_glyph_table(ascii_of);
    for (const auto& c : cases) {
        EXPECT_EQ(utf8[c.byte], c.utf8) << int(c.byte);
        EXPECT_EQ(plain[c.byte], c.plain) << int(c.byte);
    }
}

// A set that has a glyph sends it; where its bytes would be a control (a
// set that puts its letters there), the glyph is '?' as if it lacked it.
TEST(Cp437, AGlyphTableKeepsControlsOffTheTerminal) {
    const GlyphTable table = cp437_glyph_table([](char32_t code) -> std::optional<std::string> {
        if (code == 0x00E9) return std::string("\x1b");
        if (code == 0x263A) return std::string("\xAA");
        return std::nullopt;
    });
    EXPECT_EQ(table[0x82], "?");
    EXPECT_EQ(table[0x01], "\xAA");
}

}  // namespace
}  // namespace platform
