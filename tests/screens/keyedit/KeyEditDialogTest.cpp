// The mouse key assignment dialogs on the headless host: key capture through the fake hooks,
// the left-click rule, macros moving on and off the device of the simulators, and the tabs.
#include "KeyEditFixture.h"
#include "ui/List.h"

using namespace testing_support;
using ui::headless::HeadlessWindow;

namespace {

// Key codes fed to the fake keyboard hook for the letters A, B and X.
constexpr uint32_t kVkA = 0x41, kVkB = 0x42, kVkX = 0x58;

// Returns a marker naming the control when it is absent, so a failed lookup shows up in the
// assertion text instead of dereferencing null.
std::string textOf(HeadlessWindow& w, const std::string& name) {
    ui::CControlUI* c = w.Manager().FindControl(name);
    return c ? c->GetText() : "<missing " + name + ">";
}

// Selects item `index` of a list as a click would.
void pick(HeadlessWindow& w, const std::string& list, int index) {
    // These ASSERTs return only from this helper, so the calling steps go on after a failure here.
    auto* l = dynamic_cast<ui::CListUI*>(w.Manager().FindControl(list));
    ASSERT_NE(l, nullptr) << list;
    ASSERT_TRUE(l->SelectItem(index));
}

TEST_F(KeyEditTest, TwoKeysWithin500msMakeAChordAndLaterKeysStartOver) {
    struct Case {
        uint64_t gapMs;
        const char* shown;
        KeyAssignment expected;
    };
    // A gap of 100 or 499 ms keeps A and B as one chord, stored as kind 2 with modifier byte 0x01
    // and keys 0x04, 0x05. At exactly 500 ms the capture starts over, so only B (0x05) is kept and
    // the first key byte is 0.
    const Case cases[] = {
        {100, "Ctrl+A+B", bytesOf(2, 0x01, 0x04, 0x05)},
        {499, "Ctrl+A+B", bytesOf(2, 0x01, 0x04, 0x05)},
        {500, "Ctrl+B", bytesOf(2, 0x01, 0x00, 0x05)},
    };
    for (const Case& c : cases) {
        // Each case reads a fresh model, so no assignment carries over from the previous gap.
        MouseSettings& s = readModel(Family::M72);
        KeyEditContext context = contextFor(s, 0, 3);
        bool ok = runDialog(context, [&](HeadlessWindow& w) {
            w.Click("user_defined_setting_M72");
            w.Click("ctrl_check_M72");
            hooks.keyDown(kVkA);
            // The fake clock moves only here, so the time between the two key-downs is exactly
            // gapMs.
            m_clock.advance(c.gapMs);
            // The key-up is ignored by the capture; it only makes the sequence look like a real
            // keystroke.
            hooks.keyUp(kVkA);
            hooks.keyDown(kVkB);
            EXPECT_EQ(textOf(w, "result_key_value_M72"), c.shown) << "gap " << c.gapMs;
            w.Click("btn_ok_M72");
        });
        EXPECT_TRUE(ok);
        EXPECT_TRUE(sameBytes(s.keyMaps[0][3], c.expected))
            << "gap " << c.gapMs << ": " << show(s.keyMaps[0][3]);
    }
}

TEST_F(KeyEditTest, ModifierBoxesPrefixTheDialogTextButThePageReadsCtrlFirst) {
    MouseSettings& s = readModel(Family::M72);
    KeyEditContext context = contextFor(s, 0, 2);
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("user_defined_setting_M72");
        w.Click("ctrl_check_M72");
        w.Click("win_check_M72");
        // Ctrl was ticked first and Win second, yet the dialog text lists Win before Ctrl.
        hooks.keyDown(kVkX);
        EXPECT_EQ(textOf(w, "result_key_value_M72"), "Win+Ctrl+X");
        // Clearing a box takes its word out of the text again.
        w.Click("win_check_M72");
        EXPECT_EQ(textOf(w, "result_key_value_M72"), "Ctrl+X");
        // Win is ticked again before OK, so the stored modifier byte is 0x09 with both boxes set,
        // and X is stored as 0x1B.
        w.Click("win_check_M72");
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[0][2], bytesOf(2, 0x09, 0x00, 0x1B))) << show(s.keyMaps[0][2]);
    // Formats the stored record the way a page does, which names Ctrl before Win whatever order
    // the dialog showed.
    AssignmentContext texts{&s.fireSlots, &fireMacroValue, nullptr};
    EXPECT_EQ(FormatAssignment(Family::M72, s.keyMaps[0][2], texts), "Ctrl+Win+X");
}

