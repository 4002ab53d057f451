// The macro file page: naming, deleting, importing and exporting macros, and editing events.
#include "MacroScreensFixture.h"
#include "platform/FileError.h"

namespace {

using namespace macrotest;
using namespace macro_event;
using testing_support::readBytes;

// Gathers the names in list order, so one EXPECT_EQ checks both which macros exist and their
// order.
std::vector<std::string> namesOf(const MacroList& list) {
    std::vector<std::string> out;
    for (const auto& m : list)
        out.push_back(m->name);
    return out;
}

// The device finds a button's macro by name without regard to case, so names differing only
// in capitals (in any script Windows folds) are one name.
TEST_F(MacroPageTest, NewMacroRefusesANameTakenWithoutRegardToCase) {
    // Twelve names are entered and six are kept. The second "Test", "test" and "TEST" clash with
    // "Test", "тЕСТ" with "Тест", "ΩΜΈΓΑ" with "Ωμέγα" and "CAFÉ" with "Café", while "STRASSE"
    // survives beside "Straße".
    openFilePage(Family::M20);
    for (const char* entered : {"Test", "Test", "test", "TEST", "Тест", "тЕСТ", "Ωμέγα", "ΩΜΈΓΑ", "Café",
                                "CAFÉ", "Straße", "STRASSE"}) {
        answerText(entered);
        ASSERT_TRUE(host().Click(name("AddMacroButton")));
        // Pumping after every click lets each add finish before the next name is answered.
        system.PumpUntilIdle();
    }
    const std::vector<std::string> kept{"Test", "Тест", "Ωμέγα", "Café", "Straße", "STRASSE"};
    EXPECT_EQ(namesOf(macros), kept) << "Windows does not fold ß to SS either";
    // The name list control, the in-memory list and the saved file must all agree on the same six
    // entries.
    EXPECT_EQ(names().GetCount(), 6);
    EXPECT_EQ(namesOf(savedFile()), kept);
    // Refused names leave nothing in messages.
    EXPECT_TRUE(messages.empty());
}

// "Burst" is in memory. one.hex holds "BURST", and twins.hex holds "jump" and "JUMP", which clash
// only with each other.
TEST_F(MacroPageTest, ImportsRefuseNamesAlreadyTakenInAnyCase) {
    addMacro("Burst", {0});
    openFilePage(Family::M41);
    MacroList one, twins;
    one.push_back(std::make_unique<MacroRecord>(MacroRecord{"BURST", {0xFD, 0x01, 0xFC, 0x00}, -1}));
    for (const char* n : {"jump", "JUMP"})
        twins.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    ASSERT_TRUE(SaveMacroFile(one, root / "one.hex", 16, 224));
    ASSERT_TRUE(SaveMacroFile(twins, root / "twins.hex", 16, 224));
    dialogs.answer(root / "one.hex");
    post(names(), "menu_Name_Import_Single");
    dialogs.answer(root / "twins.hex");
    post(names(), "menu_Name_Import");
    // The list stays exactly {"Burst"}. So the single import was refused, and the whole-file
    // import took neither twin, not even the first.
    EXPECT_EQ(namesOf(macros), std::vector<std::string>{"Burst"});
}

// "old" sits on the device at index 4 before the import, and the imported file also holds a record
// named "old".
TEST_F(MacroPageTest, ImportAllReplacesTheListAndPutsNoneOnTheDevice) {
    addMacro("old", {0}, 4);
    openFilePage(Family::M72);
    MacroList three;
    for (const char* n : {"a", "b", "old"})
        three.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    ASSERT_TRUE(SaveMacroFile(three, root / "three.hex", 16, 488));
    dialogs.answer(root / "three.hex");
    names().SelectItem(0, false, false);
    post(names(), "menu_Name_Import");
    EXPECT_EQ(namesOf(macros), (std::vector<std::string>{"a", "b", "old"}));
    // Every record comes back with deviceIndex -1, including "old", so none keeps the device slot
    // the replaced list had.
    for (const auto& m : macros)
        EXPECT_EQ(m->deviceIndex, -1) << m->name;
    EXPECT_EQ(names().GetCount(), 3);
    EXPECT_EQ(namesOf(savedFile()), namesOf(macros));
    // Exactly one dialog is raised, an Open request for the macro file type owned by the host
    // window.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0],
              platform::macroFileDialog(platform::FileDialogRequest::Kind::Open, host().NativeHandle()));
}

