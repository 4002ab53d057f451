#include <gtest/gtest.h>

#include <fstream>

#include "settings/LanguageChoice.h"
#include "settings/PreferencesFile.h"
#include "settings/WindowPlacement.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

Preferences everythingSet() {
    Preferences p;
    p.language = "Deutsch.xml";
    p.window = WindowPlace{.x = -1800, .y = 40, .width = 1310, .height = 749, .maximised = true};
    p.lastFamily = Family::M20_Driver;
    p.closeToTray = true;
    p.startMinimised = true;
    p.autoSwitch = false;
    p.locked = true;
    p.defaultProfiles[familyIndex(Family::K30)] = 0;
    ProfileRule rule{.name = "Game = Fun; [x]",
                     .exeName = "game.exe",
                     .exePath = R"(C:\G\game.exe)",
                     .folder = R"(C:\G)",
                     .title = "Game *",
                     .windowClass = "Cls",
                     .onlyFullScreen = true,
                     .keepWhileRunning = true};
    rule.profiles[familyIndex(Family::M72)] = 1;
    rule.profiles[familyIndex(Family::M43)] = 2;
    p.rules = {rule, ProfileRule{.name = "Second", .title = "x"}};
    return p;
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Preferences, EverythingSurvivesASaveAndALoad) {
    TempFolder folder;
    PreferencesFile file(folder / "sub" / "Talvoran.ini");
    const Preferences saved = everythingSet();
    ASSERT_TRUE(file.save(saved));
    PreferencesFile again(file.path());
    EXPECT_TRUE(again.load() == saved) << readText(file.path());
    EXPECT_EQ(again.source(), PreferencesFile::Source::File);
}

TEST(Preferences, ADamagedFileFallsBackToTheBackupThenToDefaults) {
    TempFolder folder;
    PreferencesFile file(folder / "Talvoran.ini");
    Preferences first;
    first.language = "Francais.xml";
    ASSERT_TRUE(file.save(first));
    Preferences second = first;
    second.language = "Italiano.xml";
    ASSERT_TRUE(file.save(second));
    EXPECT_NE(readText(file.backupPath()).find("Francais.xml"), std::string::npos)
        << "no .bak of the previous save";

    const char* damaged[] = {"[General\nlanguage=x\n", "garbage line\n", "[Window]\nx=12abc\n",
                             "[General]\nautoSwitch=maybe\n", "[Rule1]\nM72=0\n"};
    for (const char* text : damaged) {
        writeText(file.path(), text);
        PreferencesFile reader(file.path());
        EXPECT_EQ(reader.load().language, "Francais.xml") << "took the damaged file: " << text;
        EXPECT_EQ(reader.source(), PreferencesFile::Source::Backup);
    }

    // Saving over a damaged file keeps the good backup.
    ASSERT_TRUE(file.save(second));
    EXPECT_NE(readText(file.backupPath()).find("Francais.xml"), std::string::npos)
        << "the damaged file replaced the .bak";

    writeText(file.path(), "\x01\x02 not an ini");
    writeText(file.backupPath(), "also = [broken\nline");
    PreferencesFile reader(file.path());
    EXPECT_TRUE(reader.load() == Preferences{});
    EXPECT_EQ(reader.source(), PreferencesFile::Source::Defaults);
}

TEST(Preferences, PortableModeOnlyWhenTheProgramFolderIsWritable) {
    TempFolder program, user;
    auto yes = [](const std::filesystem::path&) { return true; };
    auto no = [](const std::filesystem::path&) { return false; };
    EXPECT_EQ(PreferencesFile::choosePath(program.path(), user.path(), yes), user / "Talvoran.ini")
        << "portable mode without a portable.ini";
    writeText(program / "portable.ini", "");
    EXPECT_EQ(PreferencesFile::choosePath(program.path(), user.path(), yes), program / "portable.ini");
    EXPECT_EQ(PreferencesFile::choosePath(program.path(), user.path(), no), user / "Talvoran.ini")
        << "portable mode in a folder that cannot be written";

    EXPECT_TRUE(PreferencesFile::folderIsWritable(program.path()));
    EXPECT_FALSE(PreferencesFile::folderIsWritable(program / "portable.ini"))  // a file is no folder
        << "a place where nothing can be created counted as writable";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.path()), {}), 1)
        << "the write check left a file behind";
}

TEST(WindowPlacement, AWindowOffEveryMonitorComesBackOntoThePrimary) {
    const ScreenRect monitors[] = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    struct Case {
        const char* what;
        WindowPlace saved;
        WindowPlace expected;
    };
    const Case cases[] = {
        {"on the primary", {100, 100, 1310, 749}, {100, 100, 1310, 749}},
        {"on the second monitor", {2000, 50, 1000, 700}, {2000, 50, 1000, 700}},
        {"on a monitor that is gone", {-1700, 200, 1310, 749}, {0, 200, 1310, 749}},
        {"title bar above the screen", {300, -500, 800, 600}, {300, 0, 800, 600}},
        {"only a sliver visible", {1900, 1030, 800, 600}, {1120, 440, 800, 600}},
        {"larger than the primary", {5000, 5000, 2500, 1400, true}, {0, 0, 1920, 1040, true}},
    };
    for (const Case& c : cases) {
        const WindowPlace placed = placeOnScreen(c.saved, monitors);
        EXPECT_EQ(placed.x, c.expected.x) << c.what;
        EXPECT_EQ(placed.y, c.expected.y) << c.what;
        EXPECT_EQ(placed.width, c.expected.width) << c.what;
        EXPECT_EQ(placed.height, c.expected.height) << c.what;
        EXPECT_EQ(placed.maximised, c.expected.maximised) << c.what;
    }
}

}  // namespace

namespace {

TEST(LanguageChoice, TheSavedChoiceThenTheDisplayLanguageThenEnglish) {
    // Every language file but the Thai one is installed.
    auto installed = [](const std::string& file) {
        for (const char* name :
             {"English.xml", "Russian.xml", "Germany.xml", "CA-French.xml", "EU-French.xml", "Finland.xml",
              "TC.xml", "SC.xml", "Norway.xml", "Poland.xml"})
            if (file == name)
                return true;
        return false;
    };
    struct Case {
        const char* saved;
        const char* tag;
        const char* expected;
    };
    const Case cases[] = {
        {"Russian.xml", "de-DE", "Russian.xml"},
        {"", "de-DE", "Germany.xml"},
        {"", "fr-CA", "CA-French.xml"},
        {"", "fr-BE", "EU-French.xml"},
        {"", "sv-FI", "Finland.xml"},
        {"", "zh-Hant-TW", "TC.xml"},
        {"", "zh-CN", "SC.xml"},
        {"", "nb-NO", "Norway.xml"},
        {"", "fi-FI", "English.xml"},         // no Finnish file
        {"", "th-TH", "English.xml"},         // a file that is not installed
        {"Gone.xml", "pl-PL", "Poland.xml"},  // a saved file removed since
        {"", "", "English.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseStartLanguage(c.saved, c.tag, installed), c.expected) << c.saved << " / " << c.tag;
}

}  // namespace
