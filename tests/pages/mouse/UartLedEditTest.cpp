// The M41 light-strip editor inside the M41 page of the main window, against the simulator's
// light-strip variant; its writes run as the page's jobs on the job thread.
#include "sessions/mouse/StripEntry.h"
#include "tests/pages/mouse/MousePageFixture.h"

namespace mousepagetest {
namespace {

using Sent = std::vector<std::string>;

// Adds M41 helpers to the shared mouse-page fixture. They open the light-strip editor, set a strip
// mode's effect the way a user would, and reach the store entry the editor is working on.
class UartLedEditTest : public MousePageTest {
protected:
    // The M41 page of a light-strip mouse with its lighting tab open.
    UartLedEdit_M41& openEditor() {
        // The 1 opens the page on the simulator's light-strip variant. The variant check and the
        // editor pointer confirm that variant was built.
        openPage(Family::M41, 1);
        EXPECT_NE(model->variant, 0);
        EXPECT_NE(stripEditor, nullptr);
        EXPECT_EQ(stripEditor->buildError(), "");
        EXPECT_TRUE(host().Click("led_Settings_M41"));
        system.PumpUntilIdle();
        return *stripEditor;
    }
    // Makes strip mode `k` (1..8) current and gives it `effect`, as a user would.
    void chooseModeAndEffect(int k, int effect) {
        // A click on an option that is already selected asks for no job. Without this check, the
        // expectation of job 8 would fail.
        if (!selected("result_uart_led_mode_M41_" + std::to_string(k))) {
            ASSERT_TRUE(host().Click("result_uart_led_mode_M41_" + std::to_string(k)));
            EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 8"}));
            ASSERT_TRUE(waitForJobs());
        }
        auto* combo = find<ui::CComboUI>("result_led_switch_M41_" + std::to_string(k));
        if (combo->GetCurSel() != effect) {
            // Job 102 writes the table of effects per mode.
            ASSERT_TRUE(host().PickComboItem("result_led_switch_M41_" + std::to_string(k), effect));
            EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 102"}));
            ASSERT_TRUE(waitForJobs());
        }
        // The editor's entry index equals the effect of the current mode, so effect 5 means strip
        // entry 5.
        ASSERT_EQ(stripEditor->currentEntry(), effect);
    }
    // Returns a reference into the store, so it reflects each finished job without reading the
    // device again.
    StripBytes& entry() {
        return model->lightStrip.strip.entries[static_cast<size_t>(stripEditor->currentEntry())];
    }
    bool visible(const std::string& name) {
        ui::CControlUI* c = host().Find(name);
        return c && c->IsVisible();
    }
    std::string colourOption(bool transition, int colour) {
        // Colour numbers 0 to 7 index this table. For example, colourOption(true, 2) builds
        // "result_uart_LED_transition_blue_M41".
        static const char* names[] = {"red", "green", "blue", "yellow", "cyan", "purple", "white", "orange"};
        return std::string("result_uart_LED_") + (transition ? "transition_" : "bg_") + names[colour] +
               "_M41";
    }
};

TEST_F(UartLedEditTest, EveryModeOffersTheSameEffectsEachWithASevenPartRule) {
    openEditor();  // binding every named control of the layout succeeded
    auto* first = find<ui::CComboUI>("result_led_switch_M41_1");
    int offered = 0;
    // Items hidden in the combo are not offered. Each offered item carries its rule as user data,
    // and that rule must parse.
    for (int i = 0; i < first->GetCount(); ++i) {
        ui::CControlUI* effect = first->GetItemAt(i);
        if (!effect->IsOwnVisible())
            continue;
        ++offered;
        EXPECT_TRUE(parseStripEffectRule(effect->GetUserData()).valid)
            << "effect " << i << " has a broken rule";
    }
    EXPECT_GE(offered, 8);
    // Modes 2 to 8 must list the same items with the same visibility as mode 1.
    for (int k = 2; k <= 8; ++k) {
        auto* combo = find<ui::CComboUI>("result_led_switch_M41_" + std::to_string(k));
        ASSERT_EQ(combo->GetCount(), first->GetCount()) << "mode " << k;
        for (int i = 0; i < first->GetCount(); ++i) {
            EXPECT_EQ(combo->GetItemAt(i)->GetText(), first->GetItemAt(i)->GetText());
            EXPECT_EQ(combo->GetItemAt(i)->IsOwnVisible(), first->GetItemAt(i)->IsOwnVisible());
        }
    }
}

TEST_F(UartLedEditTest, ModesAndEffectsReachTheDeviceAndTheEffectRuleChoosesTheControls) {
    openEditor();
    const int mode = model->lighting.mode;
    ASSERT_GE(mode, 0);
    ASSERT_LT(mode, 8);
    // lighting.mode is zero-based, so mode m shows as option m+1. The editor's entry comes from
    // that mode's slot in modeData.
    EXPECT_TRUE(selected("result_uart_led_mode_M41_" + std::to_string(mode + 1)))
        << "the refresh shows the mode";
    EXPECT_EQ(stripEditor->currentEntry(), model->lightStrip.modeData[static_cast<size_t>(mode)]);

    // The option after the current one, wrapping at 8. Mode 0 gives k = 2 and mode 7 gives k = 1,
    // so k never names the current option.
    const int k = (mode + 1) % 8 + 1;  // another mode
    chooseModeAndEffect(k, 5);         // Neon: speed and the two colours only
    auto* combo = find<ui::CComboUI>("result_led_switch_M41_" + std::to_string(k));
    EXPECT_EQ(find<ui::CLabelUI>("current_uart_led_mode_M41")->GetText(), combo->GetItemAt(5)->GetText());
    EXPECT_TRUE(visible("result_uart_mode_speed_M41"));
    EXPECT_TRUE(visible("result_uart_LED_transition_bg_color_enable_M41"));
    EXPECT_FALSE(visible("result_uart_LED_direction_left2right_M41"));
    EXPECT_FALSE(visible("result_uart_RGB_M41"));
    EXPECT_FALSE(visible("result_uart_LED_loop_count_direction_M41"));

    // Choosing an effect for a mode that is not current changes only the table.
    const int other = k % 8 + 1;
    ASSERT_TRUE(host().PickComboItem("result_led_switch_M41_" + std::to_string(other), 7));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 102"}));
    ASSERT_TRUE(waitForJobs());
    // Effect 7 reaches the table, but the editor stays on entry 5 of the current mode.
    EXPECT_EQ(stripEditor->currentEntry(), 5);

    auto device = readBack();
    EXPECT_EQ(device->lighting.mode, k - 1);
    EXPECT_EQ(device->lightStrip.modeData[static_cast<size_t>(k - 1)], 5);
    EXPECT_EQ(device->lightStrip.modeData[static_cast<size_t>(other - 1)], 7);
}

TEST_F(UartLedEditTest, EqualTransitionAndBackgroundColoursAreRefused) {
    openEditor();
    chooseModeAndEffect(1, 4);  // Flowing light: offers both colours
    // The two-colour switch is turned on only when it is off, so the transition choice below takes
    // effect.
    if (!find<ui::CCheckBoxUI>("result_uart_LED_transition_bg_color_enable_M41")->GetCheck()) {
        ASSERT_TRUE(host().Click("result_uart_LED_transition_bg_color_enable_M41"));
        EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 12"}));
        ASSERT_TRUE(waitForJobs());
    }
    const int background = strip::backgroundColour(entry());
    const int transition = strip::transitionColour(entry());
    ASSERT_NE(background, transition);
    const StripBytes before = entry();

    // Picking the background colour as the transition is refused, and the option set falls back to
    // the stored choice.
    ASSERT_TRUE(host().Click(colourOption(true, background)));
    EXPECT_EQ(sent(), Sent{}) << "a transition colour equal to the background is refused";
    EXPECT_TRUE(selected(colourOption(true, transition))) << "the previous choice is shown again";
    EXPECT_FALSE(selected(colourOption(true, background)));
    EXPECT_EQ(entry(), before);

    // A third colour. For example, background 1 and transition 3 give fresh = 4.
    const int fresh = (std::max(background, transition) + 1) % 8;
    ASSERT_TRUE(host().Click(colourOption(true, fresh)));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 12"}));
    ASSERT_TRUE(waitForJobs());
    // Now the transition holds fresh, so picking fresh as the background is refused as well.
    ASSERT_TRUE(host().Click(colourOption(false, fresh)));
    EXPECT_EQ(sent(), Sent{}) << "and the other way round";
    EXPECT_TRUE(selected(colourOption(false, background)));

    auto device = readBack();
    // Entry 4 is Flowing light's entry, which the editor used.
    const StripBytes& stored = device->lightStrip.strip.entries[4];
    EXPECT_EQ(strip::transitionColour(stored), fresh);
    EXPECT_EQ(strip::backgroundColour(stored), background);
}

TEST_F(UartLedEditTest, LoopCountsAreClampedWhileTypingAndWrittenOnLeaving) {
    openEditor();
    chooseModeAndEffect(1, 2);  // Wave: both loop counts
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {{"result_uart_LED_loop_count_direction_M41", "0", "1"},
                 {"result_uart_LED_loop_count_direction_M41", "40", "32"},
                 {"result_uart_LED_loop_count_color_M41", "0", "1"},
                 {"result_uart_LED_loop_count_color_M41", "9", "8"}};
    for (const auto& c : cases) {
        auto* box = find<ui::CEditUI>(c.box);
        box->SetText("");
        ASSERT_TRUE(host().Type(c.box, c.typed));
        EXPECT_EQ(box->GetText(), c.shown) << c.box << " typed " << c.typed;
    }
    host().DropFocus();
    system.PumpUntilIdle();
    ASSERT_TRUE(waitForJobs());
    // The last values typed in each box are stored: 32 and 8.
    EXPECT_EQ(strip::directionLoops(entry()), 32);
    EXPECT_EQ(strip::colourLoops(entry()), 8);

    // Leaving a box whose number is the stored count writes nothing.
    sent();
    ASSERT_TRUE(host().Click("result_uart_LED_loop_count_direction_M41"));
    host().DropFocus();
    EXPECT_EQ(sent(), Sent{});

    auto device = readBack();
    // Entry 2 is Wave's entry.
    EXPECT_EQ(strip::directionLoops(device->lightStrip.strip.entries[2]), 32);
    EXPECT_EQ(strip::colourLoops(device->lightStrip.strip.entries[2]), 8);
}

TEST_F(UartLedEditTest, ColourSwatchesWriteFreeAndSteppedColours) {
    openEditor();
    chooseModeAndEffect(1, 0);  // Steady colour: the free colour
    // The picker returns this colour on the next click, and the free colour is stored byte for
    // byte in entry 0.
    pickedColour = MakeArgb(1, 2, 3);
    ASSERT_TRUE(host().Click("result_uart_RGB_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 12"}));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(find("result_uart_RGB_M41")->GetBkColor(), MakeArgb(1, 2, 3));

