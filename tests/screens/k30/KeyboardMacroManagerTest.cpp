// The keyboard macro manager on the headless host: recording with the keyboard's own codes
// (modifier keys as keys, mouse buttons by bit), the 144-byte limit, the macro file saved
// after every change, whole-list export and import, and the three closing buttons.
#include "KeyboardDialogsFixture.h"
#include "macros/MacroFile.h"
#include "screens/k30/KeyboardMacroManager.h"
#include "screens/macros/MacroListUI.h"

using ui::headless::HeadlessWindow;
namespace msg = platform::input_message;
using Bytes = std::vector<uint8_t>;

namespace {

// These are host virtual-key codes for A and left Shift. Recorded macros hold the keyboard's codes
// instead: 0x04 for A and 0x82 for left Shift.
constexpr uint32_t kVkA = 0x41, kVkLShift = 0xA0;

}  // namespace

class KeyboardMacroManagerTest : public KeyboardDialogsTest {
protected:
    // Opens the manager, runs `steps` in it and closes it with "okbtn".
    void runManager(std::function<void(HeadlessWindow&)> steps) {
        // The script is registered before the modal opens, and ShowKeyboardMacroManager returns
        // once okbtn has closed it.
        system.ScriptModal("MacroManagerPage", [this, steps](HeadlessWindow& w) {
            steps(w);
            w.Click("okbtn");
        });
        ShowKeyboardMacroManager(owner.get(), *store, services);
    }
    void select(HeadlessWindow& w, int index) {
        pick(w, "listex", index);
        // Pumping lets the selection's notifications run, so the chosen macro is loaded before the
        // next step.
        system.PumpUntilIdle();
    }
    void startRecording(HeadlessWindow& w) {
        ASSERT_TRUE(w.Click("recordButton"));
        ASSERT_TRUE(w.Hover("listex1"));  // the pointer leaves the record button
        // Pumps the queued click and hover messages so that recording is under way before any key
        // is sent.
        system.PumpUntilIdle();
    }
    void stopRecording(HeadlessWindow& w) {
        // The pointer goes back over the button before the click that stops recording.
        ASSERT_TRUE(w.Hover("recordButton"));
        system.PumpUntilIdle();
        ASSERT_TRUE(w.Click("recordButton"));
        system.PumpUntilIdle();
    }
    static std::vector<std::string> shownTexts(HeadlessWindow& w) {
        auto* list = dynamic_cast<MacroListUI*>(w.Manager().FindControl("listex1"));
        std::vector<std::string> texts;
        for (int i = 0; list && i < list->NodeCount(); ++i)
            texts.push_back(list->NodeAt(i)->text);
        return texts;
    }
    // Reads the macro file back from disk, so a test sees what was saved rather than the store's
    // copy.
    MacroList savedFile() {
        MacroList list;
        LoadMacroFile(Family::K30, macroStorage().root / K30Store::kMacroFile, list);
        return list;
    }
    void addEmptyMacro(const std::string& name) {
        store->macroLibrary.push_back(std::make_unique<MacroRecord>(MacroRecord{name, {}, -1}));
    }
};

TEST_F(KeyboardMacroManagerTest, ShiftAIsRecordedWithModifierKeyCodesAndSaved) {
    std::filesystem::remove_all(macroStorage().root);  // the folder is made when missing
    addEmptyMacro("Ab");
    runManager([&](HeadlessWindow& w) {
        select(w, 0);
        // With delay_no set, the four key events below show as four rows. With circle_stop set,
        // the bytes start 07 05 FF here instead of 05 00.
        w.Click("delay_no");
        w.Click("circle_stop");
        startRecording(w);
        ui::CControlUI* names = w.Manager().FindControl("listex");
        EXPECT_FALSE(names->IsEnabled()) << "the name list is locked while recording";
        hooks.keyDown(kVkLShift);
        clock.advance(30);
        hooks.keyDown(kVkA);
        clock.advance(30);
        hooks.keyUp(kVkA);
        clock.advance(30);
        hooks.keyUp(kVkLShift);
        stopRecording(w);
        EXPECT_TRUE(names->IsEnabled());
        EXPECT_EQ(shownTexts(w).size(), 4u);
    });
    // After the 07 05 FF start, 81 82 presses left Shift as a key and 81 04 presses A. Then 01 04
    // and 01 82 release them, and 06 ends the macro.
    const Bytes expected{0x07, 0x05, 0xFF, 0x81, 0x82, 0x81, 0x04, 0x01, 0x04, 0x01, 0x82, 0x06};
    EXPECT_EQ(store->macroLibrary.at(0)->bytes, expected);
    MacroList saved = savedFile();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->name, "Ab");
    // Only the first bytes are compared, since the saved record may carry more bytes after them.
    EXPECT_EQ(Bytes(saved[0]->bytes.begin(), saved[0]->bytes.begin() + expected.size()), expected);
}

