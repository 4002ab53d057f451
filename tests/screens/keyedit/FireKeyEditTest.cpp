// The fire key editor panel inside a page window on the headless host, writing to the
// native simulators.
#include "KeyEditFixture.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "ui/Edit.h"

using namespace testing_support;
using ui::headless::HeadlessWindow;

namespace {

// Loads one family's fire key editor into a fresh page window and reaches its fields through the
// headless host.
class FireKeyEditTest : public KeyEditTest {
protected:
    // A page window whose layout holds the family's fire key editor element.
    FireKeyEdit& openPanel(FireKeyEditContext context) {
        const std::string element(fireKeyEditTraits(context.family).element);
        // The layout holds only the editor element, so the panel found below is the only
        // FireKeyEdit on the page.
        skin.Write("res\\Skin\\XML\\page.xml",
                   "<Window size=\"900,400\"><Include source=\"XML\\Styles.xml\"/><VerticalLayout><" +
                       element + "/></VerticalLayout></Window>");
        // Assigning a new page destroys the window left by any earlier openPanel call in the same
        // test.
        page = std::make_unique<testing_support::TestWindow>("XML\\page.xml", "Page");
        // The custom tag builds the panel from a copy of `context`, because the lambda captures it
        // by value.
        page->customTags[element] = [context, element] { return FireKeyEdit::CreateFor(element, context); };
        EXPECT_TRUE(page->Create(nullptr, "Page", ui::kStyleVisible, {0, 0, 900, 400}))
            << page->GetBuildError();
        FireKeyEdit* panel = nullptr;
        page->GetPaintManager().GetRoot()->FindControl([&](ui::CControlUI* c) {
            panel = dynamic_cast<FireKeyEdit*>(c);
            return panel != nullptr;
        });
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // The context points into `s` and the fixture's keepLeft, so `s` must outlive the panel.
    // profile2 is key map index 1.
    FireKeyEditContext contextFor(MouseSettings& s) {
        FireKeyEditContext c;
        c.family = s.family();
        c.records = &s.fireMacros;
        c.keepLeft = &keepLeft;
        c.profile2 = &s.keyMaps[1];
        c.manager = &manager();
        c.lightStripVariant = s.variant != 0;
        return c;
    }
    HeadlessWindow& host() { return *static_cast<HeadlessWindow*>(page->GetHost()); }
    std::string text(const std::string& name) { return host().Find(name)->GetText(); }
    // Replaces an edit's text the way a user does: select all, type.
    void retype(const std::string& name, const std::string& value) {
        auto* edit = dynamic_cast<ui::CEditUI*>(host().Find(name));
        ASSERT_NE(edit, nullptr) << name;
        // Typing can raise a change per character, as the four changes of 3000 in the M20 test
        // show, so in-between values are saved too.
        edit->SetText("");
        host().Type(name, value);
    }
    FireMacroBuffer deviceBuffer(Family family, int index) {
        FireMacroBuffer b;
        EXPECT_TRUE(manager().readFireMacro(family, index, b));
        return b;
    }
    // Buffer `index` of model and device start as `commands`.
    void storeBuffer(MouseSettings& s, int index, std::vector<uint8_t> commands) {
        // Zeroes the commands and both corrections before copying, then writes the same buffer to
        // the device, so model and device agree when the panel opens.
        FireMacroBuffer& b = s.fireMacros.at(static_cast<size_t>(index));
        b.commands.fill(0);
        std::copy(commands.begin(), commands.end(), b.commands.begin());
        b.xCorrection = 0;
        b.yCorrection = 0;
        ASSERT_TRUE(manager().writeFireMacro(s.family(), index, b));
    }

    std::unique_ptr<testing_support::TestWindow> page;
};

TEST_F(FireKeyEditTest, ShowsTheParsedPresetAndAnEditChangesOnlyItsByte) {
    MouseSettings& s = readModel(Family::M72);
    storeBuffer(s, 0, {0xFD, 0x05, 0x04, 0xFB, 0x02, 0xFE, 0x00, 0x32, 0x11, 0x22});
    FireKeyEdit& panel = openPanel(contextFor(s));
    // No preset is shown until a gun button is clicked. gun_AKM_M72 then loads preset 0 from
    // buffer 0, parsed as in the FireCommands tests.
    EXPECT_EQ(panel.currentPreset(), -1);
    host().Click("gun_AKM_M72");
    EXPECT_EQ(panel.currentPreset(), 0);
    EXPECT_EQ(text("result_fire_count_M72"), "5");
    EXPECT_EQ(text("result_fire_X_Value_M72"), "-5");
    EXPECT_EQ(text("result_fire_Y_Value_M72"), "2");
    EXPECT_EQ(text("result_fire_shoot_time_Value_M72"), "50");

    const FireMacroBuffer before = deviceBuffer(Family::M72, 0);
    retype("result_fire_X_Value_M72", "-");  // not a number yet: X keeps its byte
    // Only byte 4, the y of the movement, changes on the device.
    retype("result_fire_Y_Value_M72", "3");
    const FireMacroBuffer after = deviceBuffer(Family::M72, 0);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(after.commands[i], i == 4 ? 3 : before.commands[i]) << "byte " << i;
}

TEST_F(FireKeyEditTest, EveryNotificationOfThePanelLeavesATraceLine) {
    MouseSettings& s = readModel(Family::M72);
    std::vector<std::string> traced;
    FireKeyEditContext context = contextFor(s);
    context.trace = [&](std::string_view line) { traced.emplace_back(line); };
    openPanel(context);
    host().Click("gun_M16_M72");
    ASSERT_FALSE(traced.empty());
    // A trace line gives the control name, the panel name and the event, joined by ---- and ended
    // by a semicolon and a newline.
    EXPECT_NE(std::find(traced.begin(), traced.end(), "gun_M16_M72----FireKeyEdit_M72----click;\n"),
              traced.end());
}

TEST_F(FireKeyEditTest, OutOfRangeValuesAreReplacedAndTheReplacementIsSaved) {
    MouseSettings& s = readModel(Family::M72);
    storeBuffer(s, 3, {0xFD, 0x05, 0x04, 0x01, 0x02, 0xFE, 0x00, 0x32});
    FireKeyEdit& panel = openPanel(contextFor(s));
    // Loading preset 3 directly, without a click, points the edits below at buffer 3.
    panel.LoadPreset(3);
    struct Case {
        const char* edit;
        const char* typed;
        const char* shown;
    };
    // The correction is typed before X, so X's partner is 10 and 120 is cut to 127 - 10 = 117.
    // Counts stop at 255, and times run from 1 to 65534.
    const Case cases[] = {
        {"result_fire_count_M72", "300", "255"},
        {"result_fire_X_Adjustment_Value_M72", "10", "10"},
        {"result_fire_X_Value_M72", "120", "117"},
        {"result_fire_shoot_time_Value_M72", "0", "1"},
        {"result_fire_shoot_time_Value_M72", "70000", "65534"},
    };
    for (const Case& c : cases) {
        retype(c.edit, c.typed);
        EXPECT_EQ(text(c.edit), c.shown) << c.edit << " typed " << c.typed;
    }
    const FireMacroBuffer device = deviceBuffer(Family::M72, 3);
    EXPECT_EQ(device.commands[1], 255);
    EXPECT_EQ(device.xCorrection, 10);
    EXPECT_EQ(static_cast<int8_t>(device.commands[3]), 117);
    // The time sits at bytes 6 and 7, high byte first.
    EXPECT_EQ(device.commands[6] * 256 + device.commands[7], 65534);
}

// Keep-left rewrites the profile 2 keys whose p1 of 2 matches the shown preset 2, giving p1 18 in
// the model and on the device. Key 3 points at preset 1, and the profile 1 key lies outside
// profile 2, so both keep their p1.
TEST_F(FireKeyEditTest, KeepLeftRewritesTheProfile2ButtonsOfTheShownPreset) {
    MouseSettings& s = readModel(Family::M72);
    s.keyMaps[1][2] = {11, 2, 1, 0, 2};
    s.keyMaps[1][3] = {11, 1, 1, 0, 3};  // another preset: untouched
    s.keyMaps[0][4] = {11, 2, 1, 0, 4};  // profile 1: untouched
    FireKeyEdit& panel = openPanel(contextFor(s));
    panel.LoadPreset(2);
    host().Click("keep_left_check_M72");
    EXPECT_EQ(s.keyMaps[1][2].p1, 18);
    EXPECT_EQ(s.keyMaps[1][3].p1, 1);
    EXPECT_EQ(s.keyMaps[0][4].p1, 2);
    std::vector<KeyBytes> onDevice;
    ASSERT_TRUE(manager().readKeyAssignments(Family::M72, 1, 3, onDevice));
    EXPECT_EQ(onDevice[2][1], 18);
    EXPECT_FALSE(keepLeft) << "the shared flag follows at the next save";
    retype("result_fire_count_M72", "7");
    EXPECT_TRUE(keepLeft);
}

// Preset 6 of M41 spans buffers 7, 8 and 9 as three stages. Each buffer is given its own index as
// its count, so the stage fields show 7, 8 and 9.
TEST_F(FireKeyEditTest, M41Preset6ShowsAndWritesThreeStages) {
    MouseSettings& s = readModel(Family::M41);
    ASSERT_EQ(s.fireMacros.size(), 10u);
    for (int buffer : {7, 8, 9})
        storeBuffer(s, buffer, {0xFD, static_cast<uint8_t>(buffer), 0x04, 0x01, 0x01, 0xFE, 0x00, 0x10});
    FireKeyEdit& panel = openPanel(contextFor(s));
    host().Click("gun_762mm_Fire_M41");
    ASSERT_EQ(panel.currentPreset(), 6);
    for (int stage : {1, 2, 3}) {
        EXPECT_TRUE(host().Find("result_fire_gun_count" + std::to_string(stage) + "_M41")->IsVisible());
        EXPECT_EQ(text("result_fire_gun_count" + std::to_string(stage) + "_M41"), std::to_string(6 + stage));
    }
    control(Family::M41).clearLog();
    retype("result_fire_Y_Value2_M41", "9");
    // Editing stage 2 rewrites all three buffers in three device calls, yet only buffer 8 takes
    // the new y.
    EXPECT_EQ(countCalls("Device_Set_Fire_Macro_Data_M41"), 3);
    EXPECT_EQ(deviceBuffer(Family::M41, 8).commands[4], 9);
    EXPECT_EQ(deviceBuffer(Family::M41, 9).commands[4], 1);

    // The 556mm preset shows two stages.
    host().Click("gun_556mm_Fire_M41");
    EXPECT_TRUE(host().Find("fire_stage2_M41")->IsVisible());
    EXPECT_FALSE(host().Find("fire_stage3_M41")->IsVisible());
}

// Preset 6 shows one stage both when singleStagePresets is set and in the light-strip variant. The
// single-stage case writes buffer 7 and the strip case writes buffer 6, with one device call each.
TEST_F(FireKeyEditTest, SingleStagePresetsAndTheLightStripVariantShowOneStage) {
    for (bool strip : {false, true}) {
        MouseSettings& s = readModel(Family::M41, strip ? 1 : 0);
        FireKeyEditContext context = contextFor(s);
        context.singleStagePresets = !strip;
        FireKeyEdit& panel = openPanel(context);
        panel.LoadPreset(6);
        EXPECT_FALSE(host().Find("fire_stage2_M41")->IsVisible()) << (strip ? "strip" : "single stage");
        control(Family::M41).clearLog();
        retype("result_fire_gun_count1_M41", "4");
        EXPECT_EQ(countCalls("Device_Set_Fire_Macro_Data_M41"), 1);
        EXPECT_EQ(deviceBuffer(Family::M41, strip ? 6 : 7).commands[1],
                  strip ? s.fireMacros[6].commands[1] : 4)
            << "the light-strip variant keeps preset 6 in buffer 6";
    }
}

TEST_F(FireKeyEditTest, TheSwatchOpensTheColourPickerAndSavesTheColour) {
    MouseSettings& s = readModel(Family::M72);
    FireKeyEditContext context = contextFor(s);
    FireKeyEdit& panel = openPanel(context);
    panel.LoadPreset(1);
    // The picker's edits are cleared and retyped as 10, 200 and 30 before OK. The script runs when
    // the swatch click opens the picker.
    system.ScriptModal("ColorPicker", [](HeadlessWindow& w) {
        for (const char* edit : {"r_edit", "g_edit", "b_edit"})
            dynamic_cast<ui::CEditUI*>(w.Find(edit))->SetText("");
        w.Type("r_edit", "10");
        w.Type("g_edit", "200");
        w.Type("b_edit", "30");
        w.Click("okbtn");
    });
    host().Click("result_fire_color_M72");
    const FireMacroBuffer device = deviceBuffer(Family::M72, 1);
    EXPECT_EQ(device.red, 10);
    EXPECT_EQ(device.green, 200);
    EXPECT_EQ(device.blue, 30);
    // 0xFF0AC81E is opaque alpha followed by 0x0A = 10, 0xC8 = 200 and 0x1E = 30.
    EXPECT_EQ(host().Find("result_fire_color_M72")->GetBkColor(), 0xFF0AC81Eu);
}

// Preset 5 takes records 5 and 6 as its two stages. FD 02 shows count 3, FA 06 a y axis of 6, and
// FE 05 a delay of 5 × 8 = 40. A byte 0 of 1 ticks stop.
TEST_F(FireKeyEditTest, M20WritesColourAndBufferPerStageThenCommitsOnce) {
    ASSERT_TRUE(reopen(Family::M20));
    std::vector<M20FireBuffer> records(10);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(manager().readM20FireBuffer(i, records[static_cast<size_t>(i)]));
    records[5].commands = {0x00, 0xFA, 0x05, 0xFD, 0x02, 0x00, 0x00, 0x00, 0xFE, 0x04};
    records[6].commands = {0x01, 0xFA, 0x06, 0xFD, 0x03, 0x00, 0x00, 0x00, 0xFE, 0x05};
    FireKeyEditContext context;
    context.family = Family::M20;
    context.m20Records = records;
    context.manager = &manager();
    FireKeyEdit& panel = openPanel(context);
    panel.LoadPreset(5);
    EXPECT_EQ(text("result_fire_count1_M20"), "3");
    EXPECT_EQ(text("result_fire_Y-Axis2_M20"), "6");
    EXPECT_EQ(text("result_fire_delay_times2_M20"), "40");
    EXPECT_TRUE(dynamic_cast<ui::CCheckBoxUI*>(host().Find("fire_stop_check_2_M20"))->GetCheck());
    EXPECT_FALSE(host().Find("fire_stage3_M20")->IsVisible());

    control(Family::M20).clearLog();
    retype("result_fire_delay_times1_M20", "3000");
    // 3000 is above the 2040 maximum, so the field shows 2040 and the device gets 2040 / 8 = 255.
    EXPECT_EQ(text("result_fire_delay_times1_M20"), "2040");
    const std::vector<std::string> expected{"Device_Set_Fire_RGB_M20", "Device_Set_Fire_Buffer_M20",
                                            "Device_Set_Fire_RGB_M20", "Device_Set_Fire_Buffer_M20",
                                            "WriteFireData_M20"};
    std::vector<std::string> writes;
    // Keeps only the setter and write calls from the control log and leaves out every other logged
    // call.
    for (const std::string& call : lines(control(Family::M20).log()))
        if (call.find("Set") != std::string::npos || call.find("Write") != std::string::npos)
            writes.push_back(call);
    // Typing "3000" is four changes; the last save is the one that counts.
    ASSERT_GE(writes.size(), expected.size());
    // The last save writes colour then buffer for each of the two stages and ends with one commit.
    EXPECT_EQ(
        std::vector<std::string>(writes.end() - static_cast<std::ptrdiff_t>(expected.size()), writes.end()),
        expected);
    M20FireBuffer device;
    ASSERT_TRUE(manager().readM20FireBuffer(5, device));
    EXPECT_EQ(device.commands[9], 255) << "delay / 8";
}

}  // namespace
