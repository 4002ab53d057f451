// Recording on the macro file page of each family, with input fed through fake hooks.
#include "MacroScreensFixture.h"

namespace {

using namespace macrotest;
using namespace macro_event;
namespace msg = platform::input_message;

// Virtual keys fed to the hooks; kVkLShift is 160.
constexpr uint32_t kVkA = 0x41, kVkB = 0x42, kVkC = 0x43, kVkLShift = 160;
// The event codes the recording must give for A, B and C.
constexpr int kCodeA = 0x04, kCodeB = 0x05, kCodeC = 0x06;

// Runs each recording test once per family. SetUp leaves one macro, "rec", selected on the
// family's file page.
class RecordingTest : public MacroPageTest, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        // Families with splitMoves start from an empty stream, and the rest from one zero byte.
        addMacro("rec",
                 macroScreenTraits(GetParam()).splitMoves ? std::vector<uint8_t>{} : std::vector<uint8_t>{0});
        openFilePage(GetParam());
        selectMacro(0);
    }
    // Starts recording and moves the pointer off the record button, as a user does.
    void start() {
        ASSERT_TRUE(host().Click(name("recordButton")));
        ASSERT_TRUE(m_page->isRecording());
        // Hovering the content list moves the pointer off the button before any input is fed.
        ASSERT_TRUE(host().Hover(name("Macro_Content_list")));
        system.PumpUntilIdle();
    }
    void stop() {
        // Hovers the record button, then feeds the stopping click to the hook and then to the
        // button.
        ASSERT_TRUE(host().Hover(name("recordButton")));
        system.PumpUntilIdle();
        hooks.click(msg::kLButtonDown, msg::kLButtonUp);  // the click that stops, seen by the hook
        ASSERT_TRUE(host().Click(name("recordButton")));
        system.PumpUntilIdle();
        ASSERT_FALSE(m_page->isRecording());
    }
    // Waits pauseMs before the press and again before the release, so a tap after another event is
    // recorded with a delay before its press and one before its release.
    void tap(uint32_t vk, uint64_t pauseMs = 20) {
        clock.advance(pauseMs);
        hooks.keyDown(vk);
        clock.advance(pauseMs);
        hooks.keyUp(vk);
    }
    std::vector<int> types() {
        std::vector<int> out;
        for (const MacroEvent& e : shownEvents())
            out.push_back(e.type);
        return out;
    }
};

TEST_P(RecordingTest, AHeldKeyGivesOnePressAndOneRelease) {
    start();
    hooks.keyDown(kVkA);
    // Five repeated key-downs 30 ms apart must not add presses.
    for (int i = 0; i < 5; ++i) {
        clock.advance(30);
        hooks.keyDown(kVkA);  // auto-repeat
    }
    clock.advance(40);
    hooks.keyUp(kVkA);
    stop();
    // The auto-repeats add neither presses nor delays of their own.
    EXPECT_EQ(types(), (std::vector<int>{kKeyPress, kDelay, kKeyRelease}));
    EXPECT_EQ(shownEvents()[0].value, kCodeA);
}

TEST_P(RecordingTest, AKeyStillHeldAtStopLosesItsPressButThePauseBeforeItStays) {
    start();
    tap(kVkA);
    clock.advance(50);
    // B is pressed and never released before stop.
    hooks.keyDown(kVkB);
    stop();
    // The 50 ms pause before B stays as the last event, while B's press is dropped.
    EXPECT_EQ(types(), (std::vector<int>{kKeyPress, kDelay, kKeyRelease, kDelay}));
    for (const MacroEvent& e : shownEvents())
        EXPECT_NE(e.value == kCodeB && e.type == kKeyPress, true) << "the held B must be gone";
}

