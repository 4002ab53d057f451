// The text check over small skins that show each fault it must find: a Thai text in a face
// without Thai, a German text one character too long for its button, and texts that only
// show on another tab or once a hidden control appears.
#include "ui/win32/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/TempFolder.h"
#include "tests/win32/skin/SkinTextCheck.h"
#include "ui/Font.h"
#include "ui/PaintManager.h"
#include "ui/win32/FontCache.h"
#include "ui/win32/GdiCanvas.h"

namespace {

using skincheck::TextFinding;

// Nine characters. The width test measures it whole and without its last character, which gives a
// button exactly one character too narrow.
constexpr const char* kGermanSave = "Speichern";
// The Thai text for *001. The glyph test expects it to be flagged when the Thai option uses font 5
// (Tahoma) and to pass when it uses font 8.
constexpr const char* kThaiSave = "บันทึก";

// Creates any missing parent folders first, so the Languages and XML subfolders appear on the
// first write. Binary mode writes the bytes unchanged, which keeps the UTF-8 Thai bytes and the
// line ends as given.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Width of `text` in the skin's Tahoma 12 at 100 %, measured as the toolkit measures.
int tahomaWidth(const std::string& text) {
    // Sets the scale to 100 before measuring, because check() runs the checker at 100 % only. A
    // width taken at another scale would not match the needed and available widths the German test
    // compares.
    ui::CPaintManagerUI::SetScale(100);
    ui::FontTable table;
    ui::win32::FontCache fonts;
    // A memory DC compatible with the screen is enough to measure text. It is deleted after the
    // measure, so each call leaves no DC behind.
    HDC dc = CreateCompatibleDC(nullptr);
    // Fetches Tahoma 12 through a fresh FontTable and FontCache, the same face and size as font 0,
    // which the save button draws in. Only the width of the measured line is kept.
    int width = ui::win32::MeasureLine(dc, fonts.Get(table, {"Tahoma", 12}), text).cx;
    DeleteDC(dc);
    return width;
}

// Each test gets its own temporary skin root. writeSkin lays out the language files and the main
// layout there, check runs the checker over them, and about keeps the findings for one control.
class SkinTextCheckTest : public testing::Test {
protected:
    // A main window whose Thai option draws in `thaiFont`, with a button `buttonWidth` wide
    // showing *001 and `extra` controls after it.
    void writeSkin(int thaiFont, int buttonWidth, const std::string& extra = "") {
        // English texts are short, so in the German test only the German text can fail. German
        // *002 is long on purpose, to overflow the narrow labels in the hidden-control and
        // ellipsis tests.
        write(folder / "Languages" / "English.xml",
              R"(<Language><Text id="*001" value="Save"/><Text id="*002" value="Ok"/></Language>)");
        write(folder / "Languages" / "Germany.xml",
              std::string(R"(<Language><Text id="*001" value=")") + kGermanSave +
                  R"("/><Text id="*002" value="Eine viel zu lange Beschriftung"/></Language>)");
        // Defines only *001, so only the save button gets Thai text.
        write(folder / "Languages" / "Thailand.xml",
              std::string(R"(<Language><Text id="*001" value=")") + kThaiSave + R"("/></Language>)");
        // The layout is spliced around three values: the Thai option's font id, the save button's
        // width, and the extra controls that follow the save button in the second row. Fonts 0 and
        // 5 are both Tahoma 12, so the two halves of the glyph test differ only in the Thai
        // option's face.
        write(folder / "XML" / "main_frame.xml",
              R"(<Window size="600,200">
  <Font id="0" name="Tahoma" size="12" default="true"/>
  <Font id="5" name="Tahoma" size="12"/>
  <Font id="8" name="Leelawadee UI" size="12"/>
  <VerticalLayout>
    <HorizontalLayout name="language_option" height="30">
      <Option name="language_1" width="80" userdata="English.xml" text="English" font="5"/>
      <Option name="language_2" width="80" userdata="Germany.xml" text="German" font="5"/>
      <Option name="language_3" width="80" userdata="Thailand.xml" text="Thai" font=")" +
                  std::to_string(thaiFont) + R"("/>
    </HorizontalLayout>
    <HorizontalLayout height="30">
      <Button name="save" text="%{*001}" width=")" +
                  std::to_string(buttonWidth) + R"(" height="30" font="0"/>)" + extra + R"(
    </HorizontalLayout>
  </VerticalLayout>
</Window>)");
    }

    // Runs the checker on this skin for the given language files at 100 % only. Every finding is
    // printed, so a failed assertion can be read against the full list. Read errors or a zero text
    // count fail the test without stopping it, and the findings are still returned.
    std::vector<TextFinding> check(std::vector<std::string> languages) {
        skincheck::TextCheckOptions options;
        options.skin = folder.path();
        options.languages = std::move(languages);
        options.scales = {100};
        skincheck::TextCheckReport report = skincheck::checkSkinTexts(options);
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        EXPECT_GT(report.texts, 0);
        for (const TextFinding& f : report.findings)
            std::printf("    %s\n", skincheck::describe(f).c_str());
        return report.findings;
    }

    // Keeps the findings whose control name matches exactly, in report order. This lets a test
    // assert on one control and ignore findings for the option buttons or the extra controls.
    static std::vector<TextFinding> about(const std::vector<TextFinding>& all, const std::string& control) {
        std::vector<TextFinding> found;
        std::copy_if(all.begin(), all.end(), std::back_inserter(found),
                     [&](const TextFinding& f) { return f.control == control; });
        return found;
    }

    // writeSkin rewrites the same files each time, so a second writeSkin in one test replaces the
    // first skin in place.
    testing_support::TempFolder folder;
};

TEST_F(SkinTextCheckTest, ThaiTextInALatinOnlyFaceHasNoGlyphsItsOwnFaceHasThem) {
    writeSkin(5, 200);
    std::vector<TextFinding> latin = about(check({"Thailand.xml"}), "save");
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(latin[0].language, "Thailand.xml");
    EXPECT_EQ(latin[0].text, kThaiSave);
    // rfind(prefix, 0) == 0 checks that the problem begins with the prefix. The rest of the
    // message may name several code points.
    EXPECT_EQ(latin[0].problem.rfind("missing glyphs in \"Tahoma\"", 0), 0u) << latin[0].problem;
    EXPECT_NE(latin[0].problem.find("U+0E1A"), std::string::npos) << "บ is named";

    writeSkin(8, 200);
    EXPECT_TRUE(about(check({"Thailand.xml"}), "save").empty())
        << "Leelawadee UI (Waree in the test prefix) has every Thai glyph";
}

TEST_F(SkinTextCheckTest, GermanTextOneCharacterTooLongForItsButtonFails) {
    // fits is the width of all nine characters and oneShort the width of the first eight. The
    // assertion guards the premise that dropping a character narrows the text.
    const int fits = tahomaWidth(kGermanSave);
    const int oneShort = tahomaWidth(std::string(kGermanSave).substr(0, 8));
    ASSERT_LT(oneShort, fits);

    // The button is oneShort wide, so German must report needed = fits and available = oneShort.
    // English on the same button must yield nothing.
    writeSkin(8, oneShort);
    std::vector<TextFinding> findings = about(check({"English.xml", "Germany.xml"}), "save");
    ASSERT_EQ(findings.size(), 1u) << "the English text fits";
    EXPECT_EQ(findings[0].language, "Germany.xml");
    EXPECT_EQ(findings[0].problem, "too wide");
    EXPECT_EQ(findings[0].needed, fits);
    EXPECT_EQ(findings[0].available, oneShort);

    // With the button exactly as wide as the text, no finding is expected. Only a text strictly
    // wider than its control fails.
    writeSkin(8, fits);
    EXPECT_TRUE(about(check({"Germany.xml"}), "save").empty()) << "a text exactly as wide fits";
}

TEST_F(SkinTextCheckTest, TextsOnOtherTabsAndInHiddenControlsAreChecked) {
    // Puts *002 in a hidden 40 px label, on both pages of a 60 px TabLayout, and in a hidden label
    // inside the second page. Each control must give exactly one too-wide finding, whatever its
    // visibility or tab.
    writeSkin(8, 200, R"(
      <Label name="later" text="%{*002}" width="40" visible="false"/>
      <TabLayout width="60"><Label name="first" text="%{*002}"/>
        <VerticalLayout><Label name="second" text="%{*002}"/><Label name="deeper" text="%{*002}" visible="false"/></VerticalLayout>
      </TabLayout>)");
    std::vector<TextFinding> findings = check({"Germany.xml"});
    for (const char* name : {"later", "first", "second", "deeper"}) {
        std::vector<TextFinding> of = about(findings, name);
        ASSERT_EQ(of.size(), 1u) << name;
        EXPECT_EQ(of[0].problem, "too wide") << name;
    }
}

TEST_F(SkinTextCheckTest, ControlsTheSkinLetEndWithAnEllipsisMayBeCut) {
    // The same long text in a 40 px label overflows in the previous test. Here it gives no finding
    // because the label sets ellipsisallowed.
    writeSkin(8, 200, R"(<Label name="macro_name" text="%{*002}" width="40" ellipsisallowed="true"/>)");
    EXPECT_TRUE(about(check({"Germany.xml"}), "macro_name").empty());
}

TEST_F(SkinTextCheckTest, FacesAStockWindowsLacksAreReported) {
    writeSkin(8, 200);
    std::ifstream in(folder / "XML" / "main_frame.xml", std::ios::binary);
    std::string skin((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 13 is the length of "Leelawadee UI", so the whole face name is replaced and the rest of the
    // layout stays unchanged.
    skin.replace(skin.find("Leelawadee UI"), 13, "Waree");
    write(folder / "XML" / "main_frame.xml", skin);
    std::vector<TextFinding> findings = about(check({"Thailand.xml"}), "save");
    ASSERT_FALSE(findings.empty());
    // Only the first finding for save is checked, so the stock-face report must come before any
    // other finding for that control.
    EXPECT_EQ(findings[0].problem, "face \"Waree\" is not on a stock Windows");
}

}  // namespace
