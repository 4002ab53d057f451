// The command line of a start, and a second start handing it to the running copy: the lock
// reaches the running window's switcher, a plain start shows the window, and only a request
// of ours is taken.
#include "app/StartRequest.h"

#include <memory>

#include "platform/fake/FakeSingleInstance.h"
#include "tests/support/MainFrameFixture.h"

namespace {

using namespace testing_support;
using Lock = StartRequest::Lock;

// Each case gives the arguments and the minimised flag, lock and leftover words expected from
// parseStartArguments.
TEST(StartRequestTest, ArgumentsAreReadInEverySpelling) {
    struct Case {
        std::vector<std::string> arguments;
        bool minimised;
        Lock lock;
        std::vector<std::string> unknown;
    };
    // Spellings with -- / or - and in any case are accepted, and minimised or minimized is
    // accepted bare or with dashes. Between lock and unlock the last one wins. --locked is no lock
    // word and is kept in unknown with the path, in order, while the later --lock still applies.
    const Case cases[] = {
        {{}, false, Lock::Keep, {}},
        {{"--lock"}, false, Lock::Lock, {}},
        {{"/UNLOCK"}, false, Lock::Unlock, {}},
        {{"-Lock", "--unlock"}, false, Lock::Unlock, {}},  // the last one wins
        {{"minimised"}, true, Lock::Keep, {}},             // as the login entry writes it
        {{"--minimized", "--lock"}, true, Lock::Lock, {}},
        {{"--locked", "C:\\game.exe", "--lock"}, false, Lock::Lock, {"--locked", "C:\\game.exe"}},
    };
    for (const Case& c : cases) {
        const StartRequest request = parseStartArguments(c.arguments);
        // Labels a failure with the first argument, or (none) for an empty line.
        const std::string line = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(request.minimised, c.minimised) << line;
        EXPECT_EQ(request.lock, c.lock) << line;
        EXPECT_EQ(request.unknown, c.unknown) << line;
    }
}

TEST(StartRequestTest, AHandOverCarriesTheRequestAndNothingElseIsTakenForOne) {
    // Every combination of the two fields must survive encode then decode unchanged.
    for (const StartRequest& request :
         {StartRequest{}, StartRequest{.minimised = true}, StartRequest{.lock = Lock::Lock},
          StartRequest{.minimised = true, .lock = Lock::Unlock}}) {
        const std::optional<StartRequest> back = decodeStartRequest(encodeStartRequest(request));
        ASSERT_TRUE(back.has_value()) << encodeStartRequest(request);
        EXPECT_EQ(*back, request) << encodeStartRequest(request);
    }
    // Decoding is exact: a wrong version, an unknown word, a doubled space, a missing space or a
    // trailing space is each rejected, as is empty or unrelated text.
    for (std::string_view foreign :
         {"", "hello", "talvoran-start/2 lock", "talvoran-start/1 format-c", "talvoran-start/1  lock",
          "talvoran-start/1lock", "talvoran-start/1 lock "})
        EXPECT_FALSE(decodeStartRequest(foreign).has_value()) << "taken as a start request: " << foreign;
}

TEST(StartRequestTest, OnlyTheFirstStartRunsAndALaterOneHandsItsRequestOver) {
    platform::FakeSession session;
    std::vector<std::string> received;
    {
        platform::FakeSingleInstance first(session);
        // With no claim held yet, the first start claims and runs.
        EXPECT_TRUE(claimOrHandOver({}, first)) << "the first start did not run";

        // Receives the text a later start hands over; returning true means the running copy took
        // it.
        session.runningWindow = [&](const std::string& text) {
            received.push_back(text);
            return true;
        };
        platform::FakeSingleInstance second(session);
        // A second start while the first holds its claim does not run, and it hands over exactly
        // one text, which decodes to the lock request.
        EXPECT_FALSE(claimOrHandOver(parseStartArguments({"--lock"}), second)) << "a second copy ran";
        ASSERT_EQ(received.size(), 1u) << "the running copy got nothing";
        EXPECT_EQ(decodeStartRequest(received.front()), StartRequest{.lock = Lock::Lock});
    }
    // The first copy ended: the next start is the only one again.
    platform::FakeSingleInstance next(session);
    // Leaving the block destroyed first, releasing its claim, so a fresh instance claims again.
    EXPECT_TRUE(claimOrHandOver({}, next)) << "a start after the first copy ended did not run";
}

TEST(StartRequestTest, AStartRunsWhenTheCopyItHandsOverToEndsMeanwhileAndNotWhenItHangs) {
    platform::FakeSession session;
    auto first = std::make_unique<platform::FakeSingleInstance>(session);
    ASSERT_TRUE(first->claim());
    platform::FakeSingleInstance hanging(session);
    // With no runningWindow set the hand-over cannot be delivered, yet the start still does not
    // run, because the claim is held.
    EXPECT_FALSE(claimOrHandOver({}, hanging)) << "a second copy ran beside one that holds its claim";

    // The running copy closes its window as the request arrives.
    session.runningWindow = [&](const std::string&) {
        // Destroying first inside the callback drops the claim before the hand-over reports
        // failure, so the later start can claim and run.
        first.reset();
        return false;
    };
    platform::FakeSingleInstance late(session);
    EXPECT_TRUE(claimOrHandOver({}, late)) << "the start was lost: the copy it handed over to had ended";
}

class StartHandOverTest : public MainFrameTest {
protected:
    // A later start of the program in the same session, handing over to this window.
    bool StartAgain(const std::vector<std::string>& arguments) {
        // The later instance lives only for this call; pumping afterwards lets the window act on
        // the handed-over text before the test checks.
        platform::FakeSingleInstance later(session);
        const bool runs = claimOrHandOver(parseStartArguments(arguments), later);
        system.PumpUntilIdle();
        return runs;
    }
    // session is declared before first, so it is constructed first; first's initialiser needs it.
    platform::FakeSession session;
    platform::FakeSingleInstance first{session};
};

TEST_F(StartHandOverTest, ASecondStartLocksUnlocksAndShowsTheRunningWindow) {
    ASSERT_TRUE(claimOrHandOver({}, first));
    OpenMainFrame();
    ASSERT_TRUE(WaitForJobs());
    // The window's own ReceiveHandOver decides whether the hand-over was taken.
    session.runningWindow = [this](const std::string& text) { return frame->ReceiveHandOver(text); };
    // Hiding the window first lets the checks below tell whether a start showed it.
    frame->ShowWindow(false, false);  // waiting in the tray

    EXPECT_FALSE(StartAgain({"--lock"})) << "a second window opened";
    EXPECT_TRUE(frame->automation().switcher().locked()) << "--lock did not reach the running copy";
    // The lock is saved to the preferences file as well as set on the switcher.
    EXPECT_TRUE(PreferencesFile(Desktop().preferencesFile).load().locked) << "the lock was not remembered";
    EXPECT_FALSE(Host().IsShown()) << "a lock from the command line popped the window up";

    EXPECT_FALSE(StartAgain({"--unlock"}));
    EXPECT_FALSE(frame->automation().switcher().locked()) << "--unlock did not reach the running copy";

    EXPECT_FALSE(StartAgain({"minimised"}));
    EXPECT_FALSE(Host().IsShown()) << "the login entry's start showed the window";

    EXPECT_FALSE(StartAgain({}));
    EXPECT_TRUE(Host().IsShown()) << "a plain second start did not bring the window back";
    EXPECT_FALSE(frame->ReceiveHandOver("not ours")) << "foreign data taken as a start request";
}

// Building the frame by hand lets SetStartRequest come before CreateMainWindow, so the first
// start's lock is in place as the window opens.
TEST_F(StartHandOverTest, TheFirstStartsLockIsAppliedAsTheWindowOpens) {
    frame = new MainFrame(Desktop());
    frame->SetStartRequest(parseStartArguments({"--lock"}));
    ASSERT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(frame->automation().switcher().locked()) << "--lock on the first start was ignored";
}

TEST_F(StartHandOverTest, StartingMinimisedLeavesTheWindowHiddenInTheTray) {
    struct Case {
        const char* what;
        bool preference;
        std::vector<std::string> arguments;
        bool shown;
    };
    // Either the saved preference or the login entry's argument keeps the window hidden; only a
    // plain start shows it.
    const Case cases[] = {
        {"a plain start", false, {}, true},
        {"the preference", true, {}, false},
        {"the login entry's argument", false, {"minimised"}, false},
    };
    for (const Case& c : cases) {
        Preferences preferences;
        preferences.startMinimised = c.preference;
        // Preferences are saved before each frame is built so the new frame reads them when it
        // opens.
        ASSERT_TRUE(PreferencesFile(Desktop().preferencesFile).save(preferences));
        frame = new MainFrame(Desktop());
        frame->SetStartRequest(parseStartArguments(c.arguments));
        ASSERT_TRUE(frame->CreateMainWindow()) << frame->GetBuildError();
        system.PumpUntilIdle();
        EXPECT_EQ(Host().IsShown(), c.shown) << c.what;
        // Whether the window is shown or not, the tray icon must exist so a hidden window can be
        // reached.
        EXPECT_TRUE(tray.iconShown) << c.what << ": no tray icon to come back from";
        ASSERT_TRUE(WaitForJobs());
        frame->Close(1);
        system.PumpUntilIdle();
        // Each case closes and drops its frame so the next case builds a new one.
        frame = nullptr;
    }
}

}  // namespace
