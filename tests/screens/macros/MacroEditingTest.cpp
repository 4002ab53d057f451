// What the macro pages add to editing: the room a macro takes on the device, delays changed in
// bulk, duplicating and moving macros, and the safe preview into the test area.
#include "MacroScreensFixture.h"
#include "macros/MacroBulkDelays.h"
#include "macros/MacroNames.h"
#include "tests/support/MacroStreams.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"
#include "ui/TreeView.h"

namespace {

using namespace macrotest;
using namespace macro_event;
namespace msg = platform::input_message;

constexpr uint32_t kVkA = 0x41, kVkB = 0x42, kVkLShift = 160, kVkEscape = 0x1B, kVkDown = 0x28;

// ---- delays in bulk: the values, by family ----

TEST(MacroBulkDelays, SetAndScaleStayWithinEachFamilysDelayField) {
    struct Case {
        Family family;
        BulkDelayOp op;
        long long entry;
        int before, after;
    };
    const Case cases[] = {
        // Milliseconds up to 65534 on the encoding-A mice, 65535 on the keyboard.
        {Family::M72, BulkDelayOp::Set, 120, 20, 120},
        {Family::M72, BulkDelayOp::Set, 65534, 20, 65534},
        {Family::M72, BulkDelayOp::Set, 65535, 20, 65534},
        {Family::M72, BulkDelayOp::Set, -5, 20, 0},
        {Family::M43, BulkDelayOp::Scale, 200, 40000, 65534},
        {Family::M41, BulkDelayOp::Scale, 50, 31, 15},
        {Family::K30, BulkDelayOp::Set, 65535, 20, 65535},
        {Family::K30, BulkDelayOp::Set, 65536, 20, 65535},
        // The M20 counts its delay dialog in steps of 8 ms, at most 255 of them.
        {Family::M20, BulkDelayOp::Set, 3, 16, 24},
        {Family::M20, BulkDelayOp::Set, 255, 16, 2040},
        {Family::M20, BulkDelayOp::Set, 256, 16, 2040},
        {Family::M20, BulkDelayOp::Scale, 50, 24, 8},
        {Family::M20, BulkDelayOp::Scale, 1000, 800, 2040},
        // The M20_Driver dialog takes milliseconds up to 2040.
        {Family::M20_Driver, BulkDelayOp::Set, 2040, 16, 2040},
        {Family::M20_Driver, BulkDelayOp::Set, 2041, 16, 2040},
        {Family::M20_Driver, BulkDelayOp::Scale, 300, 1000, 2040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(code(c.family) + " entry " + std::to_string(c.entry));
        const MacroEventCodes codes = MacroEventCodes::of(c.family);
        const std::vector<MacroEvent> events{codes.key(true, 4), codes.delay(c.before), codes.key(false, 4)};
        const auto out = applyBulkDelays(macroScreenTraits(c.family), events, 0, 2, c.op, c.entry);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[1], codes.delay(c.after));
        EXPECT_EQ(out[0], events[0]);
        EXPECT_EQ(out[2], events[2]);
        // The same entry through the delay dialog's rule gives the same pause.
        if (c.op == BulkDelayOp::Set)
            EXPECT_EQ(macroScreenTraits(c.family).pauseFromEntry(c.entry), c.after);
    }
}

TEST(MacroBulkDelays, OnlyTheDelaysOfTheRunChange) {
    const MacroEventCodes codes = MacroEventCodes::of(Family::M72);
    const std::vector<MacroEvent> events{codes.delay(10), codes.key(true, 4), codes.delay(20),
                                         codes.key(false, 4), codes.delay(30)};
    const auto& traits = macroScreenTraits(Family::M72);
    EXPECT_EQ(
        applyBulkDelays(traits, events, 1, 3, BulkDelayOp::Remove, 0),
        (std::vector<MacroEvent>{codes.delay(10), codes.key(true, 4), codes.key(false, 4), codes.delay(30)}));
    EXPECT_EQ(applyBulkDelays(traits, events, 2, 4, BulkDelayOp::Set, 5),
              (std::vector<MacroEvent>{codes.delay(10), codes.key(true, 4), codes.delay(5),
                                       codes.key(false, 4), codes.delay(5)}));
}

// ---- the page ----

class EditingTest : public MacroPageTest {
protected:
    // The M72 file page with macro "rec" selected.
    void openWith(Family family, std::vector<uint8_t> bytes, const std::string& macroName = "rec") {
        addMacro(macroName, std::move(bytes));
        openFilePage(family);
        selectMacro(0);
    }
    std::string text(std::string_view base) { return find(base)->GetText(); }
    void startRecording() {
        ASSERT_TRUE(host().Click(name("recordButton")));
        ASSERT_TRUE(host().Hover(name("Macro_Content_list")));
        system.PumpUntilIdle();
    }
    void stopRecording() {
        ASSERT_TRUE(host().Hover(name("recordButton")));
        system.PumpUntilIdle();
        ASSERT_TRUE(host().Click(name("recordButton")));
        system.PumpUntilIdle();
    }
    void tap(uint32_t vk) {
        clock.advance(20);
        hooks.keyDown(vk);
        clock.advance(20);
        hooks.keyUp(vk);
    }
    // Records "Ab" (Shift+A, then B) and a left click, with pauses of 20 ms.
    void recordAbAndAClick() {
        startRecording();
        clock.advance(20);
        hooks.keyDown(kVkLShift);
        tap(kVkA);
        clock.advance(20);
        hooks.keyUp(kVkLShift);
        tap(kVkB);
        clock.advance(20);
        hooks.click(msg::kLButtonDown, msg::kLButtonUp);
        stopRecording();
    }
    // Lets `ms` of virtual time pass in small steps, so each timer the preview sets counts
    // from the moment it was set.
    void advance(uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += 5)
            system.AdvanceTime(5);
    }
    // Lets the preview's timer run out, at most `ms` of virtual time.
    void play(uint64_t ms) {
        for (uint64_t t = 0; t < ms && m_page->isPreviewing(); t += 5)
            system.AdvanceTime(5);
    }
    void clickLoop(std::string_view base) {
        ASSERT_TRUE(host().Click(name(base)));
        system.PumpUntilIdle();
    }
};