TEST_F(KeyEditTest, OpensCentredOverThePageAtTheLayoutSizeAndOnWideScreensAt150Percent) {
    MouseSettings& s = readModel(Family::M72);
    // Restores the global scale even when an assertion fails inside the loop, so later tests start
    // at 100 percent.
    struct Restore {
        ~Restore() { ui::CPaintManagerUI::SetScale(100); }
    } restore;
    for (int scale : {100, 150}) {
        ui::CPaintManagerUI::SetScale(scale);
        KeyEditContext context = contextFor(s, 0, 3);
        runDialog(context, [&](HeadlessWindow& w) {
            const ui::Rect r = w.GetWindowRect();
            // At 150 percent the 660 by 500 layout becomes 990 by 750.
            EXPECT_EQ(r.Width(), 660 * scale / 100) << scale;
            EXPECT_EQ(r.Height(), 500 * scale / 100) << scale;
            // The fixture's owner window spans 1200 by 800 from the origin, so its centre is 600,
            // 400 at either scale.
            EXPECT_EQ(r.left + r.Width() / 2, 600) << "centred over the page";
            EXPECT_EQ(r.top + r.Height() / 2, 400);
            EXPECT_EQ(w.Find("current_value")->GetText(), ui::Text("*095"));
            w.Click("btn_cancel_M72");
        });
    }
}

TEST_F(KeyEditTest, TheKeyHookLivesOnlyWhileTheKeyboardTabIsSelected) {
    MouseSettings& s = readModel(Family::M72);
    // Every way of closing the dialog, including the control named btn_colse_M72, must take the
    // hook down.
    for (const char* closer : {"btn_ok_M72", "btn_reset_M72", "btn_cancel_M72", "btn_colse_M72"}) {
        KeyEditContext context = contextFor(s, 0, 3);
        runDialog(context, [&](HeadlessWindow& w) {
            // Opening does not select the keyboard tab, so no hook is installed yet.
            EXPECT_EQ(hooks.keyboardHookCount(), 0) << "no hook at opening";
            w.Click("user_defined_setting_M72");
            EXPECT_EQ(hooks.keyboardHookCount(), 1);
            // Leaving the tab removes the hook; the tab is selected again before closing, so the
            // close itself must remove it too.
            w.Click("web_setting_M72");
            EXPECT_EQ(hooks.keyboardHookCount(), 0);
            w.Click("user_defined_setting_M72");
            w.Click(closer);
        });
        EXPECT_EQ(hooks.keyboardHookCount(), 0) << closer;
    }
}

TEST_F(KeyEditTest, CancelCloseAndEscapeLeaveTheRecordAlone) {
    MouseSettings& s = readModel(Family::M72);
    // Copied before the loop; each closer must leave the record exactly as it was.
    const KeyAssignment before = s.keyMaps[0][3];
    for (const char* closer : {"btn_cancel_M72", "btn_colse_M72", "escape"}) {
        KeyEditContext context = contextFor(s, 0, 3);
        bool ok = runDialog(context, [&](HeadlessWindow& w) {
            w.Click("user_defined_setting_M72");
            hooks.keyDown(kVkA);
            // Escape has no button, so it is sent as a raw key-down message carrying the Escape
            // key code.
            if (std::string(closer) == "escape")
                w.Window().SendMessage(0x0100, 0x1B, 0);
            else
                w.Click(closer);
        });
        // runDialog gives false when nothing is saved, and the captured A must not reach the
        // record.
        EXPECT_FALSE(ok) << closer;
        EXPECT_TRUE(sameBytes(s.keyMaps[0][3], before)) << closer << ": " << show(s.keyMaps[0][3]);
    }
}

