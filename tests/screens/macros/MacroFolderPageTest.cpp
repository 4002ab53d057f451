// The macro folder page: groups as files, names across groups, import into groups, and the
// M72 random time.
#include "MacroScreensFixture.h"

#include "macros/MacroGroups.h"
#include "platform/Utf8Path.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace macrotest;

// Adds group-folder helpers to the macro page fixture. groups maps file names such as "fps.hex" to
// their macro lists.
class FolderPageTest : public MacroPageTest {
protected:
    // Appends to the list under the key group + ".hex", creating the group if needed. deviceIndex
    // -1 gives the macro no device slot.
    void addToGroup(const std::string& group, const std::string& macroName, int deviceIndex = -1) {
        groups[group + ".hex"].push_back(
            std::make_unique<MacroRecord>(MacroRecord{macroName, {0xFD, 0x01, 0xFC, 0x00}, deviceIndex}));
    }
    // The name list is looked up by name and used as a tree of groups and their macros.
    ui::CTreeViewUI& tree() { return *dynamic_cast<ui::CTreeViewUI*>(find("Macro_Info_list")); }
    // The folder is fixed to MacroMouseM72Data, so this only fits M72 pages. The M41 and
    // M20_Driver tests build their paths directly.
    std::filesystem::path groupFile(const std::string& group) {
        return root / "MacroMouseM72Data" / (group + ".hex");
    }
    // Selects a tree row and pumps so the page reacts before the next step.
    void selectRow(int row) {
        tree().SelectItem(row, false, true);
        system.PumpUntilIdle();
    }
    // Keys come out in the map's order, which the expectations below show ignores case: "mmo.hex"
    // comes before "Shooter.hex".
    std::vector<std::string> groupNames() {
        std::vector<std::string> out;
        for (const auto& [key, list] : groups)
            out.push_back(key);
        return out;
    }
};

TEST_F(FolderPageTest, TheTreeShowsGroupsThenTheirMacrosAndSelectsMacrosByPosition) {
    addToGroup("fps", "aim");
    addToGroup("fps", "reload");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);
    // Five rows: fps, aim, reload, mmo, buff.
    ASSERT_EQ(tree().GetCount(), 5);
    EXPECT_EQ(tree().GetItemAt(0)->GetText(), "fps");
    EXPECT_EQ(tree().GetItemAt(2)->GetText(), "reload");
    EXPECT_FALSE(tree().GetItemAt(1)->IsVisible()) << "groups start collapsed";
    // reload's bytes change after the page is open. Selecting row 2 then shows the two new events,
    // so the record is read by position when it is selected.
    groups["fps.hex"][1]->bytes = {0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00};
    selectRow(2);
    EXPECT_EQ(content().NodeCount(), 2) << "the second macro of fps is shown";
}

TEST_F(FolderPageTest, ANewMacroNamedLikeOneInAnotherGroupIsRefused) {
    addToGroup("fps", "aim");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);
    // The rows here are fps, aim, mmo and buff, so row 2 is the mmo group.
    selectRow(2);  // the mmo group
    // "aim" is taken in fps, so the new macro is refused in mmo.
    answerText("aim");
    post(tree(), "menu_Name_New");
    EXPECT_EQ(groups["mmo.hex"].size(), 1u);
    answerText("heal");
    post(tree(), "menu_Name_New");
    ASSERT_EQ(groups["mmo.hex"].size(), 2u);
    EXPECT_EQ(groups["mmo.hex"][1]->name, "heal");
    MacroList saved;
    // The new macro is also in mmo's file, not only in memory.
    ASSERT_TRUE(LoadMacroFile(Family::M72, groupFile("mmo"), saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->name, "heal");
}

