/*
 * Checks ProfileRule matching in three ways: ruleMatches against one ForegroundWindow per case,
 * findMatchingRule for the order among rules, and wildcardMatch directly. The cases show these
 * rules. Exe name compares only the file name, ignoring case and allowing wildcards, and exe path
 * compares the whole path, ignoring case. Folder matches whole path parts with either kind of
 * slash. Title and class can use wildcards, and title ignores case. Every condition given must
 * hold, and a rule with no condition matches nothing.
 */
#include <gtest/gtest.h>

#include "rules/ProfileRule.h"

namespace {

// Every window gets process id 7 and only path, title and class vary; fullScreen keeps its default
// unless a case sets it.
ForegroundWindow windowOf(std::string path, std::string title = "", std::string windowClass = "") {
    return {.processId = 7,
            .exePath = std::move(path),
            .title = std::move(title),
            .windowClass = std::move(windowClass)};
}

struct MatchCase {
    const char* what;
    ProfileRule rule;
    ForegroundWindow window;
    bool matches;
};

TEST(ProfileRule, MatchesEachKindOfConditionAsTheUserMeansIt) {
    // An exe condition cannot hold when the path is empty, even if the title equals the exe name.
    const MatchCase cases[] = {
        {"exe name, any case", {.exeName = "Game.EXE"}, windowOf(R"(C:\Games\Foo\game.exe)"), true},
        {"exe name is the file, not a part of the folder",
         {.exeName = "Foo"},
         windowOf(R"(C:\Games\Foo\game.exe)"),
         false},
        {"exe name with a wildcard", {.exeName = "game*.exe"}, windowOf(R"(C:\x\game_dx12.exe)"), true},
        {"full path", {.exePath = R"(c:\games\foo\game.exe)"}, windowOf(R"(C:\Games\Foo\game.exe)"), true},
        {"full path of another copy",
         {.exePath = R"(C:\Games\Foo\game.exe)"},
         windowOf(R"(D:\Foo\game.exe)"),
         false},
        {"folder of a launcher's game",
         {.folder = R"(C:\Games\Launcher\)"},
         windowOf(R"(C:\Games\Launcher\common\Bar\bin\bar.exe)"),
         true},
        {"folder with forward slashes",
         {.folder = "C:/Games/Launcher"},
         windowOf(R"(C:\Games\Launcher\bar.exe)"),
         true},
        {"a folder whose name only starts the same",
         {.folder = R"(C:\Games\Launch)"},
         windowOf(R"(C:\Games\Launcher\bar.exe)"),
         false},
        {"title wildcard", {.title = "Foo - *"}, windowOf("", "Foo - Level 3"), true},
        {"title wildcard that does not fit", {.title = "Foo - *"}, windowOf("", "Bar - Foo - 3"), false},
        {"title with '?'", {.title = "Chapter ?"}, windowOf("", "chapter 7"), true},
        {"window class", {.windowClass = "UnityWndClass"}, windowOf("", "x", "UnityWndClass"), true},
        {"exe condition without a readable path", {.exeName = "game.exe"}, windowOf("", "game.exe"), false},
        {"all given conditions must hold",
         {.exeName = "game.exe", .title = "Menu"},
         windowOf(R"(C:\game.exe)", "Match"),
         false},
        {"a rule with no condition", {.name = "empty"}, windowOf(R"(C:\game.exe)", "t", "c"), false},
        {"full screen only, windowed",
         {.exeName = "game.exe", .onlyFullScreen = true},
         windowOf(R"(C:\game.exe)"),
         false},
        {"full screen only, full screen",
         {.exeName = "game.exe", .onlyFullScreen = true},
         [] {
             // fullScreen is set on a copy inside a lambda because windowOf has no parameter for
             // it.
             ForegroundWindow w = windowOf(R"(C:\game.exe)");
             w.fullScreen = true;
             return w;
         }(),
         true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(ruleMatches(c.rule, c.window), c.matches) << c.what;
}

TEST(ProfileRule, TheFirstMatchingRuleInTheUsersOrderWins) {
    const std::vector<ProfileRule> rules = {
        {.name = "title", .title = "Nothing like it"},
        {.name = "folder", .folder = R"(C:\Games)"},
        {.name = "exe", .exeName = "game.exe"},
    };
    // Trace: C:\Games\game.exe fails the title rule and fits the folder rule at 1, so the exe rule
    // at 2 is never reached; D:\game.exe fits only rule 2; D:\other.exe fits none, giving nullopt.
    EXPECT_EQ(findMatchingRule(rules, windowOf(R"(C:\Games\game.exe)")), 1u);
    EXPECT_EQ(findMatchingRule(rules, windowOf(R"(D:\game.exe)")), 2u);
    EXPECT_EQ(findMatchingRule(rules, windowOf(R"(D:\other.exe)")), std::nullopt);
}

TEST(ProfileRule, WildcardsBacktrackWithoutBlowingUp) {
    // The text has a 'b' before the one that leads to the final 'c', so the matcher must go back
    // to a later position after a star.
    EXPECT_TRUE(wildcardMatch("*a*b*c", "xxaxxbxxbxxc"));
    EXPECT_FALSE(wildcardMatch("*a*b*c", "xxaxxbxxbxxd"));
    // Stars match an empty text, but '?' needs exactly one character.
    EXPECT_TRUE(wildcardMatch("**", ""));
    EXPECT_FALSE(wildcardMatch("?", ""));
    // Many stars over a long text that fails at the end must still answer at once.
    EXPECT_FALSE(wildcardMatch("*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
}

}  // namespace