TEST_F(KeyEditTest, TheOnlyLeftClickCannotGoButLeftClickItselfIsAlwaysAccepted) {
    MouseSettings& s = readModel(Family::M72);
    // Button 0 of profile 1 holds the model's only left click (kind 1, value 1).
    KeyEditContext context = contextFor(s, 0, 0);
    bool ok = runDialog(context, [&](HeadlessWindow& w) {
        // Choosing the first multimedia item would drop the last left click. The dialog still
        // reports success, but the record stays a left click and the user gets one message.
        w.Click("multimedia_setting_M72");
        pick(w, "result_multimedia_value_M72", 0);
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(ok) << "the page relabels and writes the unchanged record";
    EXPECT_TRUE(sameBytes(s.keyMaps[0][0], bytesOf(1, 1, 0))) << show(s.keyMaps[0][0]);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], ui::Text("*183"));

    // Left Click (the first mouse function) on the only left click is fine, and so is a
    // change once another button holds a left click.
    s.keyMaps[0][0] = {1, 2, 0, 0, 0};
    // Button 0 now holds a right click and button 5 a left click, so the rule blocks neither of
    // the next two changes.
    s.keyMaps[0][5] = {1, 1, 0, 0, 5};
    runDialog(context, [&](HeadlessWindow& w) {
        // Item 0 of the standard list is the left click itself, stored as value 1.
        pick(w, "result_standard_mouse_keys_value_M72", 0);
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[0][0], bytesOf(1, 1, 0))) << show(s.keyMaps[0][0]);
    runDialog(context, [&](HeadlessWindow& w) {
        // Item 2 stores value 4, which is accepted because button 5 still holds a left click.
        pick(w, "result_standard_mouse_keys_value_M72", 2);
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[0][0], bytesOf(1, 4, 0))) << show(s.keyMaps[0][0]);
    // Still one message: neither later change produced another.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(KeyEditTest, InProfile2TheBuiltInLeftClickCountsAsALeftClick) {
    MouseSettings& s = readModel(Family::M72);
    s.keyMaps[1][0] = {16, 1, 0x30, 0xFF, 0};  // the built-in left click, no plain one
    // Edits button 1 in profile 2. The built-in left click on button 0 satisfies the rule, so the
    // change goes through without a message.
    KeyEditContext context = contextFor(s, 1, 1);
    runDialog(context, [&](HeadlessWindow& w) {
        pick(w, "result_standard_mouse_keys_value_M72", 2);
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[1][1], bytesOf(1, 4, 0))) << show(s.keyMaps[1][1]);
    EXPECT_TRUE(messages.empty());

    // Choosing the built-in left click for the only one keeps it too.
    KeyEditContext first = contextFor(s, 1, 0);
    runDialog(first, [&](HeadlessWindow& w) {
        w.Click("special_keys_setting_M72");
        auto* list = dynamic_cast<ui::CListUI*>(w.Manager().FindControl("result_special_keys_value_M72"));
        ASSERT_NE(list, nullptr);
        list->SelectItem(list->GetCount() - 1);  // the built-in left click comes last
        w.Click("btn_ok_M72");
    });
    // The record takes the built-in bytes 16, 1, 0x30, 0xFF, and again no message is shown.
    EXPECT_TRUE(sameBytes(s.keyMaps[1][0], bytesOf(16, 1, 0x30, 0xFF))) << show(s.keyMaps[1][0]);
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeyEditTest, GunPresetTabFollowsTheKeyModeOnM72) {
    MouseSettings& s = readModel(Family::M72);
    // keyMode 0 is profile 1 and keyMode 1 is profile 2. Only the second shows the gun preset tab
    // and the game mode element.
    for (int keyMode : {0, 1}) {
        KeyEditContext context = contextFor(s, keyMode, 3);
        runDialog(context, [&](HeadlessWindow& w) {
            EXPECT_EQ(w.Manager().FindControl("fire_macro_setting_M72")->IsVisible(), keyMode == 1);
            EXPECT_EQ(w.Manager().FindControl("key_game_mode_element")->IsVisible(), keyMode == 1);
            w.Click("btn_cancel_M72");
        });
    }
    // The preset record carries fireMacroValue in its last byte, as the expected 0x2A shows.
    fireMacroValue = 0x2A;
    keepLeft = true;
    KeyEditContext context = contextFor(s, 1, 3);
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("fire_macro_setting_M72");
        pick(w, "result_fire_macro_value_M72", 2);
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[1][3], bytesOf(11, 2 + 16, 1, 0x2A))) << show(s.keyMaps[1][3]);
}