TEST_P(RecordingTest, AReleaseOfAKeyPressedBeforeTheStartStaysAlone) {
    start();
    // C was never pressed during recording, yet its release is kept as the first event.
    hooks.keyUp(kVkC);
    tap(kVkA);
    stop();
    const auto events = shownEvents();
    ASSERT_EQ(types(), (std::vector<int>{kKeyRelease, kDelay, kKeyPress, kDelay, kKeyRelease}));
    EXPECT_EQ(events[0].value, kCodeC);
}

TEST_P(RecordingTest, TheClickThatStopsIsNotRecordedButOtherClicksAre) {
    start();
    clock.advance(10);
    hooks.click(msg::kLButtonDown, msg::kLButtonUp);
    clock.advance(10);
    // An extra button's down and up, with value 1.
    hooks.click(msg::kXButtonDown, msg::kXButtonUp, 1);
    stop();
    // The left click before the extra button is recorded. The click fed by stop() leaves no
    // trailing left press.
    EXPECT_EQ(types(),
              (std::vector<int>{kButtonPressLeft, kDelay, 0x21, kDelay, kButtonPressBack, kDelay, 0x28}));
}

TEST_P(RecordingTest, FixedDelayPrecedesEveryEventAfterTheFirst) {
    const MacroScreenTraits& t = macroScreenTraits(GetParam());
    // delay_setting switches to a fixed delay, and its edit is cleared before 30 is typed.
    ASSERT_TRUE(host().Click(name("delay_setting")));
    ui::CControlUI* edit = find("delay_edit");
    edit->SetText("");
    // Thirty milliseconds, or thirty units of 8 ms on the M20 series.
    ASSERT_TRUE(host().Type(name("delay_edit"), "30"));
    start();
    // Measured pauses of 3 and 700 ms both give way to the fixed delay.
    tap(kVkA, 3);
    tap(kVkB, 700);
    stop();
    const auto events = shownEvents();
    // Two taps give press, delay, release, delay, press, delay, release.
    ASSERT_EQ(events.size(), 7u);
    for (size_t i : {1u, 3u, 5u})
        EXPECT_EQ(events[i], (MacroEvent{kDelay, 30 * t.delayUnitMs})) << "item " << i;
}

TEST_P(RecordingTest, NoDelayModeRecordsNoPauses) {
    ASSERT_TRUE(host().Click(name("delay_no")));
    start();
    tap(kVkA, 100);
    hooks.keyDown(kVkLShift);
    hooks.keyUp(kVkLShift);
    stop();
    // Without delays, the four key events sit next to each other.
    EXPECT_EQ(types(), (std::vector<int>{kKeyPress, kKeyRelease, kModifierPress, kModifierRelease}));
    EXPECT_EQ(shownEvents()[2].value, 2) << "left Shift is the Shift modifier";
}

TEST_P(RecordingTest, RecordingStopsAddingAtTheFamilyLimitAndGoesOn) {
    // Key events of 2 bytes without pauses fill the stream up to the family's room test.
    const std::map<Family, size_t> kMostEvents = {{Family::M72, 241},
                                                  {Family::M41, 108},
                                                  {Family::M43, 108},
                                                  {Family::M20, 106},
                                                  {Family::M20_Driver, 110}};
    ASSERT_TRUE(host().Click(name("delay_no")));
    start();
    // 200 taps make 400 key events, more than any family's limit, starting with B.
    for (int i = 0; i < 200; ++i)
        tap(i % 2 ? kVkA : kVkB);
    // Reaching the limit does not end recording.
    EXPECT_TRUE(m_page->isRecording());
    EXPECT_EQ(static_cast<size_t>(content().NodeCount()), kMostEvents.at(GetParam()));
    stop();
    // What was kept fits the record of the family's macro files.
    EXPECT_LE(macros[0]->bytes.size(), macroFamilyTraits(macroScreenTraits(GetParam()).family).dataField);
}