TEST_F(MacroPageTest, ImportOneAppendsOnlyTheFirstRecordAndACancelDoesNothing) {
    addMacro("mine", {0});
    openFilePage(Family::M41);
    MacroList three;
    for (const char* n : {"x", "y", "z"})
        three.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    ASSERT_TRUE(SaveMacroFile(three, root / "three.hex", 16, 224));
    // The first import is cancelled and must leave the list as it was. The second takes only "x",
    // the first of the file's three records, and appends it after "mine".
    dialogs.cancelNext();
    post(names(), "menu_Name_Import_Single");
    EXPECT_EQ(namesOf(macros), (std::vector<std::string>{"mine"}));
    dialogs.answer(root / "three.hex");
    post(names(), "menu_Name_Import_Single");
    EXPECT_EQ(namesOf(macros), (std::vector<std::string>{"mine", "x"}));
    EXPECT_EQ(namesOf(savedFile()), (std::vector<std::string>{"mine", "x"}));
}

TEST_F(MacroPageTest, DeleteAsksTheDeviceFirstAndRewritesTheFileAtOnce) {
    addMacro("keep", {0});
    // Only "gone" has a device index (2), and it is the row selected below.
    addMacro("gone", {0xFD, 0x01, 0xFC, 0x00}, 2);
    openFilePage(Family::M72);
    selectMacro(1);
    // The first confirmation is answered with cancel and the second with OK. ScriptModal supplies
    // the handler for the next MacroEdit_M72 window.
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_cancel_M72"); });
    ASSERT_TRUE(host().Click(name("DeleteMacroButton")));
    EXPECT_EQ(macros.size(), 2u) << "a cancelled confirmation deletes nothing";
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) {
        // The confirmation reuses the edit window, with its warning text shown and its value field
        // hidden.
        EXPECT_TRUE(w.Find("waring_messgae_M72")->IsVisible());
        EXPECT_FALSE(w.Find("result_value_M72")->IsVisible());
        w.Click("btn_ok_M72");
    });
    ASSERT_TRUE(host().Click(name("DeleteMacroButton")));
    // Exactly one device call is made, for the deleted macro only.
    EXPECT_EQ(sync.calls, std::vector<std::string>{"delete gone"});
    EXPECT_EQ(namesOf(macros), std::vector<std::string>{"keep"});
    EXPECT_EQ(namesOf(savedFile()), std::vector<std::string>{"keep"});
    // The event list is left empty because the macro it showed no longer exists.
    EXPECT_EQ(content().NodeCount(), 0);
}

TEST_F(MacroPageTest, RenameRefusesADuplicateAndRenamesOnTheDevice) {
    // "one" is on the device at index 1 and is the macro renamed. "two" only supplies the clashing
    // name.
    addMacro("one", {0}, 1);
    addMacro("two", {0});
    openFilePage(Family::M20);
    selectMacro(0);
    // Both the exact and the upper-case form of another macro's name are refused without touching
    // the name.
    for (const char* refused : {"two", "TWO"}) {
        answerText(refused);
        post(names(), "menu_Name_ChangeName");
        EXPECT_EQ(macros[0]->name, "one") << refused;
    }
    answerText("uno");
    post(names(), "menu_Name_ChangeName");
    answerText("UNO");  // its own name in other capitals
    post(names(), "menu_Name_ChangeName");
    EXPECT_EQ(macros[0]->name, "UNO");
    EXPECT_EQ(names().GetItemAt(0)->GetText(), "UNO");
    // Each accepted rename reaches the device once, including the change of capitals alone. The
    // refused ones make no call.
    EXPECT_EQ(sync.calls, (std::vector<std::string>{"rename uno", "rename UNO"}));
}