TEST_F(KeyEditTest, FireKeyIsPickedByItsTextInTheCurrentLanguage) {
    // With German texts loaded, the fire key is found by its translated text rather than by a
    // fixed list position.
    useLanguageFile("Germany.xml", "German");
    MouseSettings& s = readModel(Family::M72);
    // Slot 1 holds 0x0150, which reaches the record split into 0x01 and 0x50.
    s.fireSlots[1] = {3, 0x0150, 0};
    KeyEditContext context = contextFor(s, 0, 3);
    // Only the second fire slot is marked continuous.
    context.fireContinuous = {false, true, false};
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("special_keys_setting_M72");
        auto* list = dynamic_cast<ui::CListUI*>(w.Manager().FindControl("result_special_keys_value_M72"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->GetItemAt(i)->GetText() == ui::Text("*123"))
                list->SelectItem(i);
        // Confirms that the item found by its text is the fire key entry before pressing OK.
        ASSERT_EQ(list->GetItemAt(list->GetCurSel())->GetUserData(), "FireKey");
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[0][3], bytesOf(6, 0x03 | 0x10 | 0x80, 0x01, 0x50)))
        << show(s.keyMaps[0][3]);
}

TEST_F(KeyEditTest, MovingAMacroOffItsLastButtonDeletesItAndRenumbersLaterMacros) {
    MouseSettings& s = readModel(Family::M72);
    // Two macros are on the device. Their device indexes are read back below rather than assumed.
    storeDeviceMacros(s, {"first", "second"});
    ASSERT_EQ(s.deviceMacros.size(), 2u);
    const int firstIndex = s.deviceMacros[0]->deviceIndex;
    // Kind 16 plays a device macro: p1 and p2 hold the high and low bytes of its index, and the
    // last field holds the button position.
    s.keyMaps[0][2] = {16, static_cast<uint8_t>(firstIndex >> 8), static_cast<uint8_t>(firstIndex), 0, 2};
    const int secondIndex = s.deviceMacros[1]->deviceIndex;
    s.keyMaps[1][4] = {16, static_cast<uint8_t>(secondIndex >> 8), static_cast<uint8_t>(secondIndex), 0, 4};

    KeyEditContext context = contextFor(s, 0, 2);
    runDialog(context, [&](HeadlessWindow& w) {
        // Item 1 of the standard list replaces the macro with value 2, so no button plays macro
        // first any more.
        pick(w, "result_standard_mouse_keys_value_M72", 1);
        w.Click("btn_ok_M72");
    });
    EXPECT_TRUE(sameBytes(s.keyMaps[0][2], bytesOf(1, 2, 0))) << show(s.keyMaps[0][2]);
    // Only macro first was deleted from the device.
    EXPECT_EQ(deviceMacroNames(Family::M72), std::vector<std::string>{"second"});
    ASSERT_EQ(s.deviceMacros.size(), 1u);
    const int renumbered = s.deviceMacros[0]->deviceIndex;
    // The later macro's index changes after the deletion, and its button in profile 2 is rewritten
    // to match.
    EXPECT_TRUE(sameBytes(s.keyMaps[1][4], bytesOf(16, static_cast<uint8_t>(renumbered >> 8),
                                                   static_cast<uint8_t>(renumbered))))
        << "the button of the later macro follows it: " << show(s.keyMaps[1][4]);
    std::vector<KeyBytes> onDevice;
    // Reads the assignments back from the simulator; p1 times 256 plus p2 rebuilds the index
    // stored for button 4.
    ASSERT_TRUE(manager().readKeyAssignments(Family::M72, 1, 5, onDevice));
    EXPECT_EQ(onDevice[4][1] * 256 + onDevice[4][2], renumbered) << "and the device has the new index";
}