TEST_P(RecordingTest, StopEncodesUploadsAndRewritesTheFileAndTheStreamDecodesBack) {
    macros[0]->deviceIndex = 3;  // on the device
    start();
    tap(kVkA);
    clock.advance(15);
    hooks.click(msg::kRButtonDown, msg::kRButtonUp);
    stop();
    const auto shown = shownEvents();
    ASSERT_EQ(shown.size(), 7u);  // A press, pause, A release, pause, right press, pause, right release
    // The macro holds a device index, so stopping uploads its new stream exactly once.
    ASSERT_EQ(sync.uploaded.size(), 1u);
    EXPECT_EQ(sync.uploaded[0], macros[0]->bytes);
    MacroList saved = savedFile();
    ASSERT_EQ(saved.size(), 1u);
    // M20_Driver files keep the whole zero-padded data field.
    const auto& kept = saved[0]->bytes;
    // The saved record may be longer than the stream, so only its leading bytes are compared.
    ASSERT_GE(kept.size(), macros[0]->bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.begin() + macros[0]->bytes.size()), macros[0]->bytes);
    // Decoding the saved record, padding included, must give back the shown events one for one.
    const DecodedMacro decoded = DecodeMacro(macroScreenTraits(GetParam()).family, saved[0]->bytes);
    std::vector<MacroEvent> back;
    for (const auto& item : decoded.items)
        back.push_back(item.event);
    // Button values are not stored in the stream: compare codes, and values of the rest.
    ASSERT_EQ(back.size(), shown.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].type, shown[i].type) << i;
        // Values are compared only for types without bit 0x20.
        if ((shown[i].type & 0x20) == 0)
            EXPECT_EQ(back[i].value, shown[i].value) << i;
    }
}

// Each instance's suffix is the family's code.
INSTANTIATE_TEST_SUITE_P(EveryMouseFamily, RecordingTest,
                         ::testing::Values(Family::M72, Family::M43, Family::M41, Family::M20,
                                           Family::M20_Driver),
                         [](const auto& info) { return code(info.param); });

// Reruns the recording fixture on the two M20-series families only.
class SeriesPauseTest : public RecordingTest {};

TEST_P(SeriesPauseTest, MeasuredPausesAreCappedAndRoundedToSteps) {
    start();
    // There is no pause between A's press and release, yet seven events result, so even that zero
    // pause becomes a delay item.
    tap(kVkA, 0);
    clock.advance(2055);
    hooks.keyDown(kVkB);
    clock.advance(19);
    hooks.keyUp(kVkB);
    stop();
    const auto events = shownEvents();
    ASSERT_EQ(events.size(), 7u);
    // 2055 ms is capped at 2040, which is 255 steps of 8 ms.
    EXPECT_EQ(events[3], (MacroEvent{kDelay, 2040}));
    // 19 ms rounds down to 16, which is two steps of 8 ms.
    EXPECT_EQ(events[5], (MacroEvent{kDelay, 16}));
}

INSTANTIATE_TEST_SUITE_P(M20Series, SeriesPauseTest, ::testing::Values(Family::M20, Family::M20_Driver),
                         [](const auto& info) { return code(info.param); });

TEST_F(MacroPageTest, APauseLongerThanTheFieldIsStoredAtItsLargestValue) {
    addMacro("long", {0});
    openFilePage(Family::M72);
    selectMacro(0);
    // The steps of start() and stop(), without the hover before stopping and without the hook
    // click.
    ASSERT_TRUE(host().Click(name("recordButton")));
    ASSERT_TRUE(host().Hover(name("Macro_Content_list")));
    system.PumpUntilIdle();
    hooks.keyDown(kVkA);
    clock.advance(70000);
    hooks.keyUp(kVkA);
    ASSERT_TRUE(host().Click(name("recordButton")));
    system.PumpUntilIdle();
    // A new macro repeats continuously (FD 00); the pause is 65534 ms, not 70000 wrapped to 4464.
    const std::vector<uint8_t> expected{0xFD, 0x00, 0x82, 0x04, 0xFE, 0xFF, 0xFE, 0x02, 0x04, 0xFC, 0x00};
    EXPECT_EQ(macros[0]->bytes, expected);
}

}  // namespace