TEST_F(FolderPageTest, DeletingAGroupDeletesItsFileAndItsMacrosOnTheDevice) {
    // aim and reload have device indices 0 and 1; buff in mmo has none.
    addToGroup("fps", "aim", 0);
    addToGroup("fps", "reload", 1);
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);
    selectRow(0);
    // No dialog answer is queued, so the import is cancelled and nothing changes.
    post(tree(), "menu_Name_Import_Single");  // no file chosen: nothing happens
    answerText("x");                          // touch the file so it exists
    post(tree(), "menu_Name_New");
    ASSERT_TRUE(std::filesystem::exists(groupFile("fps")));
    selectRow(0);
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M72"); });
    // The OK confirmation deletes the whole fps group: its map entry, its file and its macros.
    // There is one device delete per macro in list order, including the x just added.
    post(tree(), "menu_Name_Delete");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"mmo.hex"});
    EXPECT_FALSE(std::filesystem::exists(groupFile("fps")));
    EXPECT_EQ(sync.calls, (std::vector<std::string>{"delete aim", "delete reload", "delete x"}));
    // Only the mmo row and its buff row remain.
    EXPECT_EQ(tree().GetCount(), 2) << "mmo and its macro remain";
}

TEST_F(FolderPageTest, ImportWithNothingSelectedCreatesOrExtendsTheGroupNamedAfterTheFile) {
    addToGroup("fps", "aim");
    openFolderPage(Family::M72);
    // moves.hex matches no group, while fps.hex matches the existing fps group.
    MacroList two;
    for (const char* n : {"jump", "duck"})
        two.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    ASSERT_TRUE(SaveMacroFile(two, root / "moves.hex", 16, 488));
    MacroList others;
    for (const char* n : {"crouch", "lean"})
        others.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    ASSERT_TRUE(SaveMacroFile(others, root / "fps.hex", 16, 488));
    dialogs.answer(root / "moves.hex");
    // Nothing is selected, so the file's own name picks the group. moves.hex creates a group, and
    // fps.hex extends fps to aim, crouch and lean.
    post(tree(), "menu_Name_Import");
    dialogs.answer(root / "fps.hex");
    post(tree(), "menu_Name_Import");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"fps.hex", "moves.hex"}));
    EXPECT_EQ(groups["fps.hex"].size(), 3u) << "fps was extended";
    MacroList saved;
    ASSERT_TRUE(LoadMacroFile(Family::M72, groupFile("moves"), saved));
    // The new group's file is written into MacroMouseM72Data under the group name.
    EXPECT_EQ(saved.size(), 2u) << "a file of the new group's name is written into the group folder";
}

TEST_F(FolderPageTest, GroupNamesThatMakeNoSafeFileNameOrRepeatAGroupAreRefused) {
    addToGroup("fps", "aim");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M41);
    // Each is refused in turn: a path separator, "..", a trailing dot, a trailing space, the
    // reserved device name "con", a "?", and an existing group.
    for (const char* bad : {"a/b", "..", "x.", "y ", "con", "q?", "fps"}) {
        answerText(bad);
        post(tree(), "menu_Name_New_File");
    }
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"fps.hex", "mmo.hex"}));
    answerText("race");
    post(tree(), "menu_Name_New_File");
    // An accepted group name creates its file at once in the M41 group folder.
    EXPECT_TRUE(std::filesystem::exists(root / "MacroMouseM41Data" / "race.hex"));
    // Renaming a group to another group's name is refused; to a new name moves its file.
    selectRow(0);
    answerText("mmo");
    post(tree(), "menu_Name_ChangeName");
    EXPECT_TRUE(groups.contains("fps.hex"));
    // The answer is queued before the row is selected and is used only by the rename post.
    answerText("shoot");
    selectRow(0);
    post(tree(), "menu_Name_ChangeName");
    // fps is gone and shoot.hex stands in its place.
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"mmo.hex", "race.hex", "shoot.hex"}));
}