TEST_F(KeyEditTest, AMacroShownInUseByAnotherButtonStaysOnTheDevice) {
    MouseSettings& s = readModel(Family::M72);
    storeDeviceMacros(s, {"shared"});
    const int index = s.deviceMacros[0]->deviceIndex;
    s.keyMaps[0][2] = {16, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index), 0, 2};
    // Profile 2's button 2 plays the same macro, so moving profile 1's button off it must not
    // delete it.
    s.keyMaps[1][2] = s.keyMaps[0][2];
    KeyEditContext context = contextFor(s, 0, 2);
    runDialog(context, [&](HeadlessWindow& w) {
        pick(w, "result_standard_mouse_keys_value_M72", 1);
        w.Click("btn_ok_M72");
    });
    EXPECT_EQ(deviceMacroNames(Family::M72), std::vector<std::string>{"shared"});
}

TEST_F(KeyEditTest, AMacroTheThirdProfileStillPlaysStaysOnTheDevice) {
    MouseSettings& s = readModel(Family::M43);
    // M43 has three profiles, and the macro's only other user is in the third one.
    ASSERT_EQ(s.keyProfileCount(), 3);
    storeDeviceMacros(s, {"third"});
    const int index = s.deviceMacros[0]->deviceIndex;
    s.keyMaps[0][2] = {16, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index), 0, 2};
    s.keyMaps[2][4] = {16, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index), 0, 4};
    KeyEditContext context = contextFor(s, 0, 2);
    runDialog(context, [&](HeadlessWindow& w) {
        pick(w, "result_standard_mouse_keys_value_M43", 1);
        w.Click("btn_ok_M43");
    });
    EXPECT_EQ(deviceMacroNames(Family::M43), std::vector<std::string>{"third"});
    // The third profile's button is left alone and still plays a macro.
    EXPECT_EQ(s.keyMaps[2][4].kind, 16);
}

TEST_F(KeyEditTest, AMacroFromTheFileListIsUploadedOnceAndPlayedByItsIndex) {
    MouseSettings& s = readModel(Family::M72);
    storeDeviceMacros(s, {"old"});
    // A macro the page holds that is not on the device yet.
    pageMacros.push_back(std::make_unique<MacroRecord>(macro("burst")));
    for (int round = 0; round < 2; ++round) {
        // Round 0 assigns the file macro to button 3 and round 1 assigns it to button 4.
        KeyEditContext context = contextFor(s, 0, 3 + round);
        runDialog(context, [&](HeadlessWindow& w) {
            w.Click("base_macro_setting_M72");
            // In file mode the list is shown and the folder tree is hidden.
            EXPECT_TRUE(w.Manager().FindControl("result_macro_file_value_M72")->IsVisible());
            EXPECT_FALSE(w.Manager().FindControl("result_macro_folder_value_M72")->IsVisible());
            pick(w, "result_macro_file_value_M72", 0);
            w.Click("btn_ok_M72");
        });
    }
    EXPECT_EQ(deviceMacroNames(Family::M72), (std::vector<std::string>{"old", "burst"}))
        << "the second button reuses the uploaded macro";
    // The upload stores the device index on the page's record; -1 would mean it never reached the
    // device.
    const int index = pageMacros[0]->deviceIndex;
    ASSERT_NE(index, -1);
    for (uint32_t position : {3u, 4u})
        EXPECT_TRUE(sameBytes(s.keyMaps[0][position],
                              bytesOf(16, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index))))
            << show(s.keyMaps[0][position]);
}