    chooseModeAndEffect(1, 1);  // Breathing: the stepped colour
    const StripBytes before = entry();
    pickedColour = MakeArgb(255, 128, 0);
    ASSERT_TRUE(host().Click("result_uart_Step_RGB_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 12"}));
    ASSERT_TRUE(waitForJobs());

    auto device = readBack();
    EXPECT_EQ(device->lightStrip.strip.entries[0], (StripBytes{1, 2, 3}));
    const StripBytes& stepped = device->lightStrip.strip.entries[1];
    // Stepped colours replace only the low three bits of each of the first three bytes and keep
    // the upper five. For the pick 255, 128, 0 the test expects steps 4, 2 and 0.
    EXPECT_EQ(stepped[0], (before[0] & 0xF8) | 4);
    EXPECT_EQ(stepped[1], (before[1] & 0xF8) | 2);
    EXPECT_EQ(stepped[2], (before[2] & 0xF8) | 0);

    // With no colour set the picker is cancelled.
    pickedColour.reset();  // cancel changes nothing
    ASSERT_TRUE(host().Click("result_uart_Step_RGB_M41"));
    EXPECT_EQ(sent(), Sent{});
}

TEST_F(UartLedEditTest, VoiceAndPowerSwitchesSendTheirJobs) {
    openEditor();
    chooseModeAndEffect(1, 6);  // Reactive: offers the sound style
    // Slot 1 of voiceControl is the voice switch and slot 2 the test switch. Both are written by
    // job 13, and the power switch by job 14.
    const bool voice = model->lightStrip.voiceControl[1] != 0;
    ASSERT_TRUE(host().Click("uart_LED_voice_enable_setting_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 13"}));
    ASSERT_TRUE(waitForJobs());
    // The sound-style control is visible only while the voice switch is on.
    EXPECT_EQ(visible("result_uart_LED_voice_rhythm_M41"), !voice)
        << "the sound style follows the voice switch";
    const bool test = model->lightStrip.voiceControl[2] != 0;
    ASSERT_TRUE(host().Click("uart_LED_test_enable_setting_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 13"}));
    ASSERT_TRUE(waitForJobs());
    const bool power = model->lightStrip.strip.power != 0;
    ASSERT_TRUE(host().Click("uart_LED_power_on_off_M41"));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 14"}));
    ASSERT_TRUE(waitForJobs());

    auto device = readBack();
    EXPECT_EQ(device->lightStrip.voiceControl[1] != 0, !voice);
    EXPECT_EQ(device->lightStrip.voiceControl[2] != 0, !test);
    int stored = -1;
    // The power flag is read straight from the simulated device. The export returns 0 on success,
    // and the stored value is the flip of the value before the click.
    ASSERT_EQ(manager().mouse<contract::MouseExport::Devcie_Get_LED_Power>(Family::M41, &stored), 0);
    EXPECT_EQ(stored, power ? 0 : 1);
}