TEST_F(EditingTest, TheRoomShowsWhatTheSyncSaysAndFollowsTheEventsWhileRecording) {
    sync.stored = 300;
    openWith(Family::M72, testing_support::streamOfLength(Family::M72, 40));
    EXPECT_EQ(m_page->room().bytes, 40u);
    EXPECT_EQ(text("macro_room_macro"), macroRoomMacroText(m_page->room()));
    EXPECT_EQ(text("macro_room_memory"), macroRoomMemoryText(m_page->room()));
    EXPECT_EQ(text("macro_room_verdict"), macroRoomVerdictText(m_page->room()));
    EXPECT_EQ(dynamic_cast<ui::CProgressUI*>(find("macro_room_bar"))->GetValue(), (300 + 40) * 1000 / 992);

    // While recording, the captured events count as the stream stopping would write.
    startRecording();
    tap(kVkA);
    std::vector<MacroEvent> events = shownEvents();
    EXPECT_EQ(m_page->room().bytes, EncodeMacro(Family::M72, events, m_page->loopMode(), 1).size());
    tap(kVkB);
    events = shownEvents();
    EXPECT_EQ(m_page->room().bytes, EncodeMacro(Family::M72, events, m_page->loopMode(), 1).size());
    EXPECT_EQ(text("macro_room_macro"), macroRoomMacroText(m_page->room()));
    stopRecording();
    EXPECT_EQ(m_page->room().bytes, macros[0]->bytes.size());
}

TEST_F(EditingTest, AMacroThatWouldNotFitIsMarkedWithTheLimitItBreaks) {
    sync.capacity = 50;
    sync.stored = 20;
    addMacro("toolongname", testing_support::streamOfLength(Family::M72, 20));
    addMacro("ok", testing_support::streamOfLength(Family::M72, 40));
    openFilePage(Family::M72);
    selectMacro(0);
    EXPECT_EQ(m_page->room().breaks, MacroRoomLimit::NameLength);
    EXPECT_EQ(text("macro_room_verdict"), macroRoomVerdictText(m_page->room()));
    EXPECT_NE(text("macro_room_verdict"), macroRoomVerdictText(MacroRoom{}));

    selectMacro(1);
    EXPECT_EQ(m_page->room().breaks, MacroRoomLimit::MemoryFull);
    EXPECT_EQ(text("macro_room_verdict"), macroRoomVerdictText(m_page->room()));
    EXPECT_EQ(dynamic_cast<ui::CProgressUI*>(find("macro_room_bar"))->GetValue(), 1000);
}