// Taps stop being recorded once another one would not fit under 144 bytes.
TEST_F(KeyboardMacroManagerTest, RecordingStopsAddingEventsAtTheLimit) {
    addEmptyMacro("long");
    size_t shownAtLimit = 0;
    runManager([&](HeadlessWindow& w) {
        select(w, 0);
        w.Click("delay_no");
        startRecording(w);
        for (int i = 0; i < 40; ++i)  // 40 taps of 4 bytes would need 160
            hooks.tapKey(kVkA + static_cast<uint32_t>(i % 20));
        shownAtLimit = shownTexts(w).size();
        hooks.tapKey(kVkA);
        EXPECT_EQ(shownTexts(w).size(), shownAtLimit) << "nothing more after the limit";
        stopRecording(w);
        shownAtLimit = shownTexts(w).size();  // a press cut off from its release is dropped
    });
    const Bytes& bytes = store->macroLibrary.at(0)->bytes;
    // Loop part 05 00, two bytes per item, end marker: below 144 with 7 bytes to spare.
    EXPECT_EQ(bytes.size(), 2 + 2 * shownAtLimit + 1);
    EXPECT_LT(bytes.size(), 144u);
    // Two start bytes, two bytes per row and one end byte make the size odd and at most 143. This
    // check asks that at most 11 bytes stay unused: the 7 spare plus one 4-byte tap.
    EXPECT_GE(bytes.size() + 7 + 4, 144u) << "the recording used the room it had";
    EXPECT_EQ(bytes.back(), 0x06);
}

// Buttons are pressed with 0x82 and released with 0x02, each followed by a bit: left 1, right 2,
// middle 4, X button 1 is 16 and X button 2 is 8.
TEST_F(KeyboardMacroManagerTest, MouseButtonsUseTheirBitsAndTexts) {
    addEmptyMacro("clicks");
    std::vector<std::string> texts;
    runManager([&](HeadlessWindow& w) {
        select(w, 0);
        w.Click("delay_no");
        startRecording(w);
        hooks.click(msg::kLButtonDown, msg::kLButtonUp);
        hooks.click(msg::kRButtonDown, msg::kRButtonUp);
        hooks.click(msg::kMButtonDown, msg::kMButtonUp);
        hooks.click(msg::kXButtonDown, msg::kXButtonUp, 1);
        hooks.click(msg::kXButtonDown, msg::kXButtonUp, 2);
        texts = shownTexts(w);
        stopRecording(w);
    });
    const Bytes& bytes = store->macroLibrary.at(0)->bytes;
    const Bytes expected{0x05, 0x00, 0x82, 1,  0x02, 1,  0x82, 2, 0x02, 2, 0x82, 4,
                         0x02, 4,    0x82, 16, 0x02, 16, 0x82, 8, 0x02, 8, 0x06};
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(texts.size(), 10u);
    const char* ids[] = {"*054", "*055", "*056", "*079", "*078"};
    // Every click shows two rows. The press row, at an even index, names the button with text
    // *054, *055, *056, *079 or *078.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NE(texts[2 * i].find(ui::Text(ids[i])), std::string::npos) << texts[2 * i];
}