// The device refuses the new macro (its table is full): the user is told, the button keeps
// the macro it played (another button still plays it, so it stayed on the device), and the
// device's table is as it was.
TEST_F(KeyEditTest, AMacroTheDeviceRefusesShows080AndTheButtonKeepsItsMacro) {
    for (Family family : {Family::M41, Family::M43, Family::M72}) {
        const std::string code(familyInfo(family).code);
        SCOPED_TRACE(code);
        messages.clear();
        pageMacros.clear();
        MouseSettings& s = readModel(family);
        storeDeviceMacros(s, {"old", "next"});
        pageMacros.push_back(std::make_unique<MacroRecord>(macro("burst")));
        const int old = s.deviceMacros[0]->deviceIndex;
        // Buttons 3 and 4 both play macro old, so old stays on the device even when button 3 moves
        // to another macro.
        const KeyAssignment playsOld{16, static_cast<uint8_t>(old >> 8), static_cast<uint8_t>(old), 0, 3};
        s.keyMaps[0][3] = playsOld;
        s.keyMaps[0][4] = {16, static_cast<uint8_t>(old >> 8), static_cast<uint8_t>(old), 0, 4};
        KeyEditContext context = contextFor(s, 0, 3);
        // Makes the simulator fail the macro upload export for this family; the export is named by
        // the family code.
        control(family).failExport(("Device_Set_Macro_Data_" + code).c_str());
        runDialog(context, [&](HeadlessWindow& w) {
            w.Click("base_macro_setting_" + code);
            pick(w, "result_macro_file_value_" + code, 0);
            w.Click("btn_ok_" + code);
        });
        // Clears the injected failure before the checks and the next family.
        control(family).failExport("");
        EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*080")});
        // Button 3 keeps the macro bytes it had before the dialog.
        EXPECT_TRUE(sameBytes(s.keyMaps[0][3], bytesOf(16, playsOld.p1, playsOld.p2)))
            << show(s.keyMaps[0][3]);
        EXPECT_EQ(deviceMacroNames(family), (std::vector<std::string>{"old", "next"}));
        // The refused macro is left without a device index.
        EXPECT_EQ(pageMacros[0]->deviceIndex, -1);
    }
}

TEST_F(KeyEditTest, AMacroTooLargeForTheDeviceIsRefusedAndTheRecordKept) {
    MouseSettings& s = readModel(Family::M72);
    storeDeviceMacros(s, {});
    // Two page macros, a nine-character name and a 489-byte body (macro() pads the body with
    // zeros). Each is refused with the same message.
    pageMacros.push_back(std::make_unique<MacroRecord>(macro("ninechars")));
    pageMacros.push_back(std::make_unique<MacroRecord>(macro("long", 489)));
    for (int item : {0, 1}) {
        KeyEditContext context = contextFor(s, 0, 3);
        runDialog(context, [&](HeadlessWindow& w) {
            w.Click("base_macro_setting_M72");
            pick(w, "result_macro_file_value_M72", item);
            w.Click("btn_ok_M72");
        });
        // Button 3 stays at its disabled record (kind 0) after each refusal.
        EXPECT_TRUE(sameBytes(s.keyMaps[0][3], bytesOf(0, 0, 0))) << show(s.keyMaps[0][3]);
    }
    EXPECT_TRUE(deviceMacroNames(Family::M72).empty());
    EXPECT_EQ(messages, (std::vector<std::string>{ui::Text("*450"), ui::Text("*450")}));
}

TEST_F(KeyEditTest, FolderModeListsGroupsAndOnlyAMacroNodeAssigns) {
    MouseSettings& s = readModel(Family::M43);
    storeDeviceMacros(s, {});
    // Both macros sit in one group, which the tree shows as the node Shooters followed by its two
    // macros.
    pageGroups["Shooters.hex"].push_back(std::make_unique<MacroRecord>(macro("spray")));
    pageGroups["Shooters.hex"].push_back(std::make_unique<MacroRecord>(macro("tap")));
    // Node 0 is the group and changes nothing. Node 2 is macro tap, which is uploaded and
    // assigned.
    for (int node : {0, 2}) {
        KeyEditContext context = contextFor(s, 0, 3);
        context.macroMode = MacroManagerMode::Folders;
        runDialog(context, [&](HeadlessWindow& w) {
            w.Click("base_macro_setting_M43");
            auto* tree =
                dynamic_cast<ui::CTreeViewUI*>(w.Manager().FindControl("result_macro_folder_value_M43"));
            ASSERT_NE(tree, nullptr);
            ASSERT_TRUE(tree->IsVisible());
            ASSERT_EQ(tree->GetCount(), 3);
            EXPECT_EQ(tree->GetItemAt(0)->GetText(), "Shooters");
            EXPECT_EQ(tree->GetItemAt(2)->GetText(), "tap");
            tree->SelectItem(node);
            w.Click("btn_ok_M43");
        });
    }
    EXPECT_EQ(deviceMacroNames(Family::M43), std::vector<std::string>{"tap"});
    EXPECT_EQ(s.keyMaps[0][3].kind, 16) << "the folder node changed nothing, the macro node assigned";
}

