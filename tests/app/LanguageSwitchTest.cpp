/*
 * Tests how the main window switches language, from the "language_N" options or from
 * "language_combo", driven through the host. Each test opens the window, waits for its start-up
 * jobs and clears the broadcasts they left. It then checks the title, the global text table
 * (ui::Text), the cached texts, the broadcast sent to the pages and the paint manager's font
 * tables. Missing, undefined and damaged language files are covered too. Combo item i stands for
 * option "language_{i+1}": item 1 is "language_2", which is Russian.
 */
#include "tests/support/MainFrameFixture.h"

#include "keys/CurrentLanguage.h"
#include "settings/PreferencesFile.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/DialogBuilder.h"
#include "ui/PaintManager.h"
#include "ui/TextTable.h"

namespace {

using namespace testing_support;

class LanguageSwitchTest : public MainFrameTest {
protected:
    // The title is the text of id *088, so it follows every switch, and it shows the bare id when
    // no loaded file defines it.
    std::string Title() { return frame->GetTitle(); }
};

// With no language remembered, the window opens with the English texts.
TEST_F(LanguageSwitchTest, StartsInTheFirstOptionsLanguage) {
    OpenMainFrame();
    EXPECT_EQ(Title(), "Talvoran");
    EXPECT_EQ(cachedLanguageTexts().text015, "Delay");
}

TEST_F(LanguageSwitchTest, OptionSwitchRenamesKeepsMissingIdsAndBroadcasts) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    // Discards the broadcasts left by the start-up read, so the check below sees only what the
    // switch sent.
    Broadcasts();
    ASSERT_TRUE(Host().Click("language_2"));
    // Delivers whatever the click posted before the texts and broadcasts are checked.
    system.PumpUntilIdle();
    EXPECT_EQ(Title(), "Талворан");
    EXPECT_EQ(ui::Text("*200"), "French") << "Russian lacks *200, so the English text stays";
    EXPECT_EQ(cachedLanguageTexts().text015, "Задержка");
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"Change_Language_Profile"}));
    auto* combo = dynamic_cast<ui::CComboUI*>(frame->GetPaintManager().FindControl("language_combo"));
    EXPECT_EQ(combo->GetText(), "Russian") << "the combo shows the chosen language too";
}

TEST_F(LanguageSwitchTest, TitleShowsTheIdWhenNoFileDefinesIt) {
    // This English file defines only *015, so *088 has no text anywhere.
    skin.Write("Languages\\English.xml", R"(<Language><Text id="*015" value="Delay"/></Language>)");
    OpenMainFrame();
    EXPECT_EQ(Title(), "*088");
}

// The combo switches every text at once, as the options do: the title, the cached texts and
// the pages (the broadcast), not only the texts looked up from then on.
TEST_F(LanguageSwitchTest, ComboSwitchChangesEveryTextAsTheOptionsDo) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    Broadcasts();
    ASSERT_TRUE(Host().PickComboItem("language_combo", 1));
    system.PumpUntilIdle();
    EXPECT_EQ(ui::Text("*088"), "Талворан");
    EXPECT_EQ(Title(), "Талворан");
    EXPECT_EQ(cachedLanguageTexts().text015, "Задержка");
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"Change_Language_Profile"}));
    EXPECT_EQ(currentLanguageName(), "Russian");
    auto* option = dynamic_cast<ui::COptionUI*>(frame->GetPaintManager().FindControl("language_2"));
    EXPECT_TRUE(option->IsSelected()) << "the option of the combo's language is marked";
}

// Fonts that draw a language's own name keep their faces, and every other font, including the
// default, takes the chosen language's face.
TEST_F(LanguageSwitchTest, LanguageOptionFontsKeepTheirFacesOthersTakeTheChosenOne) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(Host().Click("language_3"));  // 简体中文 in font 2
    const ui::FontTable& fonts = frame->GetPaintManager().Fonts();
    EXPECT_EQ(fonts.Get(0).face, "Tahoma") << "font 0 draws the other language names";
    EXPECT_EQ(fonts.Get(1).face, "Noto Sans CJK SC");
    EXPECT_EQ(fonts.Get(1).size, 16) << "a re-created font keeps its size";
    EXPECT_TRUE(fonts.Get(1).bold);
    EXPECT_EQ(fonts.Get(2).face, "Noto Sans CJK SC");
    EXPECT_EQ(fonts.Default().face, "Noto Sans CJK SC");
    EXPECT_EQ(Title(), "塔尔沃兰");
}

