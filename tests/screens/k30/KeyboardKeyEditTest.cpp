// The keyboard key dialog on the headless host: key capture through the fake hooks with the
// 500 ms two-key rule, the modifier combinations, macro slots, multimedia, Reset, the FN list
// and the tables rebuilt after every confirmation.
#include "KeyboardDialogsFixture.h"
#include "keys/KeyCodes.h"

using ui::headless::HeadlessWindow;

namespace {

// These are host virtual-key codes sent through the fake hooks. The records store the keyboard's
// own codes, so A, B and C show up as 0x04, 0x05 and 0x06.
constexpr uint32_t kVkA = 0x41, kVkB = 0x42, kVkC = 0x43;

// Marks a key as using combination entry `entry` without adding that entry. The caller fills
// store->combinations to match.
void makeCombination(KeyboardKeyRecord& key, const std::string& text, int entry) {
    key.kind = KeyboardKeyRecord::kCombination;
    key.code = keyboardCombinationSlotCode(entry);
    key.displayText = text;
}

}  // namespace

// The new combination takes entry 0, code 0xE0, and the table is rebuilt. A then B yields value
// 0x0405, with the first key in the high byte. The older keys become 0xE1 and 0xE2 while their
// values move with them.
TEST_F(KeyboardDialogsTest, TwoQuickKeysBecomeEntryZeroAndOtherCombinationsKeepTheirValues) {
    makeCombination(key(0, 5), "Ctrl+C", 0);
    makeCombination(fn(1, 3), "X+Y", 1);
    store->combinations = {{"Ctrl+C", 0x8106}, {"X+Y", 0x1B1C}};
    KeyboardKeyRecord& edited = key(0, 10);

    bool ok = runKeyEdit(edited, [&](HeadlessWindow& w) {
        // B goes down 100 ms after A, which is under 500 ms, so the two keys form a combination
        // even though A was released first.
        hooks.keyDown(kVkA);
        clock.advance(100);
        hooks.keyUp(kVkA);
        hooks.keyDown(kVkB);
        EXPECT_EQ(textOf(w, "result_key_value"), "A+B");
        w.Click("btn_ok");
    });

    ASSERT_TRUE(ok);
    EXPECT_EQ(edited.kind, KeyboardKeyRecord::kCombination);
    EXPECT_EQ(edited.code, 0xE0u);
    EXPECT_EQ(edited.displayText, "A+B");
    ASSERT_EQ(store->combinations.size(), 3u);
    EXPECT_EQ(store->combinations[0].text, "A+B");
    EXPECT_EQ(store->combinations[0].value, 0x0405);
    // Visiting order: profile 0 keys, then FN keys; each key finds its old value again.
    EXPECT_EQ(key(0, 5).code, 0xE1u);
    EXPECT_EQ(store->combinations[1].value, 0x8106);
    EXPECT_EQ(fn(1, 3).code, 0xE2u);
    EXPECT_EQ(store->combinations[2].value, 0x1B1C);
    EXPECT_EQ(hooks.keyboardHookCount(), 0) << "the hook goes with the dialog";
}

// A gap of 499 ms joins A and B. At 500 ms the later key B is stored alone as a plain key with
// code 0x05. Both cases edit the same record, and the second overwrites the first.
TEST_F(KeyboardDialogsTest, TheFiveHundredMillisecondRuleDecidesBetweenKeyAndCombination) {
    struct Case {
        uint64_t gapMs;
        uint32_t kind, code;
        const char* text;
    } cases[] = {{499, KeyboardKeyRecord::kCombination, 0xE0, "A+B"},
                 {500, KeyboardKeyRecord::kKey, 0x05, "B"}};
    for (const Case& c : cases) {
        KeyboardKeyRecord& edited = key(0, 12);
        runKeyEdit(edited, [&](HeadlessWindow& w) {
            hooks.keyDown(kVkA);
            clock.advance(c.gapMs);
            hooks.keyDown(kVkB);
            w.Click("btn_ok");
        });
        EXPECT_EQ(edited.kind, c.kind) << c.gapMs;
        EXPECT_EQ(edited.code, c.code) << c.gapMs;
        EXPECT_EQ(edited.displayText, c.text) << c.gapMs;
    }
}