TEST_F(EditingTest, BulkDelaysChangeTheShiftSelectedRunAndReachTheStoredMacro) {
    openWith(Family::M72, {});
    recordAbAndAClick();
    // Shift, A, A, Shift, B, B, click, click with a 20 ms pause before every event but the first.
    const std::vector<MacroEvent> recorded = shownEvents();
    ASSERT_EQ(recorded.size(), 15u);

    // A run from the 2nd to the 6th event (3 of its lines are delays), by Shift with Down.
    content().SelectItem(1, true);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(host().PressKey(kVkDown, ui::kStateShift));
    EXPECT_EQ(content().SelectionFirst(), 1);
    EXPECT_EQ(content().SelectionLast(), 5);
    host().Find(name("delay_bulk_edit"))->SetText("70000");
    ASSERT_TRUE(host().Click(name("delay_bulk_set")));
    system.PumpUntilIdle();
    std::vector<MacroEvent> shown = shownEvents();
    for (size_t i = 0; i < shown.size(); ++i) {
        const bool inRun = i >= 1 && i <= 5;
        if (shown[i].type == kDelay)
            EXPECT_EQ(shown[i].value, inRun ? 65534 : recorded[i].value) << i;
    }
    EXPECT_EQ(macros[0]->bytes, EncodeMacro(Family::M72, shown, m_page->loopMode(), 1));
    EXPECT_EQ(savedFile().at(0)->bytes, macros[0]->bytes);

    // The run stays selected: removing its delays leaves the others.
    ASSERT_TRUE(host().Click(name("delay_bulk_remove")));
    system.PumpUntilIdle();
    shown = shownEvents();
    EXPECT_EQ(shown.size(), recorded.size() - 3);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const MacroEvent& e) { return e.type == kDelay; }),
              4);
    EXPECT_EQ(macros[0]->bytes, EncodeMacro(Family::M72, shown, m_page->loopMode(), 1));
}

TEST_F(EditingTest, BulkDelaysWithoutASelectionScaleEveryDelayInTheDialogsSteps) {
    openWith(Family::M20, {});
    recordAbAndAClick();  // pauses of 20 ms, stored as 16 on the M20
    const std::vector<MacroEvent> recorded = shownEvents();
    host().Find(name("delay_bulk_edit"))->SetText("150");
    ASSERT_TRUE(host().Click(name("delay_bulk_scale")));
    system.PumpUntilIdle();
    const std::vector<MacroEvent> shown = shownEvents();
    ASSERT_EQ(shown.size(), recorded.size());
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].type == kDelay)
            EXPECT_EQ(shown[i].value, recorded[i].value == 16 ? 24 : recorded[i].value) << i;
    EXPECT_EQ(DecodeMacro(Family::M20, macros[0]->bytes).items.size(), shownEvents().size());
}

// ---- duplicate and move ----

TEST_F(EditingTest, DuplicateGivesTheCopyAFreeNameCaseAsideAndKeepsItOffTheDevice) {
    addMacro("Ab", {0xFD, 0x01, 0x82, 0x04, 0xFC, 0x00}, 3);
    addMacro("ab 2", {0});
    openFilePage(Family::M72);
    selectMacro(0);
    post(names(), "menu_Name_Duplicate");
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(macros[1]->name, "Ab 3") << "\"ab 2\" is taken, letter case aside";
    EXPECT_EQ(macros[1]->bytes, macros[0]->bytes);
    EXPECT_EQ(macros[1]->deviceIndex, -1);
    EXPECT_EQ(savedFile().size(), 3u);
    EXPECT_EQ(freeMacroName("Seven77", 7, [](const std::string&) { return false; }), "Seven 2");
}

