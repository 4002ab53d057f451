// The screens a mouse page embeds (macro folder page, fire key editor) and the key assignment
// dialog it opens, as the program wires them, against the simulators.
#include "MousePageFixture.h"
#include "macros/MacroFamily.h"
#include "macros/MacroFile.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "screens/macros/MacroFolderPage.h"
#include "ui/Edit.h"
#include "ui/TreeView.h"

namespace {

using namespace mousepagetest;
using Sent = std::vector<std::string>;
namespace msg = platform::input_message;

// The two keys typed while recording, each sent as a key-down then key-up through the fake input
// hooks.
constexpr uint32_t kVkA = 0x41, kVkB = 0x42;

// Seeds a macro group on disk, records into it on the embedded folder page, assigns it with the
// real key dialog, then reads the device back through a second store.
TEST_F(MousePageTest, AMacroRecordedByTypingIsAssignedThroughTheKeyDialogAndReachesTheDevice) {
    // One group with an empty macro in the private macro folder.
    const MacroFamilyTraits& traits = macroFamilyTraits(Family::M72);
    // The group file must exist before openPage, because the folder page loads the private macro
    // folder when the page opens; the group is then keyed by its file name, "fps.hex".
    const std::filesystem::path groups = macroRoot / std::string(traits.groupFolder);
    std::filesystem::create_directories(groups);
    MacroList seed;
    seed.push_back(std::make_unique<MacroRecord>(MacroRecord{"burst", {0}, -1}));
    ASSERT_TRUE(SaveMacroFile(seed, groups / "fps.hex", traits.nameField, traits.dataField));

    MouseSettingsPage& p = openPage(Family::M72);
    MacroList& group = p.shared().macroFolders["fps.hex"];
    ASSERT_EQ(group.size(), 1u) << "the folder page loaded the group";
    ASSERT_TRUE(host().Click("macro_manager_M72"));
    auto* tree = find<ui::CTreeViewUI>("Macro_Info_list_M72");
    ASSERT_NE(tree, nullptr) << "the folder page is embedded";
    // Row 1 is taken to be the seeded macro; recording goes into whatever is selected, which
    // group[0] later confirms.
    ASSERT_EQ(tree->GetCount(), 2);
    EXPECT_TRUE(tree->SelectItem(1, false, true));
    // Pumping delivers the selection's notifications before GetCurSel is checked.
    system.PumpUntilIdle();
    EXPECT_EQ(tree->GetCurSel(), 1);

    // Record "a b" through the input hooks.
    ASSERT_EQ(p.shared().folderPage->buildError(), "");
    ASSERT_TRUE(host().Click("recordButton_M72"));
    ASSERT_TRUE(p.shared().folderPage->isRecording());
    // The pointer sits over the content list while typing, then moves back to the record button so
    // the closing click lands there; each move is pumped before the next input.
    ASSERT_TRUE(host().Hover("Macro_Content_list_M72"));
    system.PumpUntilIdle();
    for (uint32_t vk : {kVkA, kVkB}) {
        // The fake clock moves 30 ms before each down and each up, so the four events are 30 ms
        // apart rather than all at one instant.
        clock.advance(30);
        hooks.keyDown(vk);
        clock.advance(30);
        hooks.keyUp(vk);
    }
    ASSERT_TRUE(host().Hover("recordButton_M72"));
    system.PumpUntilIdle();
    hooks.click(msg::kLButtonDown, msg::kLButtonUp);
    ASSERT_TRUE(host().Click("recordButton_M72"));
    system.PumpUntilIdle();
    // Copied now so the final comparison uses the stream exactly as recorded.
    const std::vector<uint8_t> recorded = group[0]->bytes;
    ASSERT_GT(recorded.size(), 4u) << "the macro holds the typed keys";
    EXPECT_EQ(sent(), Sent{}) << "recording a macro that is not on the mouse writes nothing";

    // Back on the key grid, the program's key dialog puts it on button 4.
    ASSERT_TRUE(host().Click("profile1_M72"));
    // Discards what switching profile sent, so the check after the assignment sees only that
    // assignment's write.
    sent();
    ASSERT_TRUE(waitForJobs());
    // Makes the fixture's assignKey open the program's dialog (ShowKeyEdit) instead of the
    // scripted answer; ScriptModal then drives that modal window.
    realKeyDialog = true;
    system.ScriptModal("KeyEdit_M72", [](ui::headless::HeadlessWindow& w) {
        ASSERT_TRUE(w.Click("base_macro_setting_M72"));
        auto* choices =
            dynamic_cast<ui::CTreeViewUI*>(w.Manager().FindControl("result_macro_folder_value_M72"));
        ASSERT_NE(choices, nullptr);
        ASSERT_TRUE(choices->IsVisible()) << "the dialog lists the folder page's groups";
        choices->SelectItem(1);
        w.Click("btn_ok_M72");
    });
    ASSERT_TRUE(host().Click("profile_key_M72_4"));
    EXPECT_EQ(find("profile_key_M72_4")->GetText(), "burst");
    EXPECT_EQ(sent(), (Sent{"WRITE_M72DATA 3"}));
    ASSERT_TRUE(waitForJobs());

    std::unique_ptr<MouseSettings> device = readBack();
    ASSERT_EQ(device->deviceMacros.size(), 1u);
    EXPECT_EQ(device->deviceMacros[0]->name, "burst");
    const std::vector<uint8_t>& stored = device->deviceMacros[0]->bytes;
    // The device may hold more bytes than were recorded, so only the recorded prefix is compared.
    ASSERT_GE(stored.size(), recorded.size());
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), stored.begin())) << "the recorded stream";
    // Button 4 of the first key map is index 3, matching profile_key_M72_4.
    const KeyAssignment& button = device->keyMaps[0][3];
    EXPECT_EQ(button.kind, 16);
    // p1 and p2 form the macro's device index as high and low bytes, e.g. p1 = 0, p2 = 5 gives 5.
    EXPECT_EQ(button.p1 * 256 + button.p2, device->deviceMacros[0]->deviceIndex);
}

