// Changes a device does not hold yet (the keyboard's edits, what an M20-series mouse keeps
// aside until its commit) are never lost without the user's word: closing asks, a replugged
// keyboard asks before it is read again, and a mouse that took them away says so.
#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AppMessages.h"
#include "tests/support/MainFrameFixture.h"

namespace {

using namespace testing_support;
using Calls = std::vector<std::string>;

class HeldChangesTest : public MainFrameTest {
protected:
    // Opens the window, waits for its startup jobs, and drops their logged calls so each case sees
    // only its own.
    void Open() {
        OpenMainFrame();
        ASSERT_TRUE(WaitForJobs());
        log.take();
    }
    bool WindowOpen() { return system.Find("Talvoran") != nullptr; }
    // Clicks the close button and waits until the window went or no request runs; the
    // window's object goes with it.
    void ClickClose() {
        Host().Click("closebtn");
        // Tries up to 500 rounds of pumping with 5 ms sleeps. It stops early when the window is
        // gone, or when no job runs, which is the case when a question kept the window open.
        for (int i = 0; i < 500; ++i) {
            system.PumpUntilIdle();
            if (!WindowOpen()) {
                // The window's object went with the window, so the pointer is cleared.
                frame = nullptr;
                return;
            }
            if (!frame->isJobRunning())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more pump after the job ends lets its last messages close the window.
        system.PumpUntilIdle();
        if (!WindowOpen())
            frame = nullptr;
    }
    Calls SortedCalls() {
        // The log is sorted because the two families' writes may finish in either order.
        Calls calls = log.take();
        std::sort(calls.begin(), calls.end());
        return calls;
    }
};

TEST_F(HeldChangesTest, ClosingAsksAndWritesDiscardsOrStays) {
    struct Case {
        const char* what;
        bool held;
        HeldChangesChoice answer;
        bool writeSucceeds;
        bool closes;
        Calls calls;
        bool toldNotWritten;
    };
    // Each case sets whether K30 and M20_Driver both hold changes, the user's answer, and whether
    // writes succeed. "write refused" expects both writes to be tried, the window to stay open,
    // and one message naming both families.
    const Case cases[] = {
        {"nothing held", false, HeldChangesChoice::Stay, true, true, {}, false},
        {"stay", true, HeldChangesChoice::Stay, true, false, {}, false},
        {"discard", true, HeldChangesChoice::Discard, true, true, {}, false},
        {"write", true, HeldChangesChoice::Write, true, true, {"Write K30", "Write M20_Driver"}, false},
        {"write refused",
         true,
         HeldChangesChoice::Write,
         false,
         false,
         {"Write K30", "Write M20_Driver"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        for (Family family : {Family::K30, Family::M20_Driver}) {
            Device(family).held = c.held;
            Device(family).writeSucceeds = c.writeSucceeds;
        }
        heldAnswer = c.answer;
        heldQuestions.clear();
        desktopMessages.clear();

        ClickClose();
        EXPECT_EQ(heldQuestions.size(), c.held ? 1u : 0u);
        if (!heldQuestions.empty()) {
            EXPECT_EQ(heldQuestions[0].first, HeldChangesMoment::Closing);
            // A single question names both families, separated by a comma.
            EXPECT_NE(heldQuestions[0].second.find("K30, M20_Driver"), std::string::npos)
                << heldQuestions[0].second;
        }
        EXPECT_EQ(SortedCalls(), c.calls);
        EXPECT_EQ(WindowOpen(), !c.closes);
        ASSERT_EQ(desktopMessages.size(), c.toldNotWritten ? 1u : 0u);
        if (c.toldNotWritten)
            EXPECT_NE(desktopMessages[0].find("K30, M20_Driver"), std::string::npos) << desktopMessages[0];
        // Only the cases that left the window open go on to a second close.
        if (c.closes)
            continue;
        // Still open with the changes: the next close asks again, and discarding ends it.
        heldAnswer = HeldChangesChoice::Discard;
        ClickClose();
        // heldQuestions was not cleared, so the second question is counted on top of the first.
        EXPECT_EQ(heldQuestions.size(), 2u);
        EXPECT_FALSE(WindowOpen());
    }
}

TEST_F(HeldChangesTest, AReplugIsReadOnlyWhenTheUserLetsTheEditsGo) {
    struct Case {
        HeldChangesChoice answer;
        Calls calls;
        bool stillHeld;
    };
    // Write reconnects K30 and then writes it, which clears held. Stay only reconnects. Discard
    // reads K30 in full instead of reconnecting.
    const Case cases[] = {
        {HeldChangesChoice::Write, {"Reconnect K30", "Write K30"}, false},
        {HeldChangesChoice::Stay, {"Reconnect K30"}, true},
        {HeldChangesChoice::Discard, {"ReadAll K30"}, true},  // the test device's read keeps the flag
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        heldQuestions.clear();
        heldAnswer = c.answer;
        Device(Family::K30).held = true;
        Device(Family::K30).setConnected(false);
        // M41 is read in full in every case, so "ReadAll M41" joins each expected list, and only
        // K30 is asked about.
        Device(Family::M41).setConnected(false);  // another family comes back with nothing held

        DeviceChange(platform::kDeviceArrival);
        ASSERT_TRUE(WaitForJobs());
        // Two devices come back, yet the arrival raises exactly one question.
        ASSERT_EQ(heldQuestions.size(), 1u);
        EXPECT_EQ(heldQuestions[0].first, HeldChangesMoment::Replugged);
        EXPECT_NE(heldQuestions[0].second.find("K30"), std::string::npos);
        Calls expected = c.calls;
        expected.push_back("ReadAll M41");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SortedCalls(), expected);
        EXPECT_TRUE(Device(Family::K30).connected());
        EXPECT_EQ(Device(Family::K30).held.load(), c.stillHeld);
    }
    // The flag is cleared so the held state set here does not carry past this test.
    Device(Family::K30).held = false;
}

TEST_F(HeldChangesTest, AMouseThatWentAwayWithItsChangesSaysSoAndTheKeyboardKeepsItsEdits) {
    Open();
    Device(Family::M20).keptInDevice = true;
    Device(Family::M20).held = true;
    Device(Family::K30).held = true;
    // Both loss messages are sent, but only M20 kept its changes in the device. So exactly one
    // desktop message is expected, it names M20, and only M20's held flag is cleared.
    frame->SendMessage(kMsgLostM20, 0, 0);
    frame->SendMessage(kMsgLostK30, 0, 0);
    system.PumpUntilIdle();
    ASSERT_EQ(desktopMessages.size(), 1u);
    EXPECT_NE(desktopMessages[0].find("M20"), std::string::npos) << desktopMessages[0];
    EXPECT_FALSE(Device(Family::M20).held);
    EXPECT_TRUE(Device(Family::K30).held) << "the keyboard's edits are the program's, not the keyboard's";
    Device(Family::K30).held = false;
}

}  // namespace