// On Windows "shooter" and "Shooter" are one file: a second group of that name would write an
// empty list over Shooter's macros. Every way of making a group or macro name is checked.
TEST_F(FolderPageTest, NamesDifferingOnlyInCaseAreRefusedEverywhereANameIsMade) {
    // Row 2 is Shooter. Adding x writes Shooter's file, whose bytes become the reference that
    // every case must leave untouched.
    addToGroup("Shooter", "burst");
    addToGroup("Shooter", "spray");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);  // rows: mmo, buff, Shooter, burst, spray
    selectRow(2);
    answerText("x");  // Shooter's file as the user left it
    post(tree(), "menu_Name_New");
    const std::vector<uint8_t> shooterFile = testing_support::readBytes(groupFile("Shooter"));
    MacroList one;
    one.push_back(std::make_unique<MacroRecord>(MacroRecord{"BURST", {0xFD, 0x01, 0xFC, 0x00}, -1}));
    // SHOOTER.hex carries a group name that clashes with Shooter and holds "BURST", which clashes
    // with burst. single.hex holds the same record.
    ASSERT_TRUE(SaveMacroFile(one, root / "SHOOTER.hex", 16, 488));
    ASSERT_TRUE(SaveMacroFile(one, root / "single.hex", 16, 488));
    // One attempt at making a name: the row selected, the text typed, the menu item posted and the
    // file the open dialog returns.
    struct Case {
        const char* what;
        int row;  // -1: nothing selected
        const char* typed;
        const char* menu;
        const char* file;  // what the open dialog answers
    };
    // Rows 0 and 1 are mmo and buff, so every case acts outside Shooter yet clashes with it
    // through a group name, the macro burst or the macro spray.
    for (const Case& c : {
             Case{"new group", -1, "shooter", "menu_Name_New_File", nullptr},
             Case{"new group in capitals", -1, "SHOOTER", "menu_Name_New_File", nullptr},
             Case{"rename another group", 0, "sHOOTER", "menu_Name_ChangeName", nullptr},
             Case{"new macro", 0, "Burst", "menu_Name_New", nullptr},
             Case{"rename a macro", 1, "SPRAY", "menu_Name_ChangeName", nullptr},
             Case{"import a group named after it", -1, nullptr, "menu_Name_Import", "SHOOTER.hex"},
             Case{"import a group into mmo", 0, nullptr, "menu_Name_Import", "SHOOTER.hex"},
             Case{"import one macro", 0, nullptr, "menu_Name_Import_Single", "single.hex"},
         }) {
        // Row -1 clears the selection, so imports name their group after the file.
        if (c.row >= 0)
            selectRow(c.row);
        else
            tree().SelectItem(-1, false, false);
        if (c.typed)
            answerText(c.typed);
        if (c.file)
            dialogs.answer(root / c.file);
        post(tree(), c.menu);
        // After every case, both groups, their sizes, their first names and Shooter's file bytes
        // are unchanged.
        EXPECT_EQ(groupNames(), (std::vector<std::string>{"mmo.hex", "Shooter.hex"})) << c.what;
        EXPECT_EQ(groups["Shooter.hex"].size(), 3u) << c.what;
        EXPECT_EQ(groups["mmo.hex"].size(), 1u) << c.what;
        EXPECT_EQ(groups["Shooter.hex"][0]->name, "burst") << c.what;
        EXPECT_EQ(groups["mmo.hex"][0]->name, "buff") << c.what;
        EXPECT_EQ(testing_support::readBytes(groupFile("Shooter")), shooterFile) << c.what;
    }
    // A group's own name in other capitals renames its file.
    selectRow(2);
    // A change of capitals to the group's own name is allowed. The file moves to SHOOTER.hex with
    // the same bytes and no message.
    answerText("SHOOTER");
    post(tree(), "menu_Name_ChangeName");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"mmo.hex", "SHOOTER.hex"}));
    EXPECT_EQ(testing_support::readBytes(groupFile("SHOOTER")), shooterFile);
    EXPECT_TRUE(messages.empty());
}

