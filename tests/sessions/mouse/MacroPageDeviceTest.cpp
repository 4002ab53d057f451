// The macro file page of the M72 with the real encoding-A device sync over the simulator:
// what the page records reaches the mouse, and deleting a macro frees its buttons there.
#include "macros/MacroFile.h"
#include "platform/fake/FakeFileDialogs.h"
#include "platform/fake/FakeInputHooks.h"
#include "screens/macros/MacroFilePage.h"
#include "screens/macros/MacroListUI.h"
#include "sessions/mouse/MacroDeviceSync.h"
#include "tests/support/MouseModelFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolkitFixture.h"

using testing_support::MouseModelTest;

namespace {

namespace msg = platform::input_message;

// Drives a real MacroFilePage in a headless window against the simulated M72. setUpDevice must run
// before openPage, because the page factory dereferences sync and takes the macros list that
// setUpDevice fills.
class MacroPageDeviceTest : public MouseModelTest {
protected:
    // The window, and the page inside it, is destroyed first, while the base fixture's model and
    // device, which the page reaches through sync, still exist.
    void TearDown() override {
        window.reset();
        MouseModelTest::TearDown();
    }
    // An M72 whose device holds "alpha" (played by button 1 of the office key mode) and
    // "beta"; the page lists both as on the device; returns alpha's device index.
    int setUpDevice() {
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void, and this helper returns an int.
        EXPECT_EQ(open(Family::M72), 0);
        std::vector<DeviceMacro> existing;
        manager().readMacros(Family::M72, existing);
        // Deleting from the highest index down means no index still to be deleted lies above the
        // one just removed. Counting down from size() with i > 0 also lets an empty table skip the
        // loop instead of wrapping i - 1.
        for (size_t i = existing.size(); i > 0; --i)
            manager().deleteMacro(Family::M72, static_cast<int>(i - 1));
        // The macros are written in this order, so after ReadAll alpha is deviceMacros[0], which
        // the index read below relies on.
        for (const char16_t* name : {u"alpha", u"beta"})
            EXPECT_TRUE(
                manager().writeMacro(Family::M72, -1, DeviceMacro{name, {0xFD, 0x01, 0xFC, 0x00}, -1}));
        MouseSettings& s = makeModel(Family::M72);
        EXPECT_TRUE(s.ReadAll());
        const int alpha = s.deviceMacros.at(0)->deviceIndex;
        // The in-memory record and the device record carry the same bytes: alpha's device index
        // split into its high byte, then its low byte. For example, index 258 gives 1 and 2.
        s.keyMaps[0][0] = {16, static_cast<uint8_t>(alpha >> 8), static_cast<uint8_t>(alpha), 0, 0};
        const KeyBytes bytes{16, static_cast<uint8_t>(alpha >> 8), static_cast<uint8_t>(alpha), 0};
        EXPECT_TRUE(manager().writeKeyAssignment(Family::M72, 0, 0, &bytes));
        for (const auto& device : s.deviceMacros)
            macros.push_back(std::make_unique<MacroRecord>(*device));
        sync = std::make_unique<MacroDeviceSync>(s);
        return alpha;
    }
    void openPage() {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(TALVORAN_SKIN_DIR) / "XML"))
            std::filesystem::copy_file(entry.path(), skin.Dir() / "XML" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        skin.Write("XML\\host.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"1100,460\">"
                   "<Include source=\"XML\\Styles.xml\"/><VerticalLayout>"
                   "<MacroSettingFilePage_M72/></VerticalLayout></Window>");
        window = std::make_unique<testing_support::TestWindow>("XML\\host.xml");
        // The tag name must match the element written into host.xml, or the page is never built.
        // Both storage folders point at root, where the delete test later loads the saved macro
        // file.
        window->customTags["MacroSettingFilePage_M72"] = [this] {
            return new MacroFilePage(Family::M72, window.get(), macros,
                                     {.sync = *sync,
                                      .hooks = hooks,
                                      .dialogs = dialogs,
                                      .clock = clock,
                                      .storage = {root.path(), root.path()},
                                      .showMessage = {}});
        };
        ASSERT_TRUE(window->Create(nullptr, "Host", ui::kStyleVisible, {0, 0, 1100, 460}));
        // Non-owning; it is valid only until TearDown resets the window.
        host = static_cast<ui::headless::HeadlessWindow*>(window->GetHost());
    }
    void select(int index) {
        dynamic_cast<ui::CListUI*>(window->GetPaintManager().FindControl("Macro_Info_list_M72"))
            ->SelectItem(index, false, true);
        system.PumpUntilIdle();
    }
    std::vector<DeviceMacro> deviceTable() {
        std::vector<DeviceMacro> table;
        manager().readMacros(Family::M72, table);
        return table;
    }