// Ticked boxes put 0x80 plus modifier bits in the high byte of entry 0: Ctrl adds 1, Shift 2, Alt
// 4 and Win 8. So Shift+Alt+A is 0x86 over 0x04.
TEST_F(KeyboardDialogsTest, TickedBoxesStoreTheModifierCombinationInAnyOrder) {
    struct Case {
        const char* name;
        std::function<void(HeadlessWindow&)> steps;
        uint32_t kind;
        const char* text;
        uint16_t value;  // of entry 0 for combinations
    };
    const Case cases[] = {
        {"box then key", [&](HeadlessWindow& w) { w.Click("ctrl_check"), hooks.keyDown(kVkA); },
         KeyboardKeyRecord::kCombination, "Ctrl+A", 0x8104},
        {"key then boxes",
         [&](HeadlessWindow& w) { hooks.keyDown(kVkA), w.Click("alt_check"), w.Click("shift_check"); },
         KeyboardKeyRecord::kCombination, "Shift+Alt+A", 0x8604},
        {"box with two quick keys keeps the last",
         [&](HeadlessWindow& w) {
             // Win with A and B pressed 50 ms apart keeps only B, giving 0x88 over 0x05.
             w.Click("win_check");
             hooks.keyDown(kVkA);
             clock.advance(50);
             hooks.keyDown(kVkB);
         },
         KeyboardKeyRecord::kCombination, "Win+B", 0x8805},
        {"box ticked and cleared",
         [&](HeadlessWindow& w) {
             // Clearing Ctrl again leaves a plain key. The value field of this case goes unused,
             // because only combinations are checked against it.
             w.Click("ctrl_check");
             hooks.keyDown(kVkC);
             w.Click("ctrl_check");
         },
         KeyboardKeyRecord::kKey, "C", 0},
    };
    for (const Case& c : cases) {
        KeyboardKeyRecord& edited = key(1, 20);
        std::string shown;
        runKeyEdit(edited, [&](HeadlessWindow& w) {
            c.steps(w);
            shown = textOf(w, "result_key_value");
            w.Click("btn_ok");
        });
        // Moves the clock well past 500 ms so that a key from one case cannot pair with a key from
        // the next.
        clock.advance(1000);
        EXPECT_EQ(shown, c.text) << c.name << ": the dialog shows what it stores";
        EXPECT_EQ(edited.kind, c.kind) << c.name;
        EXPECT_EQ(edited.displayText, c.text) << c.name;
        if (c.kind == KeyboardKeyRecord::kCombination) {
            EXPECT_EQ(edited.code, 0xE0u) << c.name;
            EXPECT_EQ(store->combinations.at(0).value, c.value) << c.name;
        }
    }
}

// Keys 0 to 5 take macros M1 to M6 and fill the six slots. Key 2's M3 lands in the third slot,
// with code 0xC2.
TEST_F(KeyboardDialogsTest, MacroSlotsAreSharedAndASeventhMacroIsRefusedWith080) {
    for (int i = 1; i <= 7; ++i)
        addLibraryMacro("M" + std::to_string(i));
    for (int i = 0; i < 6; ++i)
        runKeyEdit(key(0, i), [&](HeadlessWindow& w) {
            w.Click("macro_setting");
            pick(w, "result_macro_value", i);
            w.Click("btn_ok");
        });
    ASSERT_EQ(store->macroSlots.size(), 6u);
    EXPECT_EQ(key(0, 2).kind, KeyboardKeyRecord::kMacro);
    EXPECT_EQ(key(0, 2).code, 0xC2u);
    EXPECT_EQ(key(0, 2).displayText, "M3");

    // The same macro on another key takes its slot; a seventh is refused.
    runKeyEdit(key(1, 0), [&](HeadlessWindow& w) {
        w.Click("macro_setting");
        pick(w, "result_macro_value", 2);
        w.Click("btn_ok");
    });
    EXPECT_EQ(key(1, 0).code, 0xC2u);
    const KeyboardKeyRecord before = key(1, 1);
    // The dialog still reports true when the seventh macro is refused. The refusal shows as text
    // *080, and the key keeps its kind, code and text.
    EXPECT_TRUE(runKeyEdit(key(1, 1), [&](HeadlessWindow& w) {
        w.Click("macro_setting");
        pick(w, "result_macro_value", 6);
        w.Click("btn_ok");
    }));
    EXPECT_EQ(messages, std::vector<std::string>{ui::Text("*080")});
    EXPECT_EQ(key(1, 1).kind, before.kind);
    EXPECT_EQ(key(1, 1).code, before.code);
    EXPECT_EQ(key(1, 1).displayText, before.displayText);
    EXPECT_EQ(store->macroSlots.size(), 6u);
}

