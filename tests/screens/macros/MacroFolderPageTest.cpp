// The macro folder page: groups as files, names across groups, import into groups, and the
// M72 random time.
#include "MacroScreensFixture.h"

namespace {

using namespace macrotest;

class FolderPageTest : public MacroPageTest {
protected:
    void addToGroup(const std::string& group, const std::string& macroName, int deviceIndex = -1) {
        groups[group + ".hex"].push_back(
            std::make_unique<MacroRecord>(MacroRecord{macroName, {0xFD, 0x01, 0xFC, 0x00}, deviceIndex}));
    }
    ui::CTreeViewUI& tree() { return *dynamic_cast<ui::CTreeViewUI*>(find("Macro_Info_list")); }
    std::filesystem::path groupFile(const std::string& group) {
        return root / "MacroMouseM72Data" / (group + ".hex");
    }
    void selectRow(int row) {
        tree().SelectItem(row, false, true);
        system.PumpUntilIdle();
    }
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
    ASSERT_EQ(tree().GetCount(), 5);
    EXPECT_EQ(tree().GetItemAt(0)->GetText(), "fps");
    EXPECT_EQ(tree().GetItemAt(2)->GetText(), "reload");
    EXPECT_FALSE(tree().GetItemAt(1)->IsVisible()) << "groups start collapsed";
    groups["fps.hex"][1]->bytes = {0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00};
    selectRow(2);
    EXPECT_EQ(content().NodeCount(), 2) << "the second macro of fps is shown";
}

TEST_F(FolderPageTest, ANewMacroNamedLikeOneInAnotherGroupIsRefused) {
    addToGroup("fps", "aim");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);
    selectRow(2);  // the mmo group
    answerText("aim");
    post(tree(), "menu_Name_New");
    EXPECT_EQ(groups["mmo.hex"].size(), 1u);
    answerText("heal");
    post(tree(), "menu_Name_New");
    ASSERT_EQ(groups["mmo.hex"].size(), 2u);
    EXPECT_EQ(groups["mmo.hex"][1]->name, "heal");
    MacroList saved;
    ASSERT_TRUE(LoadMacroFile(Family::M72, groupFile("mmo"), saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1]->name, "heal");
}

TEST_F(FolderPageTest, DeletingAGroupDeletesItsFileAndItsMacrosOnTheDevice) {
    addToGroup("fps", "aim", 0);
    addToGroup("fps", "reload", 1);
    addToGroup("mmo", "buff");
    openFolderPage(Family::M72);
    selectRow(0);
    post(tree(), "menu_Name_Import_Single");  // no file chosen: nothing happens
    answerText("x");                          // touch the file so it exists
    post(tree(), "menu_Name_New");
    ASSERT_TRUE(std::filesystem::exists(groupFile("fps")));
    selectRow(0);
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M72"); });
    post(tree(), "menu_Name_Delete");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"mmo.hex"});
    EXPECT_FALSE(std::filesystem::exists(groupFile("fps")));
    EXPECT_EQ(sync.calls, (std::vector<std::string>{"delete aim", "delete reload", "delete x"}));
    EXPECT_EQ(tree().GetCount(), 2) << "mmo and its macro remain";
}

TEST_F(FolderPageTest, ImportWithNothingSelectedCreatesOrExtendsTheGroupNamedAfterTheFile) {
    addToGroup("fps", "aim");
    openFolderPage(Family::M72);
    MacroList two;
    for (const char* n : {"jump", "duck"})
        two.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    ASSERT_TRUE(SaveMacroFile(two, root / "moves.hex", 16, 488));
    ASSERT_TRUE(SaveMacroFile(two, root / "fps.hex", 16, 488));
    dialogs.answer(root / "moves.hex");
    post(tree(), "menu_Name_Import");
    dialogs.answer(root / "fps.hex");
    post(tree(), "menu_Name_Import");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"fps.hex", "moves.hex"}));
    EXPECT_EQ(groups["fps.hex"].size(), 3u) << "fps was extended";
    MacroList saved;
    ASSERT_TRUE(LoadMacroFile(Family::M72, groupFile("moves"), saved));
    EXPECT_EQ(saved.size(), 2u) << "a file of the new group's name is written into the group folder";
}

TEST_F(FolderPageTest, GroupNamesThatMakeNoSafeFileNameOrRepeatAGroupAreRefused) {
    addToGroup("fps", "aim");
    addToGroup("mmo", "buff");
    openFolderPage(Family::M41);
    for (const char* bad : {"a/b", "..", "x.", "y ", "con", "q?", "fps"}) {
        answerText(bad);
        post(tree(), "menu_Name_New_File");
    }
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"fps.hex", "mmo.hex"}));
    answerText("race");
    post(tree(), "menu_Name_New_File");
    EXPECT_TRUE(std::filesystem::exists(root / "MacroMouseM41Data" / "race.hex"));
    // Renaming a group to another group's name is refused; to a new name moves its file.
    selectRow(0);
    answerText("mmo");
    post(tree(), "menu_Name_ChangeName");
    EXPECT_TRUE(groups.contains("fps.hex"));
    answerText("shoot");
    selectRow(0);
    post(tree(), "menu_Name_ChangeName");
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"mmo.hex", "race.hex", "shoot.hex"}));
}

TEST_F(FolderPageTest, RandomTimeFollowsTheCheckBoxAndTheEditAndAsksForJob13) {
    openFolderPage(Family::M72);
    auto* edit = find("random_time_edit");
    ASSERT_TRUE(host().Click(name("random_time_check")));
    system.PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "10");
    EXPECT_TRUE(edit->IsEnabled());
    EXPECT_EQ(randomTime, 10);
    edit->SetText("");
    ASSERT_TRUE(host().Type(name("random_time_edit"), "300"));
    EXPECT_EQ(edit->GetText(), "255");
    EXPECT_EQ(randomTime, 255);
    ASSERT_TRUE(host().PressKey(ui::kKeyBack));
    ASSERT_TRUE(host().PressKey(ui::kKeyBack));
    ASSERT_TRUE(host().PressKey(ui::kKeyBack));
    system.PumpUntilIdle();
    EXPECT_EQ(edit->GetText(), "1") << "an emptied edit shows 1";
    EXPECT_EQ(randomTime, 1);
    const auto jobs = m_window->Only({"WRITE_M72DATA"});
    ASSERT_GE(jobs.size(), 3u);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.wParam, 0u);
        EXPECT_EQ(job.lParam, 13);
    }
}

}  // namespace