// Selecting row 1 and sending insert item 4 adds, after the release of A, a press of bit 2, a 0x04
// row with 0x00 and 50, and the release of bit 2. Then circle_continue turns the start 05 00 into
// 08 05 FF.
TEST_F(KeyboardMacroManagerTest, InsertedClicksAndLoopChangesUseTheKeyboardCodes) {
    addEmptyMacro("edit");
    store->macroLibrary[0]->bytes = {0x05, 0x00, 0x81, 0x04, 0x01, 0x04, 0x06};
    runManager([&](HeadlessWindow& w) {
        select(w, 0);
        auto* list = dynamic_cast<ui::CListUI*>(w.Manager().FindControl("listex1"));
        list->SelectItem(1, false, false);
        w.Manager().SendNotify(w.Manager().FindControl("macro_insert_combo"), "inset_content_data", 4, 0,
                               true);
        system.PumpUntilIdle();
        w.Click("circle_continue");
    });
    EXPECT_EQ(store->macroLibrary[0]->bytes,
              (Bytes{0x08, 0x05, 0xFF, 0x81, 0x04, 0x01, 0x04, 0x82, 2, 0x04, 0x00, 50, 0x02, 2, 0x06}));
    EXPECT_EQ(savedFile().at(0)->bytes.at(7), 0x82) << "saved after the change";
}

TEST_F(KeyboardMacroManagerTest, WholeListExportAndImport) {
    addEmptyMacro("one");
    addEmptyMacro("two");
    store->macroLibrary[1]->bytes = {0x05, 0x00, 0x81, 0x04, 0x01, 0x04, 0x06};
    const std::filesystem::path file = std::filesystem::path(stateFolder()) / "all.hex";
    // The fake dialog hands back this path when the manager asks for a file, so it is queued again
    // before the import.
    dialogs.answer(file);
    runManager([&](HeadlessWindow& w) {
        ui::CControlUI* names = w.Manager().FindControl("listex");
        w.Manager().SendNotify(names, "menu_Name_Export", 0, 0, true);
        system.PumpUntilIdle();
    });
    // Export writes the whole list at 176 bytes per macro, even for the macro with no bytes.
    ASSERT_EQ(std::filesystem::file_size(file), 2 * 176u);

    store->macroLibrary.clear();
    addEmptyMacro("other");
    dialogs.answer(file);
    int listed = 0;
    runManager([&](HeadlessWindow& w) {
        auto* names = dynamic_cast<ui::CListUI*>(w.Manager().FindControl("listex"));
        w.Manager().SendNotify(names, "menu_Name_Import", 0, 0, true);
        system.PumpUntilIdle();
        listed = names->GetCount();
    });
    // Import replaces the list with the file's two macros in their exported order, and "other" is
    // gone.
    EXPECT_EQ(listed, 2);
    ASSERT_EQ(store->macroLibrary.size(), 2u);
    EXPECT_EQ(store->macroLibrary[1]->name, "two");
    EXPECT_EQ(savedFile().size(), 2u) << "the import is saved to the macro folder";
}

TEST_F(KeyboardMacroManagerTest, EachClosingButtonClosesTheWindow) {
    for (const char* button : {"okbtn", "cancelbtn", "closebtn"}) {
        bool clicked = false;
        system.ScriptModal("MacroManagerPage", [&](HeadlessWindow& w) { clicked = w.Click(button); });
        ShowKeyboardMacroManager(owner.get(), *store, services);  // returns only once closed
        EXPECT_TRUE(clicked) << button;
    }
}

// The manager's room is the keyboard's slot table: with six other macros in it, a seventh is
// marked before any key is given it; one already in the table fits.
TEST_F(KeyboardMacroManagerTest, TheRoomMarksAMacroForWhichNoSlotIsLeft) {
    // Six other macros fill the slot table. "seventh" has no slot left and gets *440 with 6 put
    // in, while "s3", already in the table, gets *436.
    for (int i = 0; i < 6; ++i)
        store->macroSlots.push_back(
            std::make_unique<MacroRecord>(MacroRecord{"s" + std::to_string(i), {5, 0, 6}, -1}));
    addEmptyMacro("seventh");
    addEmptyMacro("s3");
    runManager([&](HeadlessWindow& w) {
        select(w, 0);
        EXPECT_EQ(w.Manager().FindControl("macro_room_verdict")->GetText(),
                  ui::Text("*440").replace(ui::Text("*440").find("%d"), 2, "6"));
        select(w, 1);
        EXPECT_EQ(w.Manager().FindControl("macro_room_verdict")->GetText(), ui::Text("*436"));
    });
}
