/*
 * Checks how preferences are read from and written to their text file: a full round trip, falling
 * back to a backup and then to defaults when a file holds nothing usable, skipping bad lines of a
 * hand-edited file one by one, merging when two running copies save the same file, reporting a
 * failed save, and choosing between a portable and a per-user file. PreferencesFile holds one path
 * and what its last load saw, so most tests load before they save. The last tests cover placing a
 * saved window back on a monitor and choosing the start language file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "settings/LanguageChoice.h"
#include "settings/PreferencesFile.h"
#include "settings/WindowPlacement.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Every field is moved off its default so a round trip that lost any one of them fails the
// equality check; the rule name holds '=', ';' and brackets that the file text must carry, and the
// window sits at a negative x. Only two families get a rule profile, so the others stay unset.
Preferences everythingSet() {
    Preferences p;
    p.language = "Deutsch.xml";
    p.window = WindowPlace{.x = -1800, .y = 40, .width = 1310, .height = 749, .maximised = true};
    p.lastFamily = Family::M20_Driver;
    p.closeToTray = true;
    p.startMinimised = true;
    p.autoSwitch = false;
    p.locked = true;
    p.websiteAddress = "https://support.example/mice?lang=en";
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

// Binary mode keeps line endings as given, so texts written and compared here match byte for byte.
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
    Preferences saved = everythingSet();
    ASSERT_TRUE(file.save(saved));
    PreferencesFile again(file.path());
    // The file text goes into the failure message, so a lost field can be found in what was
    // written.
    EXPECT_TRUE(again.load() == saved) << readText(file.path());
    EXPECT_EQ(again.source(), PreferencesFile::Source::File);
}

TEST(Preferences, AFileWithNothingValidFallsBackToTheBackupThenToDefaults) {
    TempFolder folder;
    PreferencesFile file(folder / "Talvoran.ini");
    Preferences first;
    first.language = "Francais.xml";
    // The second save turns the first into the backup, so the backup holds the French choice and
    // the main file the Italian one.
    ASSERT_TRUE(file.save(first));
    Preferences second = first;
    second.language = "Italiano.xml";
    ASSERT_TRUE(file.save(second));
    EXPECT_NE(readText(file.backupPath()).find("Francais.xml"), std::string::npos)
        << "no .bak of the previous save";

    // None of these texts has a line the reader can take: an unclosed header, a line without '=',
    // a number followed by letters, a flag set to "maybe", and a rule section whose only value
    // cannot be taken. Each one makes load return the backup's content and report Backup.
    const char* damaged[] = {"[General\nlanguage=x\n", "garbage line\n", "[Window]\nx=12abc\n",
                             "[General]\nautoSwitch=maybe\n", "[Rule1]\nM72=0\n"};
    for (const char* text : damaged) {
        writeText(file.path(), text);
        PreferencesFile reader(file.path());
        EXPECT_EQ(reader.load().language, "Francais.xml") << "took the damaged file: " << text;
        EXPECT_EQ(reader.source(), PreferencesFile::Source::Backup);
    }

    // Saving over a damaged file keeps the good backup.
    PreferencesFile writer(file.path());
    // Load runs before save here, as in the program, so the writer has seen the damaged file when
    // it saves.
    writer.load();
    ASSERT_TRUE(writer.save(second));
    EXPECT_NE(readText(file.backupPath()).find("Francais.xml"), std::string::npos)
        << "the damaged file replaced the .bak";

    // With both files unreadable, load returns a default Preferences and reports Defaults.
    writeText(file.path(), "\x01\x02 not an ini");
    writeText(file.backupPath(), "also = [broken\nline");
    PreferencesFile reader(file.path());
    EXPECT_TRUE(reader.load() == Preferences{});
    EXPECT_EQ(reader.source(), PreferencesFile::Source::Defaults);
}

// A hand-edited file loses nothing valid to one bad line: each line that cannot be taken is
// skipped on its own and reported by number.
TEST(Preferences, EveryValidValueAndRuleOfAHandEditedFileIsKept) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<int> skipped;
        std::vector<std::string> rules;
    };
    // Lines are counted from 1 over the whole text, so the lines of each case start at 4.
    const std::string general = "[General]\nlanguage=Deutsch.xml\ncloseToTray=1\n";  // lines 1-3
    for (const Case& c : {
             // The fourth and seventh lines are autoSwitch=maybe and M72=9; the rule keeps its
             // name and loses only that profile.
             Case{"a value out of range",
                  "autoSwitch=maybe\n[Rule1]\nname=a\nM72=9\n[Rule2]\nname=b\n",
                  {4, 7},
                  {"a", "b"}},
             Case{"a rule number given twice",
                  "[Rule1]\nname=a\n[Rule1]\nname=b\n[Rule2]\nname=c\n",
                  {},
                  {"a", "b", "c"}},
             Case{"a line that is no key=value", "[Rule1]\nname=a\nnonsense\nexe=a.exe\n", {6}, {"a"}},
             Case{"a section header that cannot be read",
                  "[RuleX]\nname=x\n[Rule2\nname=y\n[Rule3]\nname=c\n",
                  {4, 5, 6, 7},
                  {"c"}},
             Case{"a window without its size", "[Window]\nx=5\n[Rule1]\nname=a\n", {4}, {"a"}},
         }) {
        const PreferencesReading reading = readPreferencesText(general + c.text);
        EXPECT_EQ(reading.skippedLines, c.skipped) << c.what;
        EXPECT_EQ(reading.preferences.language, "Deutsch.xml") << c.what;
        EXPECT_TRUE(reading.preferences.closeToTray) << c.what;
        std::vector<std::string> rules;
        for (const ProfileRule& rule : reading.preferences.rules)
            rules.push_back(rule.name);
        EXPECT_EQ(rules, c.rules) << c.what;
        // decodePreferences is the strict reader: it gives a value only when readPreferencesText
        // skipped nothing.
        EXPECT_EQ(decodePreferences(general + c.text).has_value(), c.skipped.empty()) << c.what;
    }
    // Profile numbers in the file count from 1 and are stored from 0, so M43=2 becomes 1, while
    // the out-of-range M72=9 leaves that family unset without losing exe.
    const PreferencesReading kept = readPreferencesText("[Rule1]\nname=a\nexe=a.exe\nM72=9\nM43=2\n");
    ASSERT_EQ(kept.preferences.rules.size(), 1u);
    EXPECT_EQ(kept.preferences.rules[0].exeName, "a.exe");
    EXPECT_EQ(kept.preferences.rules[0].profiles[familyIndex(Family::M43)], 1);
    EXPECT_FALSE(kept.preferences.rules[0].profiles[familyIndex(Family::M72)].has_value());
}

TEST(Preferences, AHandEditedFileIsKeptAsBadBeforeItsFirstRewrite) {
    TempFolder folder;
    const std::string edited = "[General]\nlanguage=Deutsch.xml\n[Rule1]\nname=a\nM72=99\n";
    writeText(folder / "Talvoran.ini", edited);
    PreferencesFile file(folder / "Talvoran.ini");
    Preferences loaded = file.load();
    EXPECT_EQ(file.source(), PreferencesFile::Source::File);
    // The fifth line, M72=99, is out of range, yet the file still counts as the File source
    // because the rest is kept.
    EXPECT_EQ(file.skippedLines(), std::vector<int>{5});
    EXPECT_FALSE(std::filesystem::exists(file.badCopyPath())) << "nothing is written before a change";
    // The first save copies the file as loaded to badCopyPath, byte for byte, before replacing it.
    ASSERT_TRUE(file.save(loaded));
    EXPECT_EQ(readText(file.badCopyPath()), edited);
    loaded.closeToTray = true;
    ASSERT_TRUE(file.save(loaded));
    EXPECT_EQ(readText(file.badCopyPath()), edited) << "the copy is made once, of the file as it was";
    // Reading the rewritten file skips nothing: the bad value is gone while the rule and language
    // remain.
    PreferencesFile again(file.path());
    const Preferences back = again.load();
    EXPECT_TRUE(again.skippedLines().empty());
    ASSERT_EQ(back.rules.size(), 1u);
    EXPECT_EQ(back.rules[0].name, "a");
    EXPECT_EQ(back.language, "Deutsch.xml");
}

// Two copies of the program on one portable folder: neither overwrites the other's rules.
TEST(Preferences, TwoCopiesOnOneFileMergeTheirChanges) {
    TempFolder folder;
    Preferences start;
    start.rules = {ProfileRule{.name = "old", .exeName = "old.exe"},
                   ProfileRule{.name = "gone", .title = "g"}};
    {
        PreferencesFile first(folder / "portable.ini");
        ASSERT_TRUE(first.save(start));
    }
    // Both copies load the same start before either saves, as two running copies would.
    PreferencesFile a(folder / "portable.ini"), b(folder / "portable.ini");
    Preferences inA = a.load(), inB = b.load();
    inA.rules.push_back(ProfileRule{.name = "fromA", .exeName = "a.exe"});
    inA.language = "Russian.xml";
    ASSERT_TRUE(a.save(inA));
    inB.rules.erase(inB.rules.begin() + 1);  // B deletes "gone"
    inB.rules[0].title = "Old *";            // and changes "old"
    inB.rules.push_back(ProfileRule{.name = "fromB", .exeName = "b.exe"});
    inB.closeToTray = true;
    // b's save merges with what a wrote: the rule b deleted stays deleted, b's change to a rule
    // wins, a's new rule is appended, and language, which b left alone, takes a's value. The
    // merged result is written back into inB.
    ASSERT_TRUE(b.save(inB));
    std::vector<std::string> names;
    for (const ProfileRule& rule : inB.rules)
        names.push_back(rule.name);
    // B's rules keep their places in B's order; A's new rule follows.
    EXPECT_EQ(names, (std::vector<std::string>{"old", "fromB", "fromA"})) << "B holds the merge";
    EXPECT_EQ(inB.rules[0].title, "Old *");
    EXPECT_EQ(inB.language, "Russian.xml");
    EXPECT_TRUE(inB.closeToTray);
    PreferencesFile reader(folder / "portable.ini");
    EXPECT_TRUE(reader.load() == inB) << readText(folder / "portable.ini");
    inA.startMinimised = true;  // A's next save keeps B's work too
    // a's second save merges again and picks up b's rules and closeToTray, so inA ends with the
    // same three rules.
    ASSERT_TRUE(a.save(inA));
    EXPECT_EQ(inA.rules.size(), 3u);
    EXPECT_TRUE(inA.closeToTray);
}

TEST(Preferences, AFailedSaveSaysWhichFileAndWhyAndTheNextSaveWritesEverything) {
    TempFolder folder;
    PreferencesFile file(folder / "Talvoran.ini");
    file.load();
    // A folder at the file's path, with an entry inside it, keeps save from writing the file
    // there.
    std::filesystem::create_directories(folder / "Talvoran.ini" / "held");  // the file is not free
    Preferences p = everythingSet();
    std::error_code error;
    EXPECT_FALSE(file.save(p, &error));
    EXPECT_TRUE(error);
    // failedFile names the path that could not be written, here the main file itself.
    EXPECT_EQ(file.failedFile(), file.path());
    std::filesystem::remove_all(folder / "Talvoran.ini");
    p.locked = false;
    // Once the folder is gone, the next save writes the whole set, so the read-back must equal all
    // of p and not only the locked change.
    ASSERT_TRUE(file.save(p, &error));
    EXPECT_FALSE(error);
    PreferencesFile reader(file.path());
    EXPECT_TRUE(reader.load() == p);
}

TEST(Preferences, PortableModeOnlyWhenTheProgramFolderIsWritable) {
    TempFolder program, user;
    auto yes = [](const std::filesystem::path&) { return true; };
    auto no = [](const std::filesystem::path&) { return false; };
    // choosePath needs both a portable.ini in the program folder and a writable program folder;
    // otherwise it takes the per-user file in the user folder.
    EXPECT_EQ(PreferencesFile::choosePath(program.path(), user.path(), yes), user / "Talvoran.ini")
        << "portable mode without a portable.ini";
    writeText(program / "portable.ini", "");
    EXPECT_EQ(PreferencesFile::choosePath(program.path(), user.path(), yes), program / "portable.ini");
    EXPECT_EQ(PreferencesFile::choosePath(program.path(), user.path(), no), user / "Talvoran.ini")
        << "portable mode in a folder that cannot be written";

    // The messages show the check works by creating something: a path that is a file fails, and
    // the single remaining entry shows that nothing it made is left behind.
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
    // A window partly off the primary moves just enough to fit: the sliver at 1900,1030 sized 800
    // by 600 ends at 1120,440, which are 1920-800 and 1040-600. A window larger than the primary
    // takes the primary's size at the origin and keeps maximised, and one on a missing monitor has
    // only x moved to 0.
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
    // An installed saved file comes first; otherwise the display tag picks a file, with the region
    // choosing between the two French files and sv-FI taking Finland.xml, and a tag with no
    // installed file, or no tag at all, gives English.xml.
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
