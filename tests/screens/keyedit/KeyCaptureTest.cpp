// Key capture of the key assignment dialogs: which hook events count, chords and texts.
#include <gtest/gtest.h>

#include "screens/keyedit/KeyCapture.h"
#include "tests/support/LanguageFixture.h"

namespace {

using platform::KeyboardInput;
namespace msg = platform::input_message;

class KeyCaptureTest : public testing_support::LanguageFixture {};

TEST_F(KeyCaptureTest, ModifierKeysAndKeyUpsAreIgnored) {
    // Built with true, two quick keys can form a chord; the false capture in a later test never
    // chords.
    KeyCapture capture(true);
    // Each listed code is rejected on key-down; onKey returns false for an event it does not take.
    for (uint32_t vk : {0x10u, 0x11u, 0x12u, 0x5Bu, 0x5Cu, 0xA0u, 0xA1u, 0xA2u, 0xA3u, 0xA4u, 0xA5u})
        EXPECT_FALSE(capture.onKey({msg::kKeyDown, vk}, 1000)) << vk;
    EXPECT_FALSE(capture.onKey({msg::kKeyUp, 0x41}, 1000));
    // A system key-down counts like a plain one, and key 0x41 is captured as code 0x04.
    EXPECT_TRUE(capture.onKey({msg::kSysKeyDown, 0x41}, 1000)) << "Alt held down gives system key-downs";
    EXPECT_EQ(capture.code(), 0x04u);
}

TEST_F(KeyCaptureTest, AThirdQuickKeyStartsOverAndSingleKeyFamiliesNeverChord) {
    KeyCapture chords(true);
    chords.onKey({msg::kKeyDown, 0x41}, 1000);
    chords.onKey({msg::kKeyDown, 0x42}, 1100);
    EXPECT_TRUE(chords.isChord());
    // The first key goes into the high byte and the second into the low: 0x04 then 0x05 give
    // 0x0405.
    EXPECT_EQ(chords.code(), 0x0405u);
    // Only 50 ms after B, yet the capture resets to the single key C rather than growing to three
    // keys.
    chords.onKey({msg::kKeyDown, 0x43}, 1150);
    EXPECT_FALSE(chords.isChord());
    EXPECT_EQ(chords.code(), 0x06u);
    EXPECT_EQ(chords.keyText(), "C");

    KeyCapture single(false);
    single.onKey({msg::kKeyDown, 0x41}, 1000);
    // One millisecond apart, B still replaces A because this capture never chords.
    single.onKey({msg::kKeyDown, 0x42}, 1001);
    EXPECT_EQ(single.code(), 0x05u);
    EXPECT_EQ(single.keyText(), "B");
}

TEST_F(KeyCaptureTest, FirstKeyOfAClockStartingAtZeroIsStillASingleKey) {
    KeyCapture capture(true);
    // A key stamped at time 0 on a fresh capture yields a single key, not a chord with some
    // earlier key.
    capture.onKey({msg::kKeyDown, 0x41}, 0);
    EXPECT_FALSE(capture.isChord());
    EXPECT_EQ(capture.code(), 0x04u);
}

TEST_F(KeyCaptureTest, ModifierTexts) {
    using namespace modifier_bit;
    // All four modifier words come before the keys, in the order Win, Shift, Alt, Ctrl.
    EXPECT_EQ(capturedKeyText("A+B", kCtrl | kAlt | kShift | kWin), "Win+Shift+Alt+Ctrl+A+B");
    struct Case {
        const char* shown;
        const char* word;
        bool wasTicked;
        const char* after;
    };
    const Case cases[] = {
        {"", "Ctrl", false, "Ctrl"},           {"X", "Alt", false, "Alt+X"},
        {"Win+Ctrl+X", "Win", true, "Ctrl+X"}, {"Shift", "Shift", true, ""},
        {"Ctrl+X", "Win", true, "Ctrl+X"},
    };
    // An unticked box adds its word at the front and a ticked one removes it. Removing the only
    // word leaves an empty text, and removing a word that is absent leaves the text as it was.
    for (const Case& c : cases)
        EXPECT_EQ(toggledModifierText(c.shown, c.word, c.wasTicked), c.after) << c.shown << " / " << c.word;
}

}  // namespace