// Group names are file names in any script; they come back the same after a restart and a
// deleted group takes its file with it.
TEST_F(FolderPageTest, GroupsNamedInAnyScriptSurviveARestartAndDeleteTheirFiles) {
    // Cyrillic, Chinese, Thai and a Latin name with an accent.
    const std::vector<std::string> names{"Игры", "设置", "ทดสอบ", "Café"};
    openFolderPage(Family::M20_Driver);
    for (const std::string& group : names) {
        // Each round clears the selection and makes a group, then adds a macro named "m" plus the
        // group name.
        tree().SelectItem(-1, false, false);
        answerText(group);
        post(tree(), "menu_Name_New_File");
        selectRow(tree().GetCount() - 1);
        answerText("m" + group);
        post(tree(), "menu_Name_New");
    }
    MacroGroupMap reloaded;
    // Groups are read back from disk into a fresh map, apart from the page.
    LoadMacroGroups(Family::M20_Driver, "MacroMouseM20DriverData", reloaded, {root.path(), root / "program"});
    std::vector<std::string> keys;
    for (const auto& [key, list] : reloaded) {
        keys.push_back(key);
        ASSERT_EQ(list.size(), 1u) << key;
        // substr drops the four characters of ".hex", so group "Игры.hex" expects the macro
        // "mИгры".
        EXPECT_EQ("m" + key.substr(0, key.size() - 4), list[0]->name);
    }
    // All four names come back byte for byte.
    EXPECT_EQ(keys, (std::vector<std::string>{"Café.hex", "Игры.hex", "ทดสอบ.hex", "设置.hex"}));
    selectRow(2);  // Игры
    // Row 2 is checked to be Игры before it is deleted.
    ASSERT_EQ(tree().GetItemAt(2)->GetText(), "Игры");
    system.ScriptModal("MacroEdit_M20_Driver",
                       [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M20_Driver"); });
    post(tree(), "menu_Name_Delete");
    // Only Игры's file is gone; 设置's remains.
    EXPECT_FALSE(
        std::filesystem::exists(root / "MacroMouseM20DriverData" / platform::pathFromUtf8("Игры.hex")));
    EXPECT_TRUE(
        std::filesystem::exists(root / "MacroMouseM20DriverData" / platform::pathFromUtf8("设置.hex")));
}

// A group file that cannot be written is named to the user; it is written again with the next
// change of any group, so nothing is lost once the file is free.
TEST_F(FolderPageTest, AFailedGroupSaveIsNamedAndRetriedWithTheNextChange) {
    addToGroup("fps", "aim");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);
    // A folder inside fps.hex's path blocks writing that file.
    std::filesystem::create_directories(groupFile("fps") / "held");
    selectRow(0);
    answerText("reload");
    post(tree(), "menu_Name_New");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(groupFile("fps").string()), std::string::npos) << messages[0];
    // fps holds aim and reload in memory even though its file could not be written.
    EXPECT_EQ(groups["fps.hex"].size(), 2u) << "the new macro stays in memory";
    std::filesystem::remove_all(groupFile("fps"));
    selectRow(3);  // rows: fps, aim, reload, mmo; mmo's change also writes fps
    ASSERT_EQ(tree().GetItemAt(3)->GetText(), "mmo");
    answerText("heal");
    // Adding heal to mmo writes fps too: there is no new message, and fps's file now has both
    // macros.
    post(tree(), "menu_Name_New");
    EXPECT_EQ(messages.size(), 1u);
    MacroList saved;
    ASSERT_TRUE(LoadMacroFile(Family::M72, groupFile("fps"), saved));
    EXPECT_EQ(saved.size(), 2u);
}

TEST_F(FolderPageTest, RandomTimeFollowsTheCheckBoxAndTheEditAndAsksForJob13) {
    openFolderPage(Family::M72);
    auto* edit = find("random_time_edit");
    // Ticking the check box enables the edit with 10 and sets randomTime to 10.
    ASSERT_TRUE(host().Click(name("random_time_check")));
    system.PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "10");
    EXPECT_TRUE(edit->IsEnabled());
    EXPECT_EQ(randomTime, 10);
    edit->SetText("");
    // The edit is emptied first, and 300 is clamped to 255.
    ASSERT_TRUE(host().Type(name("random_time_edit"), "300"));
    EXPECT_EQ(edit->GetText(), "255");
    EXPECT_EQ(randomTime, 255);
    // Three backspaces empty "255", and an empty edit is shown and stored as 1.
    ASSERT_TRUE(host().PressKey(ui::kKeyBack));
    ASSERT_TRUE(host().PressKey(ui::kKeyBack));
    ASSERT_TRUE(host().PressKey(ui::kKeyBack));
    system.PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "1") << "an emptied edit shows 1";
    EXPECT_EQ(randomTime, 1);
    // There are at least three write jobs, one per change above, each with wParam 0 and lParam 13.
    const auto jobs = m_window->Only({"WRITE_M72DATA"});
    ASSERT_GE(jobs.size(), 3u);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.wParam, 0u);
        EXPECT_EQ(job.lParam, 13);
    }
}

}  // namespace