TEST_F(EditingTest, MoveTakesAMacroToAnotherGroupAndRewritesBothFiles) {
    groups["one.hex"].push_back(std::make_unique<MacroRecord>(MacroRecord{"m", {0xFD, 0x01, 0xFC, 0x00}, 5}));
    groups["two.hex"];
    MacroFolderPage& page = openFolderPage(Family::M72);
    auto& tree = *dynamic_cast<ui::CTreeViewUI*>(find("Macro_Info_list"));
    dynamic_cast<ui::CTreeNodeUI*>(tree.GetItemAt(0))->SetExpanded(true);
    tree.SelectItem(1, false, true);
    system.PumpUntilIdle();
    answerText("two");
    post(tree, "menu_Name_Move");
    EXPECT_TRUE(groups["one.hex"].empty());
    ASSERT_EQ(groups["two.hex"].size(), 1u);
    EXPECT_EQ(groups["two.hex"][0]->deviceIndex, 5) << "the device keeps the macro where it is";
    MacroList one, two;
    LoadMacroFile(Family::M72, root / "MacroMouseM72Data" / "one.hex", one);
    LoadMacroFile(Family::M72, root / "MacroMouseM72Data" / "two.hex", two);
    EXPECT_TRUE(one.empty());
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0]->name, "m");
    (void)page;
}

// ---- the safe preview ----

TEST_F(EditingTest, TryPlaysARecordedAbAndAClickIntoTheTestArea) {
    openWith(Family::M72, {});
    clickLoop("circle_setting");  // play once
    recordAbAndAClick();
    ASSERT_TRUE(host().Click(name("macro_try")));
    EXPECT_TRUE(m_page->isPreviewing());
    play(1000);
    EXPECT_FALSE(m_page->isPreviewing());
    EXPECT_EQ(m_page->previewArea().text, "Ab");
    EXPECT_EQ(m_page->previewArea().clicks, 1);
    EXPECT_EQ(text("macro_try_text"), "Ab");
}

TEST_F(EditingTest, TheDelaysSetWhenKeysArriveInTheTestArea) {
    openWith(Family::M72, {});
    clickLoop("circle_setting");
    recordAbAndAClick();
    // Shift goes down at once, A 20 ms later, B 60 ms after A.
    ASSERT_TRUE(host().Click(name("macro_try")));
    advance(15);
    EXPECT_EQ(m_page->previewArea().text, "");
    advance(10);
    EXPECT_EQ(m_page->previewArea().text, "A");
    advance(50);
    EXPECT_EQ(m_page->previewArea().text, "A");
    advance(10);
    EXPECT_EQ(m_page->previewArea().text, "Ab");
}

TEST_F(EditingTest, AContinuousLoopPlaysThreeRoundsOrStopsAtEscape) {
    for (Family family : {Family::M72, Family::M20}) {
        SCOPED_TRACE(code(family));
        macros.clear();
        openWith(family, {});
        recordAbAndAClick();
        clickLoop(family == Family::M72 ? "circle_continue" : "circle_all");
        ASSERT_TRUE(host().Click(name("macro_try")));
        play(10000);
        EXPECT_FALSE(m_page->isPreviewing());
        EXPECT_EQ(m_page->previewArea().text, "AbAbAb");
        EXPECT_EQ(m_page->previewArea().clicks, 3);

        // Escape in the middle of the second round.
        ASSERT_TRUE(host().Click(name("macro_try")));
        play(200);
        ASSERT_TRUE(m_page->isPreviewing());
        hooks.keyDown(kVkEscape);
        EXPECT_FALSE(m_page->isPreviewing());
        const std::string atEscape = m_page->previewArea().text;
        EXPECT_GT(atEscape.size(), 2u);
        EXPECT_LT(atEscape.size(), 6u);
        advance(1000);
        EXPECT_EQ(m_page->previewArea().text, atEscape) << "nothing plays after Escape";
        EXPECT_EQ(text("macro_try"), ui::TextTable::Global().Text("*444"));
    }
}

}  // namespace

TEST_F(EditingTest, TheTestAreaCountsFollowTheLanguageLoadedAfterThePageWasBuilt) {
    // At start a page may be built before the start language is loaded: its counts show the
    // text id until the read's "Update_Profile" composes them in the language.
    ui::TextTable::Global().Clear();
    openWith(Family::M72, {});
    ASSERT_TRUE(ui::TextTable::Global().LoadXml(
        R"(<Language><Text id="*446" value="Clicks: %d  Moves: %d"/></Language>)"));
    m_window->GetPaintManager().SendNotify(nullptr, "Update_Profile", 0, 0, false);
    system.PumpUntilIdle();
    EXPECT_EQ(text("macro_try_target"), "Clicks: 0  Moves: 0");
    ui::TextTable::Global().Clear();
}