TEST_F(UartLedEditTest, TheCurrentDpiColourRewritesEntries16And21AfterTheLevelsInJob2) {
    openEditor();
    const StripBytes old16 = model->lightStrip.strip.entries[16];
    ASSERT_TRUE(host().Click("advanced_Settings_M41"));
    const int current = model->levels.currentLevel;
    // The next level after the current one, wrapping: current 3 of 4 gives 4, and current 4 of 4
    // gives 1.
    const int other = current % model->levels.levelCount + 1;
    ASSERT_NE(current, other) << "the mouse has more than one level";

    pickedColour = MakeArgb(200, 100, 10);
    ASSERT_TRUE(host().Click(named("result_DPI" + std::to_string(other) + "_color")));
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 2"}));
    ASSERT_TRUE(waitForJobs());
    // A level that is not current changes only the levels, so the strip is not written.
    EXPECT_EQ(countCalls("Devcie_Set_Uart_Led_Data"), 0) << "another level's colour leaves the strip alone";

    ASSERT_TRUE(host().Click(named("result_DPI" + std::to_string(current) + "_color")));
    // The current level's colour also raises the strip notification, and its two entry writes come
    // after the level writes.
    EXPECT_EQ(sent(), (Sent{"WRITE_M41DATA 2", "Change_DPIColor_M41_Data"}));
    ASSERT_TRUE(waitForJobs());
    const std::vector<std::string> calls = deviceCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 1], "Devcie_Set_Uart_Led_Data_M41");
    EXPECT_EQ(calls[calls.size() - 2], "Devcie_Set_Uart_Led_Data_M41")
        << "both entries follow the level writes";
    EXPECT_EQ(countCalls("Devcie_Set_Uart_Led_Data"), 2);

    auto device = readBack();
    // Entry 21 takes the colour as is. Entry 16 takes the stepped form: its first byte keeps its
    // upper five bits with step 4, and its next bytes become 2 and 1.
    EXPECT_EQ(device->lightStrip.strip.entries[21], (StripBytes{200, 100, 10}));
    EXPECT_EQ(device->lightStrip.strip.entries[16],
              (StripBytes{static_cast<uint8_t>((old16[0] & 0xF8) | 4), 2, 1}));
}

}  // namespace
}  // namespace mousepagetest