    testing_support::TempSkin skin;
    ui::headless::HeadlessWindowSystem system;
    testing_support::TempFolder root;
    platform::FakeInputHooks hooks;
    platform::FakeFileDialogs dialogs;
    platform::FakeClock clock;
    MacroList macros;
    std::unique_ptr<MacroDeviceSync> sync;
    std::unique_ptr<testing_support::TestWindow> window;
    ui::headless::HeadlessWindow* host = nullptr;
};

// Records one key press and release, 20 ms apart on the fake clock, onto alpha. It then checks
// that the device copy, its table position and the button assignment all follow.
TEST_F(MacroPageDeviceTest, ARecordingStoppedOnAMacroOnTheMouseReachesTheMouse) {
    setUpDevice();
    openPage();
    select(0);
    ASSERT_TRUE(host->Click("recordButton_M72"));
    ASSERT_TRUE(host->Hover("Macro_Content_list_M72"));
    system.PumpUntilIdle();
    hooks.keyDown(0x41);
    clock.advance(20);
    hooks.keyUp(0x41);
    ASSERT_TRUE(host->Click("recordButton_M72"));
    system.PumpUntilIdle();
    const std::vector<uint8_t> expected{0xFD, 0x01, 0x82, 0x04, 0xFE, 0x00, 0x14, 0x02, 0x04, 0xFC, 0x00};
    EXPECT_EQ(macros[0]->bytes, expected);
    const auto table = deviceTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].name, u"alpha") << "the edited macro moves last in the table";
    EXPECT_EQ(table[1].data, expected);
    std::vector<KeyBytes> keys;
    ASSERT_TRUE(manager().readKeyAssignments(Family::M72, 0, 1, keys));
    // The record stores the index as high byte, then low byte, so 1 and 2 recombine to 1 * 256 + 2
    // = 258. The result must equal alpha's new device index.
    EXPECT_EQ(keys[0][1] * 256 + keys[0][2], table[1].deviceIndex) << "its button still plays it";
}

// Deleting alpha, which the key at profile 0, position 0 plays, must clear that key on the device,
// drop alpha from the device table and rewrite the macro file, all within the one click.
TEST_F(MacroPageDeviceTest, DeletingAnAssignedMacroResetsItsButtonAndTheFileAtOnce) {
    setUpDevice();
    openPage();
    select(0);
    // Registered before the click, because the confirmation window opens while the click is
    // handled; the script presses its OK button.
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M72"); });
    ASSERT_TRUE(host->Click("DeleteMacroButton_M72"));
    system.PumpUntilIdle();
    const auto table = deviceTable();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, u"beta");
    std::vector<KeyBytes> keys;
    ASSERT_TRUE(manager().readKeyAssignments(Family::M72, 0, 1, keys));
    EXPECT_EQ(keys[0], (KeyBytes{0, 0, 0, 0})) << "the button that played alpha is reset";
    MacroList saved;
    ASSERT_TRUE(LoadMacroFile(Family::M72, root.path() / "MacroMouseM72Data.hex", saved));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->name, "beta");
}

}  // namespace