TEST_F(MousePageTest, TheKeyDialogSeesTheFamilysListsAndTheStripModesReachTheDeviceOffTheWindowThread) {
    struct Case {
        int variant;
        bool thirdList;
        bool strip;
    };
    // Variant 1 is the light-strip M41, without a third key list and with the strip's LED mode
    // writer.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.variant);
        MouseSettingsPage& p = openPage(Family::M41, c.variant);
        ASSERT_TRUE(host().Click("profile1_M41"));  // whatever key mode an earlier test left
        ASSERT_TRUE(waitForJobs());
        ASSERT_TRUE(host().Click("profile_key_M41_2"));
        ASSERT_TRUE(lastKeyEdit);
        const KeyEditContext& k = *lastKeyEdit;
        // Button 2 maps to index 1 of the active key map; the dialog edits that record in place.
        EXPECT_EQ(k.record, &model->activeKeyMap()->at(1));
        EXPECT_EQ(k.keyLists[2] != nullptr, c.thirdList);
        EXPECT_EQ(k.macroMode, MacroManagerMode::Folders);
        EXPECT_EQ(k.macroFolders, &p.shared().macroFolders);
        EXPECT_EQ(k.macroSync, &p.shared().macroSync);
        EXPECT_EQ(k.lightStripVariant, c.strip);
        EXPECT_EQ(k.fireTabShown, model->fireTabShown != 0);
        EXPECT_EQ(bool(k.writeLedModeData), c.strip);
        if (c.strip) {
            const std::array<uint8_t, 8> modes{1, 2, 3, 4, 5, 0, 1, 2};
            EXPECT_TRUE(k.writeLedModeData(modes));
            // The LED write runs off the window thread; draining waits for it before the device is
            // read.
            p.shared().writer.drain();
            std::array<uint8_t, 8> onDevice{};
            manager().mouse<contract::MouseExport::Devcie_Get_Led_Mode_Data>(Family::M41, onDevice.data());
            EXPECT_EQ(onDevice, modes);
        }
        // Closes and unregisters the page and clears lastKeyEdit so the next variant builds a
        // fresh window and its dialog check cannot pass on this one's context.
        waitForJobs();
        frame->Close(1);
        system.PumpUntilIdle();
        frame = nullptr;
        UnregisterPage(familyInfo(Family::M41).pageTag);
        lastKeyEdit.reset();
    }
}

TEST_F(MousePageTest, TheFireEditorLoadsItsFirstPresetWhenShownAndWritesThroughThePagesWriter) {
    MouseSettingsPage& p = openPage(Family::M72);
    ASSERT_NE(p.shared().fireEditor, nullptr) << "the fire key editor is embedded";
    // -1 means no preset is loaded until the fire tab is shown.
    EXPECT_EQ(p.shared().fireEditor->currentPreset(), -1);
    ASSERT_TRUE(host().Click("fire_macro_Settings_M72"));
    EXPECT_EQ(p.shared().fireEditor->currentPreset(), 0);

    ASSERT_TRUE(host().Click("gun_M4_M72"));
    // Cleared first so typing replaces the old value instead of appending to it.
    find<ui::CEditUI>("result_fire_Y_Adjustment_Value_M72")->SetText("");
    ASSERT_TRUE(host().Type("result_fire_Y_Adjustment_Value_M72", "-12"));
    // The editor writes through the page's writer, not a page job, so draining is what puts the
    // value on the device.
    p.shared().writer.drain();
    FireMacroBuffer device;
    ASSERT_TRUE(manager().readFireMacro(Family::M72, 2, device));
    EXPECT_EQ(device.yCorrection, -12);
    EXPECT_EQ(sent(), Sent{}) << "the editor writes by itself, not through a page job";
}

TEST_F(MousePageTest, RandomTimeOnTheEmbeddedFolderPageIsWrittenByTheM72Job) {
    openPage(Family::M72);
    ASSERT_TRUE(host().Click("macro_manager_M72"));
    ASSERT_TRUE(host().Click("random_time_check_M72"));
    system.PumpUntilIdle();
    ASSERT_TRUE(waitForJobs());
    // Only the stored value is checked; the job writing it is whatever the page runs after the
    // check box changes.
    EXPECT_EQ(readBack()->randomTime, 10);
}

}  // namespace
