#pragma once
// The macro folder page: the macros of one mouse family in groups, one group per file in the
// family's group folder, shown as a tree (groups, then their macros). Recording and event
// editing are the file page's; every change rewrites the group's file. The M72 page also
// carries the random time of its settings. MacroMangerFolder_M72, MacroManagerFolder_M43, ...
// are its names per family; the layout is "XML\MacroManagerFolder_<family>.xml".
//
// A family page creates it for its layout tag "MacroSettingFolderPage_<family>":
//   new MacroFolderPage(Family::M72, &mainWindow, macroGroups, {.sync = deviceSync}, randomTime)

#include <functional>
#include <optional>
#include <set>

#include "screens/macros/MacroEditorPage.h"
#include "ui/TreeView.h"

// The tree of the folder page: a folder button sends "Update_Macro_Name" with the index of the
// group it opened (or, when it closed one, of the selected item), so the page can rebuild the
// tree around that group.
class MacroFolderTree : public ui::CTreeViewUI {
public:
    std::string_view GetClass() const override { return "MacroTree"; }
    void OnFolderToggled(ui::CTreeNodeUI* node) override;
};

// The M72 settings' random time (0 off, 1..255), as the folder page reads and sets it.
struct RandomTimeBinding {
    std::function<int()> get;
    std::function<void(int)> set;
};

class MacroFolderPage : public MacroEditorPage {
public:
    MacroFolderPage(Family family, ui::WindowImplBase* owner, MacroGroupMap& groups,
                    MacroPageServices services, RandomTimeBinding randomTime = {});

    std::string_view GetClass() const override { return "MacroSettingFolderPage"; }
    ui::CControlUI* CreateControl(std::string_view tag) override;

    // Shows the random time of the settings (after the M72 read-all).
    void RefreshRandomTime();

    // A group or file name the page accepts: no path separators or reserved characters, not
    // "." or "..", no trailing dot or space, not a reserved device name.
    static bool isSafeGroupName(const std::string& name);

protected:
    std::string skinFile() const override;
    void onBuilt() override;
    MacroRecord* selectedMacro() override;
    void saveSelected() override;
    bool notifyPage(ui::TNotifyUI& msg, const std::string& base) override;
    ui::CControlUI* infoList() const override { return m_tree; }

private:
    struct Selection {
        std::string group;  // "<group>.hex"; empty without a selection
        int macro = -1;     // index in the group, -1 on a group node
    };
    Selection selection() const;
    std::filesystem::path groupPath(const std::string& key) const;
    void saveGroup(const std::string& key);
    void buildTree();
    void updateMacroNames(int selected);
    void collapseAll();
    void newGroup();
    void newMacroInGroup();
    void renameNode();
    void deleteNode();
    void exportGroup();
    void importGroup();
    void exportSelectedMacro();
    void importIntoGroup();
    void duplicateMacro();
    void moveMacro();
    // Selects the macro `index` of group `key` in the tree, its group expanded.
    void selectMacroNode(const std::string& key, int index);
    void onRandomCheck();
    void onRandomEdit();
    void requestRandomTimeJob();
    std::optional<std::string> askName(int editMode);
    std::filesystem::path askPath(platform::FileDialogRequest::Kind kind);

    MacroGroupMap& m_groups;
    // Groups whose last save failed; written again with the next save of any group.
    std::set<std::string, FileNameLess> m_unsaved;
    RandomTimeBinding m_randomTime;
    MacroFolderTree* m_tree = nullptr;
    bool m_guard = false;
};

using MacroMangerFolder_M72 = MacroFolderPage;
using MacroManagerFolder_M43 = MacroFolderPage;
using MacroMangerFolder_M41 = MacroFolderPage;
using MacroManagerFolder_M20 = MacroFolderPage;
using MacroManagerFolder_M20_Driver = MacroFolderPage;