// Multimedia list item 4 is stored as code 0xA4 with the text Mute.
TEST_F(KeyboardDialogsTest, MultimediaResetCancelAndEmptyChoices) {
    KeyboardKeyRecord& edited = key(0, 30);
    const KeyboardKeyRecord defaults = edited;
    runKeyEdit(edited, [&](HeadlessWindow& w) {
        w.Click("multimedia_setting");
        EXPECT_EQ(hooks.keyboardHookCount(), 0) << "only the key tab hooks the keyboard";
        pick(w, "result_mulitmedia_value", 4);
        w.Click("btn_ok");
    });
    EXPECT_EQ(edited.kind, KeyboardKeyRecord::kMultimedia);
    EXPECT_EQ(edited.code, 0xA4u);
    EXPECT_EQ(edited.displayText, "Mute");

    // Nothing chosen and cancel both leave the key.
    runKeyEdit(edited, [&](HeadlessWindow& w) {
        w.Click("macro_setting");
        w.Click("btn_ok");
    });
    runKeyEdit(edited, [&](HeadlessWindow& w) {
        hooks.keyDown(kVkA);
        w.Click("btn_cancel");
    });
    EXPECT_EQ(edited.code, 0xA4u);

    // Reset closes at once with the default.
    EXPECT_TRUE(runKeyEdit(edited, [&](HeadlessWindow& w) { w.Click("btn_reset"); }));
    EXPECT_EQ(edited.kind, KeyboardKeyRecord::kKey);
    // defaultCode and defaultText are the values the record held before any edit, since `defaults`
    // was copied at the start of the test.
    EXPECT_EQ(edited.code, defaults.defaultCode);
    EXPECT_EQ(edited.displayText, defaults.defaultText);
    EXPECT_FALSE(edited.displayText.empty());
}

// Opened on the FN layer of profile 1, the dialog shows the FN list. Picking item 9 moves the edit
// to fn(1, 9), so C lands there, while fn(1, 0) and profile 0's FN_10 keep their codes.
TEST_F(KeyboardDialogsTest, TheFnListEditsTheFnKeyOfTheCurrentProfile) {
    store->currentProfile = 1;
    const KeyboardKeyRecord fnKey10Profile0 = fn(0, 9);
    bool ok = runKeyEdit(
        fn(1, 0),
        [&](HeadlessWindow& w) {
            // The current_value label reads "Current: " followed by the text of the FN key now
            // being edited.
            ui::CControlUI* list = w.Manager().FindControl("FN_key_setting");
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->IsVisible());
            EXPECT_EQ(textOf(w, "current_value"), "Current: " + fn(1, 0).displayText);
            pick(w, "FN_key_setting", 9);
            EXPECT_EQ(textOf(w, "current_value"), "Current: " + fn(1, 9).displayText);
            hooks.keyDown(kVkC);
            w.Click("btn_ok");
        },
        KeyEditOpening::FnLayer);
    EXPECT_TRUE(ok);
    EXPECT_EQ(fn(1, 9).code, 0x06u);
    EXPECT_EQ(fn(1, 9).displayText, "C");
    EXPECT_EQ(fn(0, 9).code, fnKey10Profile0.code) << "profile 0 keeps its FN_10";
    EXPECT_NE(fn(1, 0).code, 0x06u);
}