TEST_F(LanguageSwitchTest, ComboSwitchAppliesTheLanguagesFaceHereAndToWindowsBuiltLater) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_TRUE(Host().PickComboItem("language_combo", 2));  // 简体中文, whose option draws in font 2
    const ui::FontTable& fonts = frame->GetPaintManager().Fonts();
    EXPECT_EQ(fonts.Get(1).face, "Noto Sans CJK SC");
    EXPECT_EQ(fonts.Get(0).face, "Tahoma") << "font 0 draws the other language names";
    auto* combo = dynamic_cast<ui::CComboUI*>(frame->GetPaintManager().FindControl("language_combo"));
    EXPECT_EQ(combo->GetShownFont(), 2) << "the chosen name shows in its item's own font";

    // A second paint manager, built after the switch, shows that the chosen face is also applied
    // to fonts declared by windows created later.
    ui::CPaintManagerUI later;
    ui::BuildResult built = ui::CDialogBuilder().CreateFromXml(
        R"(<Window><Font id="0" name="Tahoma" size="12"/><Font id="3" name="Tahoma" size="11" bold="true"/><Label/></Window>)",
        nullptr, &later);
    ASSERT_TRUE(built);
    later.AttachDialog(built.root);
    // Font 3 is declared as Tahoma, 11, bold, and comes out in the chosen face while keeping its
    // size and boldness.
    EXPECT_EQ(later.Fonts().Get(3).face, "Noto Sans CJK SC");
    EXPECT_EQ(later.Fonts().Get(3).size, 11);
    EXPECT_TRUE(later.Fonts().Get(3).bold);
    EXPECT_EQ(later.Fonts().Get(0).face, "Tahoma") << "language-name fonts keep their faces everywhere";
}

TEST_F(LanguageSwitchTest, MissingLanguageFileChangesNothing) {
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    // With Russian.xml gone, clicking its option leaves the English title in place.
    std::filesystem::remove(skin.Dir() / "Languages" / "Russian.xml");
    Host().Click("language_2");
    EXPECT_EQ(Title(), "Talvoran");
}

// The remembered language's file is damaged: the program starts in English instead of
// showing bare text ids, and a later switch to a damaged file leaves readable texts too.
TEST_F(LanguageSwitchTest, ADamagedLanguageFileFallsBackToEnglish) {
    // Four damaged contents for Russian.xml; each goes through a full open, switch and close
    // cycle.
    const char* damaged[] = {"", "<Language><Text id=\"*088\" value=\"Тал", "not xml at all",
                             "\xEF\xBB\xBF<Language><Text id=\"*088\" value=\"\xFF\xFE\"/></Language"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        skin.Write("Languages\\Russian.xml", text);
        Preferences remembered;
        remembered.language = "Russian.xml";
        ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(remembered));
        // Empties the global text table, so no texts from the previous round can mask the
        // fallback.
        ui::TextTable::Global().Clear();
        OpenMainFrame();
        ASSERT_TRUE(WaitForJobs());
        EXPECT_EQ(Title(), "Talvoran");
        EXPECT_EQ(ui::Text("*015"), "Delay");

        // Switching to a good file first makes the next check tell the English fallback apart from
        // simply keeping the last language.
        ASSERT_TRUE(Host().Click("language_3"));  // a good file
        ASSERT_TRUE(Host().Click("language_2"));  // the damaged one again
        EXPECT_EQ(ui::Text("*088"), "Talvoran") << "neither the damaged file nor the last language";
        // The combo falls back the same way.
        ASSERT_TRUE(Host().Click("language_3"));
        ASSERT_TRUE(Host().PickComboItem("language_combo", 1));
        system.PumpUntilIdle();
        EXPECT_EQ(ui::Text("*088"), "Talvoran")
            << "the combo left the last language under the damaged one's name";
        // Closes the window and clears frame once it is gone, so the next round's OpenMainFrame
        // builds a new window.
        frame->Close(1);
        system.PumpUntilIdle();
        frame = nullptr;
    }
}

}  // namespace