TEST_F(KeyEditTest, GunPresetsFiveAndSixFollowTheFamilyAndPageSetting) {
    struct Row {
        Family family;
        bool strip;
        bool singleStage;
        KeyAssignment preset5, preset6;
    };
    // Preset 5 stores 5 in every row. On the M41 strip variant preset 6 stays 6 with p2 1, and in
    // single-stage rows it becomes 7 with p2 1. Otherwise presets 5 and 6 store p2 values 2 and 3,
    // and preset 6 becomes 7. The last byte is always fireMacroValue 7.
    const Row rows[] = {
        {Family::M41, true, false, bytesOf(11, 5, 1, 7), bytesOf(11, 6, 1, 7)},
        {Family::M41, false, true, bytesOf(11, 5, 1, 7), bytesOf(11, 7, 1, 7)},
        {Family::M41, false, false, bytesOf(11, 5, 2, 7), bytesOf(11, 7, 3, 7)},
        {Family::M43, false, true, bytesOf(11, 5, 1, 7), bytesOf(11, 7, 1, 7)},
        {Family::M43, false, false, bytesOf(11, 5, 2, 7), bytesOf(11, 7, 3, 7)},
    };
    for (const Row& row : rows) {
        // Variant 1 when the row is marked strip, 0 otherwise.
        MouseSettings& s = readModel(row.family, row.strip ? 1 : 0);
        fireMacroValue = 7;
        const std::string suffix(keyEditTraits(row.family).suffix);
        for (int preset : {5, 6}) {
            // keyMode 1 is profile 2, where the gun preset tab is shown.
            KeyEditContext context = contextFor(s, 1, 3);
            context.singleStagePresets = row.singleStage;
            runDialog(context, [&](HeadlessWindow& w) {
                w.Click("fire_macro_setting" + suffix);
                pick(w, "result_fire_macro_value" + suffix, preset);
                w.Click("btn_ok" + suffix);
            });
            const KeyAssignment& expected = preset == 5 ? row.preset5 : row.preset6;
            EXPECT_TRUE(sameBytes(s.keyMaps[1][3], expected))
                << suffix << (row.strip ? " strip" : "") << (row.singleStage ? " single" : "") << " preset "
                << preset << ": " << show(s.keyMaps[1][3]);
        }
    }
}

TEST_F(KeyEditTest, M41LightingSwitchSendsTheStripModesOnTheLightStripVariant) {
    MouseSettings& s = readModel(Family::M41, 1);
    ASSERT_NE(s.variant, 0);
    std::vector<std::array<uint8_t, 8>> sent;
    KeyEditContext context = contextFor(s, 0, 3);
    // The dialog gets the strip's mode table and a writer that records every table it is asked to
    // send.
    context.ledModeData = &s.lightStrip.modeData;
    context.writeLedModeData = [&](const std::array<uint8_t, 8>& modes) {
        sent.push_back(modes);
        return true;
    };
    runDialog(context, [&](HeadlessWindow& w) {
        w.Click("led_switch_setting_M41");
        // Choosing item 4 sets byte 2 of the mode table to 4, both in the sent copy and in the
        // model.
        EXPECT_TRUE(w.PickComboItem("result_led_switch_M41_3", 4));
        w.Click("btn_ok_M41");
    });
    // The button itself is stored as kind 7 with p1 0x82.
    EXPECT_TRUE(sameBytes(s.keyMaps[0][3], bytesOf(7, 0x82, 0))) << show(s.keyMaps[0][3]);
    // The dialog writes the mode table exactly once.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][2], 4);
    EXPECT_EQ(s.lightStrip.modeData[2], 4);
}

}  // namespace
