/*
 * Checks the string parsers used by the skin. Text markup becomes runs of gaps, icons and text;
 * image descriptions come in plain or keyed form; and attribute values give colours, rectangles,
 * integers and booleans, or fall back to a given default. Each parser is tested on good input and
 * on malformed input.
 */
#include <gtest/gtest.h>

#include "ui/Geometry.h"
#include "ui/ImageDesc.h"
#include "ui/TextMarkup.h"

namespace {

using ui::MarkupRun;
using K = MarkupRun::Kind;

TEST(TextMarkup, MacroListFormsParseIntoRuns) {
    struct Case {
        const char* text;
        std::vector<MarkupRun> runs;
    };
    // {x n} and <x n> give gaps and {i file size n} gives an icon. A string containing any
    // malformed macro, such as {x} without a number or an icon size that is not a number, stays as
    // a single text run.
    const Case cases[] = {
        {"{x 4}{i Image\\macroicons.png 18 2}{x 4}Shift",
         {{K::Gap, "", 4},
          {K::Icon, "Image\\macroicons.png", 0, 18, 2},
          {K::Gap, "", 4},
          {K::Text, "Shift"}}},
        {"<x 6><x 24>Delay 20 ms", {{K::Gap, "", 6}, {K::Gap, "", 24}, {K::Text, "Delay 20 ms"}}},
        {"{x 4}{i macroicons.png 18 3}{x 4}X: -5  Y: 7",
         {{K::Gap, "", 4}, {K::Icon, "macroicons.png", 0, 18, 3}, {K::Gap, "", 4}, {K::Text, "X: -5  Y: 7"}}},
        {"plain {braces} <b> {x} {i a.png x 1}", {{K::Text, "plain {braces} <b> {x} {i a.png x 1}"}}},
        {"{i a.png 4 9}", {{K::Icon, "a.png", 0, 4, 3}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::ParseMarkup(c.text), c.runs) << c.text;
    // Stripping drops the gaps and icons and keeps only the text.
    EXPECT_EQ(ui::StripMarkup("{x 4}{i a.png 18 0}{x 4}20 ms"), "20 ms");
}

TEST(ImageDesc, PlainAndKeyedForms) {
    ui::ImageDesc plain = ui::ParseImageDesc("btn.png");
    EXPECT_EQ(plain.file, "btn.png");
    ui::ImageDesc keyed = ui::ParseImageDesc("file='bk.png' corner='40,8,8,8' source='0,0,10,20' fade='128'");
    EXPECT_EQ(keyed.file, "bk.png");
    EXPECT_EQ(keyed.corner, (ui::Rect{40, 8, 8, 8}));
    EXPECT_EQ(keyed.source, (ui::Rect{0, 0, 10, 20}));
    EXPECT_EQ(keyed.fade, 128);
    EXPECT_TRUE(ui::ParseImageDesc("file='unterminated").IsEmpty()) << "a malformed value draws nothing";
}

TEST(AttributeValues, ParseOrFallBack) {
    EXPECT_EQ(ui::ParseColor("#FF102030"), 0xFF102030u);
    EXPECT_EQ(ui::ParseColor("#102030"), 0xFF102030u) << "six digits are opaque";
    EXPECT_EQ(ui::ParseColor("0x80ABCDEF"), 0x80ABCDEFu);
    // The second argument is the value returned when parsing fails.
    EXPECT_EQ(ui::ParseColor("#GG", 7), 7u);
    EXPECT_EQ(ui::ParseRect("1, 2,3 ,4"), (ui::Rect{1, 2, 3, 4}));
    // Three numbers are not a rectangle, so the default is returned.
    EXPECT_EQ(ui::ParseRect("1,2,3", {9, 9, 9, 9}), (ui::Rect{9, 9, 9, 9}));
    // Trailing text after the digits makes the whole value invalid.
    EXPECT_EQ(ui::ParseInt("12px", -1), -1);
    EXPECT_TRUE(ui::ParseBool("true"));
    EXPECT_FALSE(ui::ParseBool("yes"));
}

}  // namespace
