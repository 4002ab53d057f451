/*
 * Drives AutoSwitcher with a fake clock and fake devices to check when changes of the foreground
 * window turn into profile writes. The fixture wires one FakeDevice in as the M72 target. It
 * builds the switcher with services that read the fixture's held flag and record watched process
 * ids, and it installs four rules with profile 0 as the default. Tests call onForeground and
 * onProcessExited, then run, which advances the clock and ticks the switcher in 50 ms steps, and
 * finally inspect each device's recorded writes. The last test repeats the flow against the M72
 * simulator, where a switch is a key-mode write.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/fake/FakeClock.h"
#include "rules/AutoSwitcher.h"
#include "tests/support/SimulatorFixture.h"

namespace {

// A device as the switcher sees it, with every switch recorded.
struct FakeDevice final : ProfileSwitchTarget {
    // ready() returns this flag, so false makes the switcher skip the device until it turns true.
    bool present = true;
    int active = 0;
    // Profiles are numbered from 0, so a rule asking for profile count or higher is not written.
    int count = 3;
    std::vector<int> writes;

    bool ready() const override { return present; }
    int activeProfile() const override { return active; }
    int profileCount() const override { return count; }
    // Updating active as well as recording the write means that a later request for the same
    // profile finds nothing to write.
    void switchTo(int profile) override {
        writes.push_back(profile);
        active = profile;
    }
};

ForegroundWindow exe(uint32_t pid, std::string path) {
    return {.processId = pid, .exePath = std::move(path)};
}
// The desktop matches no rule, so bringing it forward starts the return to the default.
const ForegroundWindow kDesktop{
    .processId = 2, .exePath = R"(C:\Windows\explorer.exe)", .windowClass = "Progman"};

// Every family other than M72 keeps the value-initialised entry, the same value the Editor rule's
// empty profiles use to leave a device as it is.
FamilyProfiles m72Profile(int profile) {
    FamilyProfiles profiles{};
    profiles[familyIndex(Family::M72)] = profile;
    return profiles;
}

class AutoSwitcherTest : public ::testing::Test {
protected:
    AutoSwitcherTest() {
        targets[familyIndex(Family::M72)] = &m72;
        rebuild();
    }

    // A test that adds a target must call this again, because the switcher is built from targets
    // as they are at this point; the rules get indexes 0 to 3 in this order, and appliedRule and
    // lastMatchedRule report those indexes.
    void rebuild() {
        switcher = std::make_unique<AutoSwitcher>(
            AutoSwitcher::Services{.clock = &clock,
                                   .inputHeld = [this] { return held; },
                                   .watchProcess = [this](uint32_t pid) { watched.insert(pid); }},
            targets);
        switcher->setRules(
            {
                {.name = "Shooter", .exeName = "shooter.exe", .profiles = m72Profile(1)},
                {.name = "Strategy", .exeName = "strategy.exe", .profiles = m72Profile(2)},
                {.name = "Editor", .exeName = "editor.exe", .profiles = {}},  // leaves every device as is
                {.name = "Kept", .exeName = "kept.exe", .keepWhileRunning = true, .profiles = m72Profile(2)},
            },
            m72Profile(0));
    }

    // Advances the fake clock in steps of the timer that drives the switcher.
    void run(uint64_t ms) {
        // A length that is not a multiple of 50 rounds up to the next whole step, because the loop
        // keeps ticking while t is below ms.
        for (uint64_t t = 0; t < ms; t += 50) {
            clock.advance(50);
            switcher->tick();
        }
    }

    platform::FakeClock clock;
    FakeDevice m72;
    AutoSwitcher::Targets targets{};
    bool held = false;
    std::set<uint32_t> watched;
    std::unique_ptr<AutoSwitcher> switcher;
};

// Timeline: shooter at 0, editor at 100 and strategy at 200; at 550 only 350 ms have passed since
// the last change, so nothing is written; by 650 the 400 ms of quiet are over, and only strategy's
// profile 2 is written.
TEST_F(AutoSwitcherTest, AltTabThroughThreeWindowsSwitchesOnceToTheLast) {
    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(100);
    switcher->onForeground(exe(11, R"(C:\editor.exe)"));
    run(100);
    switcher->onForeground(exe(12, R"(C:\strategy.exe)"));
    run(350);
    EXPECT_TRUE(m72.writes.empty()) << "switched before 400 ms of quiet";
    run(100);
    EXPECT_EQ(m72.writes, std::vector<int>{2}) << "Alt+Tab must give one switch, to the last window";
    // Index 1 is the Strategy rule in rebuild's order.
    EXPECT_EQ(switcher->appliedRule(), 1u);
}

// A match is written after 500 ms, but leaving for a window with no match keeps the profile for 2
// s, so 1900 ms gives nothing and 2100 ms gives the default 0.
TEST_F(AutoSwitcherTest, ReturningToDefaultWaitsTwoSeconds) {
    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(500);
    ASSERT_EQ(m72.writes, std::vector<int>{1});
    switcher->onForeground(kDesktop);
    run(1900);
    EXPECT_EQ(m72.writes.size(), 1u) << "went back to Default before 2 s";
    run(200);
    EXPECT_EQ(m72.writes, (std::vector<int>{1, 0}));
}

// A keepWhileRunning rule has its process watched, and its profile stays through foreground
// changes until onProcessExited reports that process; the usual 2 s wait before the default
// follows.
TEST_F(AutoSwitcherTest, AKeptGameStaysThroughADesktopVisitAndLeavesOnlyWhenItExits) {
    switcher->onForeground(exe(40, R"(C:\kept.exe)"));
    run(500);
    ASSERT_EQ(m72.writes, std::vector<int>{2});
    EXPECT_TRUE(watched.count(40)) << "the kept game's process is not watched";

    switcher->onForeground(kDesktop);
    run(1000);
    switcher->onForeground(exe(40, R"(C:\kept.exe)"));
    run(3000);
    EXPECT_EQ(m72.writes, std::vector<int>{2}) << "a 1 s desktop visit switched the kept game's profile";

    switcher->onForeground(kDesktop);
    run(3000);
    EXPECT_EQ(m72.writes, std::vector<int>{2}) << "the profile left while the game still runs";
    switcher->onProcessExited(40);
    run(1900);
    EXPECT_EQ(m72.writes.size(), 1u) << "returned to Default before 2 s";
    run(200);
    EXPECT_EQ(m72.writes, (std::vector<int>{2, 0}));
}

// The ignored window changes nothing; Editor matches as rule 2 but names no profiles, so shooter's
// 1 stays the only write.
TEST_F(AutoSwitcherTest, IgnoredWindowsAndLeaveAsIsWriteNothing) {
    ForegroundWindow ours = exe(1, R"(C:\Program\Talvoran.exe)");
    ours.ignored = true;
    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(500);
    switcher->onForeground(ours);  // the user opens our window over the game
    run(3000);
    switcher->onForeground(exe(11, R"(C:\editor.exe)"));
    run(3000);
    EXPECT_EQ(m72.writes, std::vector<int>{1});
    EXPECT_EQ(switcher->lastMatchedRule(), 2u);
}

// A write happens only when the active profile differs from the one wanted.
TEST_F(AutoSwitcherTest, NoWriteWhenTheDeviceIsAlreadyInTheProfile) {
    m72.active = 1;
    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(1000);
    EXPECT_TRUE(m72.writes.empty());
}

// While inputHeld returns true the pending switch waits however long it takes; the single 50 ms
// tick after release writes it.
TEST_F(AutoSwitcherTest, NoSwitchWhileAKeyOrButtonIsHeld) {
    held = true;
    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(2000);
    EXPECT_TRUE(m72.writes.empty()) << "switched under a held key";
    held = false;
    run(50);
    EXPECT_EQ(m72.writes, std::vector<int>{1});
}

// Locking holds the switch back until it is unlocked, and then the next tick applies the window in
// front; with switching disabled, nothing is written even after the delay has passed.
TEST_F(AutoSwitcherTest, LockAndTheSwitchPinTheProfileUntilReleased) {
    switcher->setLocked(true);
    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(3000);
    EXPECT_TRUE(m72.writes.empty()) << "switched while locked";
    switcher->setLocked(false);
    run(50);
    EXPECT_EQ(m72.writes, std::vector<int>{1}) << "unlocking did not apply the game in front";

    switcher->setEnabled(false);
    switcher->onForeground(exe(11, R"(C:\strategy.exe)"));
    run(3000);
    EXPECT_EQ(m72.writes, std::vector<int>{1}) << "switched with automatic switching off";
}

// Devices are handled separately: the absent K30 does not delay the M72, and once its ready() is
// true its pending profile is written on the next tick.
TEST_F(AutoSwitcherTest, AnAbsentDeviceIsSkippedAndSwitchedWhenItArrives) {
    FakeDevice k30;
    k30.present = false;
    k30.count = 2;
    targets[familyIndex(Family::K30)] = &k30;
    rebuild();
    std::vector<ProfileRule> rules = switcher->rules();
    // Adds a K30 profile to the Shooter rule and keeps the defaults the switcher already has.
    rules[0].profiles[familyIndex(Family::K30)] = 1;
    switcher->setRules(rules, switcher->defaults());

    switcher->onForeground(exe(10, R"(C:\shooter.exe)"));
    run(500);
    EXPECT_EQ(m72.writes, std::vector<int>{1}) << "an absent keyboard held back the mouse";
    EXPECT_TRUE(k30.writes.empty());
    k30.present = true;
    run(50);
    EXPECT_EQ(k30.writes, std::vector<int>{1}) << "the keyboard was not switched on arrival";
}

TEST_F(AutoSwitcherTest, AProfileTheDeviceDoesNotHaveIsNotWritten) {
    m72.count = 2;
    // Strategy asks for profile index 2, which a device with count 2 does not have.
    switcher->onForeground(exe(12, R"(C:\strategy.exe)"));  // profile 3 of a two-profile mouse
    run(1000);
    EXPECT_TRUE(m72.writes.empty());
}

// The M72 simulator as a switch target: the switch is the key-mode write of its model.
struct SimulatedM72 final : ProfileSwitchTarget {
    DLLFunctionManager& manager;
    std::function<bool()> opens;
    int writes = 0;
    SimulatedM72(DLLFunctionManager& m, std::function<bool()> o) : manager(m), opens(std::move(o)) {}
    // Ready only while the simulator opens the M72, so setting it absent makes the switcher skip
    // it.
    bool ready() const override { return opens(); }
    int activeProfile() const override {
        // Starts at -1, which is what is returned if readKeyMode leaves mode unset.
        int mode = -1;
        manager.readKeyMode(Family::M72, mode);
        return mode;
    }
    int profileCount() const override { return 2; }
    void switchTo(int profile) override {
        ++writes;
        manager.writeKeyMode(Family::M72, profile);
    }
};

class AutoSwitcherSimulatorTest : public testing_support::SimulatorTest {};

TEST_F(AutoSwitcherSimulatorTest, SwitchesTheSimulatedMouseAndCatchesUpWhenItIsPluggedIn) {
    platform::FakeClock clock;
    SimulatedM72 m72(manager(), [this] { return open(Family::M72) == 0; });
    AutoSwitcher::Targets targets{};
    targets[familyIndex(Family::M72)] = &m72;
    AutoSwitcher switcher({.clock = &clock}, targets);
    switcher.setRules({{.name = "Game", .exeName = "game.exe", .profiles = m72Profile(1)}}, m72Profile(0));
    // This run ticks every 100 ms, twice the fixture's step.
    auto run = [&](uint64_t ms) {
        for (uint64_t t = 0; t < ms; t += 100) {
            clock.advance(100);
            switcher.tick();
        }
    };
    ASSERT_EQ(open(Family::M72), 0);
    ASSERT_EQ(m72.activeProfile(), 0);

    // The mouse is absent for 1000 ms, well past the 400 ms of quiet, so the switch stays pending;
    // the first 100 ms tick after the mouse returns writes profile 1.
    control(Family::M72).setPresent(false);
    switcher.onForeground(exe(5, R"(C:\game.exe)"));
    run(1000);
    EXPECT_EQ(m72.writes, 0) << "wrote to an absent mouse";
    control(Family::M72).setPresent(true);
    run(100);
    EXPECT_EQ(m72.activeProfile(), 1) << "the mouse was not switched when it came back";

    // 2100 ms covers the 2 s return delay, and the extra 2000 ms checks that no further write
    // follows, leaving exactly two.
    switcher.onForeground(kDesktop);
    run(2100);
    EXPECT_EQ(m72.activeProfile(), 0) << "leaving the game did not return the mouse to Default";
    run(2000);
    EXPECT_EQ(m72.writes, 2) << "the mouse was written more often than the two switches";
}

}  // namespace