// A file held by another program (here: a folder in its place) is named to the user with the
// reason; the list stays in memory and the next change writes all of it.
TEST_F(MacroPageTest, AFailedSaveIsNamedAndTheNextChangeSavesEverything) {
    addMacro("a", {0});
    openFilePage(Family::M72);
    const std::filesystem::path file = root / "MacroMouseM72Data.hex";
    // A folder where the file should be makes the write fail with std::errc::is_a_directory.
    std::filesystem::create_directories(file / "held");
    answerText("b");
    ASSERT_TRUE(host().Click(name("AddMacroButton")));
    system.PumpUntilIdle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(platform::fileErrorReason(std::make_error_code(std::errc::is_a_directory))),
              std::string::npos)
        << "the reason: " << messages[0];
    EXPECT_EQ(namesOf(macros), (std::vector<std::string>{"a", "b"})) << "the edit stays in memory";
    // root/nowhere does not exist, so the export fails and adds a second message naming that path.
    dialogs.answer(root / "nowhere" / "all.hex");
    post(names(), "menu_Name_Export");
    ASSERT_EQ(messages.size(), 2u) << "a failed export is named too";
    EXPECT_NE(messages[1].find((root / "nowhere" / "all.hex").string()), std::string::npos) << messages[1];
    // Once the folder is gone, adding "c" writes without a message. The file then holds "b" too,
    // though b's own save had failed.
    std::filesystem::remove_all(file);
    answerText("c");
    ASSERT_TRUE(host().Click(name("AddMacroButton")));
    system.PumpUntilIdle();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(namesOf(savedFile()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MacroPageTest, ExportWritesTheWholeListOrOneRecord) {
    addMacro("a", {0xFD, 0x01, 0xFC, 0x00});
    addMacro("b", {0xFD, 0x02, 0xFC, 0x00});
    openFilePage(Family::M43);
    dialogs.answer(root / "all.hex");
    post(names(), "menu_Name_Export");
    // Two records of 240 bytes each on the M43 family.
    EXPECT_EQ(readBytes(root / "all.hex").size(), 2u * 240);
    selectMacro(1);
    dialogs.answer(root / "one.hex");
    // The single export is posted from the content list and writes only the selected "b".
    post(content(), "menu_Name_Export_Single");
    MacroList back;
    ASSERT_TRUE(LoadMacroFile(Family::M43, root / "one.hex", back));
    EXPECT_EQ(namesOf(back), std::vector<std::string>{"b"});
    // The first dialog of this test, the whole-list export, was a Save request.
    EXPECT_EQ(dialogs.asked()[0].kind, platform::FileDialogRequest::Kind::Save);
}

TEST_F(MacroPageTest, MenuItemsFromOtherControlsAreIgnored) {
    addMacro("a", {0});
    openFilePage(Family::M72);
    selectMacro(0);
    // The delete item arrives from the record button, so the list does not change and no
    // confirmation window opens.
    post(*find("recordButton"), "menu_Name_Delete");
    EXPECT_EQ(macros.size(), 1u);
    EXPECT_TRUE(system.ModalsShown().empty());
}

// ---- events ----

class EventEditTest : public MacroPageTest {
protected:
    // An M72 macro of three events (A press, 20 ms, A release), selected.
    void openWithThreeEvents(Family family = Family::M72) {
        // Families other than M20 get the M72 encoding; the tests here only pass M72 and M20.
        addMacro("m", family == Family::M20 ? EncodeMacro(Family::M20, kThree, 0, 1)
                                            : EncodeMacro(Family::M72, kThree, 0, 1));
        openFilePage(family);
        selectMacro(0);
        ASSERT_EQ(content().NodeCount(), 3);
    }
    // Picks an entry of the insert combo and pumps, so the insertion finishes before the test
    // reads the list.
    void pickInsert(int index) {
        ASSERT_TRUE(host().PickComboItem(name("macro_insert_combo"), index));
        system.PumpUntilIdle();
    }
    // A code 4 press, a 24 ms delay and a code 4 release.
    static constexpr MacroEvent kThree[] = {{kKeyPress, 4}, {kDelay, 24}, {kKeyRelease, 4}};
};

TEST_F(EventEditTest, InsertingALeftClickAfterTheThirdEventGivesEventsFourToSix) {
    openWithThreeEvents();
    // With the third event selected, insert entry 3 adds three events after it: a left press, a 50
    // ms delay and the event of type 0x21.
    content().SelectItem(2, false, false);
    pickInsert(3);
    const auto events = shownEvents();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[3], (MacroEvent{kButtonPressLeft, 1}));
    EXPECT_EQ(events[4], (MacroEvent{kDelay, 50}));
    EXPECT_EQ(events[5], (MacroEvent{0x21, 1}));
    EXPECT_EQ(macros[0]->bytes, (std::vector<uint8_t>{0xFD, 0x01, 0x82, 4, 0xFE, 0, 24, 0x02, 4, 0xA1, 0xFE,
                                                      0, 50, 0x21, 0xFC, 0x00}));
    // The file still holds the single macro m, now with the new bytes.
    EXPECT_EQ(namesOf(savedFile()), std::vector<std::string>{"m"});
    EXPECT_EQ(savedFile()[0]->bytes, macros[0]->bytes);
}

