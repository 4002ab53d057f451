// The macro folder page's group files on the real Windows file system (under Wine): group
// names in any script become the same file names and come back after a restart, names that
// differ only in case are one file, and a group file another program holds is named to the
// user and written once it is free. The page runs on the headless host; the files are real.
#include <windows.h>

#include "macros/MacroGroups.h"
#include "platform/Utf8Path.h"
#include "tests/screens/macros/MacroScreensFixture.h"

namespace {

using namespace macrotest;

class FolderFilesWin32Test : public MacroPageTest {
protected:
    ui::CTreeViewUI& tree() { return *dynamic_cast<ui::CTreeViewUI*>(find("Macro_Info_list")); }
    void selectRow(int row) {
        tree().SelectItem(row, false, true);
        system.PumpUntilIdle();
    }
    std::filesystem::path folder(Family f) const {
        return root / platform::pathFromUtf8(macroFamilyTraits(f).groupFolder);
    }
    // The file names in a group folder as Windows lists them.
    std::vector<std::wstring> filesIn(const std::filesystem::path& dir) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        HANDLE find = FindFirstFileW((dir / L"*.hex").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.emplace_back(found.cFileName);
        while (FindNextFileW(find, &found));
        FindClose(find);
        std::sort(names.begin(), names.end());
        return names;
    }
    void addGroup(const std::string& name) {
        tree().SelectItem(-1, false, false);
        answerText(name);
        post(tree(), "menu_Name_New_File");
    }
};

TEST(Utf8PathWin32, NamesInAnyScriptBecomeTheSameWideNames) {
    struct Case {
        const char* utf8;
        const wchar_t* wide;
    };
    for (const Case& c : {Case{"Игры", L"Игры"}, Case{"设置", L"设置"}, Case{"ทดสอบ", L"ทดสอบ"},
                          Case{"Café Ünïcødé", L"Café Ünïcødé"}}) {
        EXPECT_EQ(platform::pathFromUtf8(c.utf8).wstring(), c.wide) << c.utf8;
        EXPECT_EQ(platform::utf8FromPath(std::filesystem::path(c.wide)), c.utf8);
    }
}

TEST_F(FolderFilesWin32Test, GroupsNamedInAnyScriptSurviveARestartAndDeletingOneRemovesItsFile) {
    openFolderPage(Family::M72);
    for (const std::string group : {"Игры", "设置", "ทดสอบ", "Café"}) {
        addGroup(group);
        selectRow(tree().GetCount() - 1);
        std::string macro = "m";
        macro += std::to_string(tree().GetCount());
        answerText(macro);
        post(tree(), "menu_Name_New");
    }
    EXPECT_EQ(filesIn(folder(Family::M72)),
              (std::vector<std::wstring>{L"Café.hex", L"Игры.hex", L"ทดสอบ.hex", L"设置.hex"}));
    // A restart: the groups as the program reads them from the folder.
    MacroGroupMap reloaded;
    LoadMacroGroups(Family::M72, "MacroMouseM72Data", reloaded, {root.path(), root / "program"});
    std::vector<std::string> keys;
    for (const auto& [key, list] : reloaded) {
        keys.push_back(key);
        EXPECT_EQ(list.size(), 1u) << key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Café.hex", "Игры.hex", "ทดสอบ.hex", "设置.hex"}));
    // Deleting "Игры" (row 2: Café and its macro come first) removes its file.
    ASSERT_EQ(tree().GetItemAt(2)->GetText(), "Игры");
    selectRow(2);
    system.ScriptModal("MacroEdit_M72", [](ui::headless::HeadlessWindow& w) { w.Click("btn_ok_M72"); });
    post(tree(), "menu_Name_Delete");
    EXPECT_EQ(filesIn(folder(Family::M72)),
              (std::vector<std::wstring>{L"Café.hex", L"ทดสอบ.hex", L"设置.hex"}));
    // Renaming "设置" moves its file under the new name.
    const int row = tree().GetCount() - 2;
    ASSERT_EQ(tree().GetItemAt(row)->GetText(), "设置");
    selectRow(row);
    answerText("Опции");  // at most seven characters on the M72
    post(tree(), "menu_Name_ChangeName");
    EXPECT_EQ(filesIn(folder(Family::M72)),
              (std::vector<std::wstring>{L"Café.hex", L"Опции.hex", L"ทดสอบ.hex"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FolderFilesWin32Test, AGroupNamedLikeAnotherInOtherCapitalsIsRefusedAndItsMacrosRemain) {
    for (const char* name : {"burst", "spray"})
        groups["Shooter.hex"].push_back(
            std::make_unique<MacroRecord>(MacroRecord{name, {0xFD, 0x01, 0xFC, 0x00}, -1}));
    std::filesystem::create_directories(folder(Family::M72));
    const std::filesystem::path shooter = folder(Family::M72) / L"Shooter.hex";
    ASSERT_TRUE(SaveMacroFile(groups["Shooter.hex"], shooter, 16, 488));
    openFolderPage(Family::M72);
    for (const char* name : {"shooter", "SHOOTER"})
        addGroup(name);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(filesIn(folder(Family::M72)), std::vector<std::wstring>{L"Shooter.hex"});
    MacroList back;
    ASSERT_TRUE(LoadMacroFile(Family::M72, folder(Family::M72) / L"shooter.hex", back)) << "one file";
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->name, "spray");
}

// Another program holds the group file without sharing it while the user adds a macro: the
// message names the file; once it is free the next change writes everything.
TEST_F(FolderFilesWin32Test, AGroupFileHeldByAnotherProgramIsNamedAndWrittenWithTheNextChange) {
    groups["Игры.hex"].push_back(
        std::make_unique<MacroRecord>(MacroRecord{"aim", {0xFD, 0x01, 0xFC, 0x00}, -1}));
    groups["Work.hex"].push_back(
        std::make_unique<MacroRecord>(MacroRecord{"sign", {0xFD, 0x01, 0xFC, 0x00}, -1}));
    std::filesystem::create_directories(folder(Family::M72));
    const std::filesystem::path file = folder(Family::M72) / L"Игры.hex";
    ASSERT_TRUE(SaveMacroFile(groups["Игры.hex"], file, 16, 488));
    openFolderPage(Family::M72);  // rows: Work, sign, Игры, aim (capitals first)
    ASSERT_EQ(tree().GetItemAt(2)->GetText(), "Игры");
    HANDLE held =
        CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    selectRow(2);
    answerText("reload");
    post(tree(), "menu_Name_New");
    CloseHandle(held);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(platform::utf8FromPath(file)), std::string::npos) << messages[0];
    EXPECT_EQ(groups["Игры.hex"].size(), 2u) << "the new macro stays in memory";
    MacroList onDisk;
    ASSERT_TRUE(LoadMacroFile(Family::M72, file, onDisk));
    EXPECT_EQ(onDisk.size(), 1u) << "nothing half-written while it was held";
    // The next change, in another group, writes the held group too.
    selectRow(0);
    ASSERT_EQ(tree().GetItemAt(0)->GetText(), "Work");
    answerText("stamp");
    post(tree(), "menu_Name_New");
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_TRUE(LoadMacroFile(Family::M72, file, onDisk));
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk[1]->name, "reload");
}

}  // namespace
