// The shipped skins build and carry every control the program looks up by name.
#include <gtest/gtest.h>

#include "app/WarrningMessage.h"
#include "screens/colour/ColorPicker.h"
#include "tests/support/ToolkitFixture.h"
#include "ui/Combo.h"
#include "ui/Container.h"

namespace {

// Every test here starts with the resource path at the shipped skin folder, so a layout name such
// as XML\\main_frame.xml resolves against the files that ship rather than a test copy.
class SkinContractTest : public testing_support::ToolkitTest {
protected:
    // ColourPickerSkinHasItsControls moves the path again after this; the other tests rely on this
    // value.
    void SetUp() override { ui::CPaintManagerUI::SetResourcePath(TALVORAN_SKIN_DIR); }

    // Builds a shipped layout in a window and checks the named controls are there.
    void ExpectControls(const char* file, std::initializer_list<const char*> names) {
        testing_support::TestWindow w(file);
        // Every layout is built at the same 1310 by 749 size, and a failed build streams the
        // toolkit's build error, so a bad file or broken XML shows its cause.
        ASSERT_TRUE(w.Create(nullptr, "T", ui::kStyleVisible, {0, 0, 1310, 749})) << w.GetBuildError();
        // EXPECT rather than ASSERT lets one run report every missing name, each labelled with its
        // file.
        for (const char* name : names)
            EXPECT_NE(w.GetPaintManager().FindControl(name), nullptr) << file << ": " << name;
    }
};

TEST_F(SkinContractTest, MainWindowHasItsControlsAndOneOptionPerLanguageFile) {
    testing_support::TestWindow w("XML\\main_frame.xml");
    ASSERT_TRUE(w.Create(nullptr, "T", ui::kStyleVisible, {0, 0, 1310, 749})) << w.GetBuildError();
    auto& pm = w.GetPaintManager();
    for (const char* name : {"closebtn", "minbtn", "profiles_btn", "device_combo", "tab_switch",
                             "language_option", "language_combo"})
        EXPECT_NE(pm.FindControl(name), nullptr) << name;
    // The whole vector is compared, so a page tag added to or dropped from the layout fails here,
    // as does a change in the order the tags are asked for.
    EXPECT_EQ(w.askedTags,
              (std::vector<std::string>{"KeyboardPage", "MousePageM20", "MousePageM20Driver", "MousePageM41",
                                        "MousePageM43", "MousePageM72", "ProfilesPage"}));
    // The cast checks the control is a container, and the ASSERT stops before the null pointer is
    // used.
    auto* options = dynamic_cast<ui::CContainerUI*>(pm.FindControl("language_option"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetCount(), 15);
    auto* combo = dynamic_cast<ui::CComboUI*>(pm.FindControl("language_combo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 15);
    // Options are numbered from 1, so option language_i pairs with combo item i - 1; with 15 of
    // each, i runs from 1 to 15.
    for (int i = 1; i <= options->GetCount(); ++i) {
        ui::CControlUI* option = pm.FindControl("language_" + std::to_string(i));
        ASSERT_NE(option, nullptr) << i;
        // Each option's user data names a file under Languages that must exist in the skin.
        EXPECT_TRUE(std::filesystem::exists(
            ui::CPaintManagerUI::ResolveSkinPath("Languages\\" + option->GetUserData())))
            << option->GetUserData();
        EXPECT_EQ(combo->GetItemAt(i - 1)->GetUserData(), option->GetUserData())
            << "combo and options in one order";
    }
    EXPECT_EQ(pm.FindControl("language_1")->GetUserData(), "English.xml") << "the program starts in English";
}

TEST_F(SkinContractTest, DialogsHaveTheirControls) {
    ExpectControls("XML\\MessageBox.xml", {"label_display", "btn_ok", "btn_cancel", "btn_colse"});
    // With an empty list this only checks that the layout builds.
    ExpectControls("XML\\ProgressBox.xml", {});
}

TEST_F(SkinContractTest, ColourPickerSkinHasItsControls) {
    // The picker's layout lives in a sibling folder named TalvoranSkin beside the shipped skin
    // folder, reached through its parent path.
    ui::CPaintManagerUI::SetResourcePath(std::filesystem::path(TALVORAN_SKIN_DIR).parent_path() /
                                         "TalvoranSkin");
    ExpectControls("XML\\ColorPicker.xml",
                   {"color_rainbow_control", "color_location_control", "color_lightness_control",
                    "color_lightness_slider", "current_color_control", "r_edit", "g_edit", "b_edit", "okbtn",
                    "cancelbtn", "closebtn"});
}

// The dialogs themselves bind every control they use; over a shipped layout that lacks one
// they would not open at all.
TEST_F(SkinContractTest, DialogsOpenOverTheShippedLayouts) {
    bool boxOpened = false;
    // The script runs when a modal window of that name opens; clicking btn_ok is what makes Ask
    // return true.
    system.ScriptModal("MessageBox", [&](ui::headless::HeadlessWindow& w) {
        boxOpened = true;
        w.Click("btn_ok");
    });
    EXPECT_TRUE(WarrningMessage::Ask(nullptr, "text"));
    // The flag separates a box that opened and was confirmed from a true returned without any
    // window.
    EXPECT_TRUE(boxOpened) << "the message box did not open over XML\\MessageBox.xml";

    bool pickerOpened = false;
    system.ScriptModal("ColorPicker", [&](ui::headless::HeadlessWindow& w) {
        pickerOpened = true;
        w.Click("okbtn");
    });
    Argb colour = 0xFF102030;
    // Pick returns true only through the scripted okbtn click below.
    EXPECT_TRUE(ColorPicker::Pick(nullptr, colour));
    EXPECT_TRUE(pickerOpened) << "the colour picker did not open over its shipped layout";
}

}  // namespace