TEST_F(EventEditTest, APointerMoveSplitsInTwoOnTheM20Series) {
    openWithThreeEvents(Family::M20);
    // The dialog is answered before the combo pick that opens it. 300 exceeds the field and comes
    // back as 127.
    answerDialog([](ui::headless::HeadlessWindow& w) {
        w.Type("result_value_M20", "-5");
        w.Type("result_value2_M20", "300");  // clamped to 127
    });
    pickInsert(6);
    const auto events = shownEvents();
    // Three events plus the two halves of the move, with no delay between them.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3], (MacroEvent{kMoveX, -5}));
    EXPECT_EQ(events[4], (MacroEvent{kMoveY, 127}));
}

TEST_F(EventEditTest, EditingAKeyWithShiftMakesAShiftModifierOfTheSameDirection) {
    openWithThreeEvents();
    content().SelectItem(2, false, false);  // the A release
    system.ScriptModal("MacroEdit_M72", [&](ui::headless::HeadlessWindow& w) {
        // Key 160 (kVkLShift in the recording tests) is pressed and released inside the dialog,
        // which names it "Shift" of type "Special".
        hooks.keyDown(160);
        hooks.keyUp(160);
        EXPECT_EQ(w.Find("result_value_M72")->GetText(), "Shift");
        EXPECT_EQ(w.Find("result_value2_M72")->GetText(), "Special");
        w.Click("btn_ok_M72");
    });
    post(content(), "menu_Content_Edit");
    // The edited event was a release, so it becomes a modifier release with value 2, the value the
    // recording tests expect for left Shift.
    EXPECT_EQ(shownEvents()[2], (MacroEvent{kModifierRelease, 2}));
    // Only one keyboard hook remains after the dialog closes.
    EXPECT_EQ(hooks.keyboardHookCount(), 1) << "the dialog's capture hook is gone, the page's stays";
}

TEST_F(EventEditTest, DeletingAnEventNeedsConfirmation) {
    openWithThreeEvents();
    content().SelectItem(1, false, false);
    // The close button cancels, so all three events remain. OK then removes the selected delay.
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_colse_M72"); });
    post(content(), "menu_Content_Delete");
    EXPECT_EQ(content().NodeCount(), 3);
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M72"); });
    post(content(), "menu_Content_Delete");
    EXPECT_EQ(shownEvents(), (std::vector<MacroEvent>{{kKeyPress, 4}, {kKeyRelease, 4}}));
    // The stream loses the delay's bytes and keeps the rest unchanged.
    EXPECT_EQ(macros[0]->bytes, (std::vector<uint8_t>{0xFD, 0x01, 0x82, 4, 0x02, 4, 0xFC, 0x00}));
}

TEST_F(EventEditTest, TheCountIsClampedAndPatchedIntoTheStream) {
    openWithThreeEvents();
    ui::CControlUI* edit = find("circle_edit");
    // The edit is cleared first, so typing gives "200" rather than adding to its text.
    edit->SetText("");
    ASSERT_TRUE(host().Type(name("circle_edit"), "200"));
    // 200 is clamped to 126, and byte 1 of the stream holds it: 0x7E is 126.
    EXPECT_EQ(edit->GetText(), "126");
    ASSERT_GE(macros[0]->bytes.size(), 2u);
    EXPECT_EQ(macros[0]->bytes[0], 0xFD);
    EXPECT_EQ(macros[0]->bytes[1], 0x7E);
    EXPECT_EQ(savedFile()[0]->bytes, macros[0]->bytes);
}

TEST_F(EventEditTest, TheM20LoopUpdateRecomputesTheChecksum) {
    openWithThreeEvents(Family::M20);
    // Clicking circle_all patches bytes 2 and 3 to FD FF.
    ASSERT_TRUE(host().Click(name("circle_all")));
    const auto& b = macros[0]->bytes;
    ASSERT_GE(b.size(), 5u);
    EXPECT_EQ(b[2], 0xFD);
    EXPECT_EQ(b[3], 0xFF);
    unsigned sum = 0;
    // The checksum sums every byte after the first and before the last, keeps the low byte and
    // XORs it with 0x5A. The last byte must hold the result.
    for (size_t i = 1; i + 1 < b.size(); ++i)
        sum += b[i];
    EXPECT_EQ(b.back(), static_cast<uint8_t>((sum & 0xFF) ^ 0x5A));
    EXPECT_EQ(b, EncodeMacro(Family::M20, kThree, 1, 1)) << "the patched stream is what encoding gives";
    ASSERT_TRUE(host().Click(name("circle_stop")));
    // circle_stop gives the stream that EncodeMacro builds with the extra true argument.
    EXPECT_EQ(macros[0]->bytes, EncodeMacro(Family::M20, kThree, 1, 1, true));
}

}  // namespace
