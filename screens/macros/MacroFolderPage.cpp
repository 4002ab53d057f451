/*
 * Shows the macro groups of one family as a tree: each top-level node is a group, keyed in the
 * shared map as its name plus ".hex" and stored as one file, and its children are that group's
 * macros in list order. selection() turns the tree's flat index into a group key and a macro
 * index, and every operation goes through it. Every change then goes through saveGroup, which also
 * retries groups whose earlier write failed. Folder clicks come back as "Update_Macro_Name" and
 * rebuild the tree around one open group; m_guard keeps the page's own collapsing from starting
 * another rebuild. The random-time controls read and write through RandomTimeBinding and then post
 * a write request to the paint manager.
 */
#include "screens/macros/MacroFolderPage.h"

// Sections: tree; selection and saving; group and macro operations; import and export;
// random time.

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

#include "macros/MacroFile.h"
#include "macros/MacroNames.h"
#include "platform/Utf8Path.h"
#include "screens/macros/MacroEditDialog.h"
#include "screens/macros/MacroListUI.h"
#include "ui/Button.h"
#include "ui/PaintManager.h"
#include "ui/SaveFailureText.h"

namespace {

// Suffix that turns a group name into its map key and file name.
constexpr std::string_view kGroupExtension = ".hex";

// "Shooter" becomes "Shooter.hex"; groupNameOf reverses it.
std::string groupKey(const std::string& name) {
    return name + std::string(kGroupExtension);
}

// Drops the last four characters, so "Shooter.hex" gives "Shooter"; the key is expected to end in
// the extension.
std::string groupNameOf(const std::string& key) {
    return key.substr(0, key.size() - kGroupExtension.size());
}

}  // namespace

void MacroFolderTree::OnFolderToggled(ui::CTreeNodeUI* node) {
    // The page rebuilds the tree around the item named here: the group the user just opened,
    // else the selected item, so a click on a folder never closes what it opened.
    const int index = node && node->IsExpanded() ? GetItemIndex(node) : GetCurSel();
    // The index travels in wParam, where notifyPage reads it back for updateMacroNames.
    Notify("Update_Macro_Name", static_cast<uintptr_t>(index), 0, true);
}

// m_groups is a reference to the caller's map, so the map must outlive the page, and edits here
// change the caller's data.
MacroFolderPage::MacroFolderPage(Family family, ui::WindowImplBase* owner, MacroGroupMap& groups,
                                 MacroPageServices services, RandomTimeBinding randomTime)
    : MacroEditorPage(family, owner, services), m_groups(groups), m_randomTime(std::move(randomTime)) {}

// Only the "MacroTree" tag gets the subclass that reports folder toggles; every other tag is built
// by the base page.
ui::CControlUI* MacroFolderPage::CreateControl(std::string_view tag) {
    if (tag == "MacroTree")
        return new MacroFolderTree;
    return MacroEditorPage::CreateControl(tag);
}

// The layout path is "XML\" plus the family's name for "MacroManagerFolder" plus ".xml".
std::string MacroFolderPage::skinFile() const {
    return "XML\\" + m_traits.name("MacroManagerFolder") + ".xml";
}

// Without a "Macro_Info_list" control m_tree stays null, nothing is built, and the methods that
// check m_tree do nothing.
void MacroFolderPage::onBuilt() {
    m_tree = dynamic_cast<MacroFolderTree*>(find("Macro_Info_list"));
    if (!m_tree)
        return;
    // The sample node of the layout lends every node its text colours.
    if (auto* sample = dynamic_cast<ui::CListElementUI*>(find("Macro_Info_list_sample"))) {
        ui::ListInfo& info = m_tree->ListInfoRef();
        // A zero colour on the sample leaves the tree's own text colour in place.
        if (sample->GetTextColor())
            info.textColor = sample->GetTextColor();
    }
    buildTree();
    RefreshRandomTime();
}

// ---- tree ----

void MacroFolderPage::buildTree() {
    // Called before onBuilt has found the tree, it does nothing.
    if (!m_tree)
        return;
    m_tree->RemoveAll();
    // The old nodes are gone, so any macro shown in the content area no longer matches a
    // selection.
    clearContent();
    // An empty style string leaves the nodes with their default folder look.
    const std::string groupStyle = m_manager->GetDefaultAttributeList("filename_folder_style");
    const std::string macroStyle = m_manager->GetDefaultAttributeList("macroname_folder_style");
    // Groups appear in the map's iteration order, not in the order they were created.
    for (const auto& [key, macros] : m_groups) {
        auto* group = new ui::CTreeNodeUI;
        group->SetText(groupNameOf(key));
        if (!groupStyle.empty())
            group->SetAttribute("folderattr", groupStyle);
        m_tree->Add(group);
        for (const auto& macro : macros) {
            auto* node = new ui::CTreeNodeUI;
            node->SetText(macro->name);
            if (!macroStyle.empty())
                node->SetAttribute("folderattr", macroStyle);
            // Children follow their group in the flat item list, so macro i of a group sits at the
            // group's index + 1 + i, the layout selection() counts on.
            group->AddChildNode(node);
        }
    }
    // Collapsing can raise folder notifications; with the guard set, notifyPage drops them instead
    // of starting another rebuild.
    m_guard = true;
    collapseAll();
    m_guard = false;
}

// Only top-level nodes are group folders; macro nodes have a parent and are skipped.
void MacroFolderPage::collapseAll() {
    for (int i = 0; i < m_tree->GetCount(); ++i)
        if (auto* node = dynamic_cast<ui::CTreeNodeUI*>(m_tree->GetItemAt(i)); node && !node->GetParentNode())
            node->SetExpanded(false);
}

// Remembers the group of the item at `selected` (the group node itself, or a macro's parent),
// rebuilds, and reopens only that group. For a macro under "Shooter" the key kept is
// "Shooter.hex". An index with no item leaves `keep` empty, which no group key equals, so every
// group stays closed.
void MacroFolderPage::updateMacroNames(int selected) {
    std::string keep;
    if (ui::CControlUI* item = m_tree->GetItemAt(selected)) {
        auto* node = dynamic_cast<ui::CTreeNodeUI*>(item);
        keep = groupKey(node && node->GetParentNode() ? node->GetParentNode()->GetText() : item->GetText());
    }
    buildTree();
    m_guard = true;
    collapseAll();
    // Compares keys rather than indexes, because the rebuild may have moved the group.
    for (int i = 0; i < m_tree->GetCount(); ++i)
        if (auto* node = dynamic_cast<ui::CTreeNodeUI*>(m_tree->GetItemAt(i));
            node && !node->GetParentNode() && groupKey(node->GetText()) == keep)
            node->SetExpanded(true);
    // Stays set: later folder notifications are ignored until the next full rebuild.
}

// ---- selection and saving ----

MacroFolderPage::Selection MacroFolderPage::selection() const {
    if (!m_tree)
        return {};
    // A flat index over group and macro nodes together.
    const int index = m_tree->GetCurSel();
    auto* node = dynamic_cast<ui::CTreeNodeUI*>(m_tree->GetItemAt(index));
    if (!node)
        return {};
    ui::CTreeNodeUI* parent = node->GetParentNode();
    // A top-level node is a group: its key with -1 for "no macro".
    if (!parent)
        return {groupKey(node->GetText()), -1};
    // Group at 4 and selected line at 7 give macro index 2.
    return {groupKey(parent->GetText()), index - m_tree->GetItemIndex(parent) - 1};
}

// Returns null on a group node, with no selection, or when the index falls outside the group's
// list.
MacroRecord* MacroFolderPage::selectedMacro() {
    const Selection s = selection();
    auto group = m_groups.find(s.group);
    if (s.macro < 0 || group == m_groups.end() || s.macro >= static_cast<int>(group->second.size()))
        return nullptr;
    return group->second[s.macro].get();
}

// Path is storage root / family group folder / key, for example ".../Shooter.hex" under the group
// folder.
std::filesystem::path MacroFolderPage::groupPath(const std::string& key) const {
    return storage().root / platform::pathFromUtf8(macroFamilyTraits(m_traits.family).groupFolder) /
           platform::pathFromUtf8(key);
}

void MacroFolderPage::saveGroup(const std::string& key) {
    // A group whose file could not be written is written again with the next change of any
    // group, so the user's work reaches the disk once the file is free.
    if (m_groups.contains(key))
        m_unsaved.insert(key);
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    // Walks every pending group, not just `key`: success or a vanished group drops it from the
    // set, and failure reports and keeps it, so a stuck file is reported again with each later
    // save.
    for (auto pending = m_unsaved.begin(); pending != m_unsaved.end();) {
        auto group = m_groups.find(*pending);
        if (group == m_groups.end()) {
            pending = m_unsaved.erase(pending);
            continue;
        }
        const std::filesystem::path path = groupPath(group->first);
        std::error_code error;
        // Its error is not checked here; the same error_code is then handed to SaveMacroFile.
        std::filesystem::create_directories(path.parent_path(), error);
        if (SaveMacroFile(group->second, path, codec.nameField, codec.dataField, &error)) {
            pending = m_unsaved.erase(pending);
            continue;
        }
        tell(ui::saveFailureText(path, error));
        ++pending;
    }
}

// With nothing selected the key is empty, so this only retries pending groups unless the map holds
// that key.
void MacroFolderPage::saveSelected() {
    saveGroup(selection().group);
}

bool MacroFolderPage::isSafeGroupName(const std::string& name) {
    // Whole-name rules come first: empty, the two dot names, and a trailing dot or space.
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
        return false;
    // Control characters below 32 and the path and wildcard characters are refused.
    for (unsigned char c : name)
        if (c < 32 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    // Windows reserves these device names whatever the extension.
    std::string upper;
    // Only the part before the first dot counts, so "con.txt" gives "CON" and is refused; a name
    // without a dot is checked whole.
    for (char c : name.substr(0, name.find('.')))
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    for (std::string_view reserved : {"CON", "PRN", "AUX", "NUL"})
        if (upper == reserved)
            return false;
    // "COM1" to "LPT9" are refused; "COM0" or "COM10" pass, since only one digit from 1 to 9
    // matches.
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
        upper[3] <= '9')
        return false;
    return true;
}

// ---- notifications ----

bool MacroFolderPage::notifyPage(ui::TNotifyUI& msg, const std::string& base) {
    // Button, selection and random-time events match by control name from any sender; the menu
    // commands below are accepted only from the tree or the content area, and anything else
    // returns false for the base page.
    const std::string& type = msg.sType;
    if (type == "click" && base == "AddMacroButton")
        newMacroInGroup();
    else if (type == "click" && base == "DeleteMacroButton")
        deleteNode();
    else if (type == "itemselect" && base == "Macro_Info_list")
        showMacro(selectedMacro());
    else if (type == "Update_Macro_Name" && msg.pSender == m_tree) {
        // Set during rebuilds, and left set after updateMacroNames, so these requests are dropped
        // then.
        if (!m_guard)
            updateMacroNames(static_cast<int>(msg.wParam));
    } else if (type == "selectchanged" && base == "random_time_check")
        onRandomCheck();
    else if (type == "textchanged" && base == "random_time_edit")
        onRandomEdit();
    else if (msg.pSender != m_tree && msg.pSender != m_content)
        return false;
    else if (type == "menu_Name_New_File")
        newGroup();
    else if (type == "menu_Name_New")
        newMacroInGroup();
    else if (type == "menu_Name_ChangeName")
        renameNode();
    else if (type == "menu_Name_Delete")
        deleteNode();
    else if (type == "menu_Name_Export")
        exportGroup();
    else if (type == "menu_Name_Import")
        importGroup();
    else if (type == "menu_Name_Export_Single")
        exportSelectedMacro();
    else if (type == "menu_Name_Import_Single")
        importIntoGroup();
    else if (type == "menu_Name_Duplicate")
        duplicateMacro();
    else if (type == "menu_Name_Move")
        moveMacro();
    else
        return false;
    return true;
}

// ---- group and macro operations ----

std::optional<std::string> MacroFolderPage::askName(int editMode) {
    // The dialog runs inside whileDialogOpen; a cancelled dialog leaves `name` empty.
    std::optional<std::string> name;
    whileDialogOpen([&] { name = MacroEditDialog::ShowForText(owner(), m_traits.family, editMode); });
    // An empty entry counts as a cancel, so callers need only test for a value.
    if (name && name->empty())
        return std::nullopt;
    return name;
}

void MacroFolderPage::newGroup() {
    // Edit mode 0 is the mode used for new names here; renameNode uses 1.
    auto name = askName(0);
    // Group names become file names: unsafe ones are refused like duplicates.
    if (!name || !isSafeGroupName(*name) || m_groups.contains(groupKey(*name)))
        return;  // the map tells names apart as Windows does: "shooter" is Shooter's file
    // operator[] creates the group with an empty macro list.
    m_groups[groupKey(*name)];
    auto* node = new ui::CTreeNodeUI;
    node->SetText(*name);
    // The node goes to the end of the tree; the next rebuild puts it in map order.
    m_tree->Add(node);
    // Writes the new, empty group file at once.
    saveGroup(groupKey(*name));
}

void MacroFolderPage::newMacroInGroup() {
    const Selection s = selection();
    // Needs a selected group or macro; the macro joins that group.
    if (s.group.empty())
        return;
    auto name = askName(0);
    // The name must be free in every group, not only the selected one.
    if (!name || macroNameTaken(m_groups, *name))
        return;
    const int selected = m_tree->GetCurSel();
    // The new record starts with an empty stream and -1, the same device value duplicateMacro
    // gives its copy.
    m_groups[s.group].push_back(std::make_unique<MacroRecord>(MacroRecord{*name, emptyStream(), -1}));
    // The rebuild keeps the group of the old selection open, so the new macro is visible.
    updateMacroNames(selected);
    saveGroup(s.group);
}

void MacroFolderPage::renameNode() {
    const Selection s = selection();
    if (s.group.empty())
        return;
    // Edit mode 1 is used for renames; the same dialog serves macros and groups.
    auto name = askName(1);
    if (!name)
        return;
    // The node is renamed in place, with no rebuild.
    ui::CControlUI* item = m_tree->GetItemAt(m_tree->GetCurSel());
    if (s.macro >= 0) {
        MacroRecord& macro = *m_groups[s.group][s.macro];
        // Another macro's name is refused; the macro's own in other capitals is not.
        if (macroNameTaken(m_groups, *name, &macro))
            return;
        macro.name = *name;
        item->SetText(*name);
        // The device copy of the macro takes the new name too.
        sync().SetDeviceMacroName(macro);
        saveGroup(s.group);
        return;
    }
    // A group takes a new file name: refused when unsafe or when another group has it (its
    // own name in other capitals is a rename of the same file).
    if (macroNameTaken(m_groups, *name))
        return;  // group and macro names share the dialog's duplicate rule
    const std::string key = groupKey(*name);
    auto current = m_groups.find(s.group);
    auto other = m_groups.find(key);
    // `other == current` is the same file under other capitals, which is allowed.
    if (!isSafeGroupName(*name) || current == m_groups.end() || (other != m_groups.end() && other != current))
        return;
    const std::filesystem::path from = groupPath(current->first);
    std::error_code ec;
    // The file is renamed first; the map and tree follow only if that worked or there was no file
    // to rename.
    std::filesystem::rename(from, groupPath(key), ec);
    if (ec && std::filesystem::exists(from)) {
        tell(ui::writeFailureText(groupPath(key), ec));
        return;  // the file stays under its old name: so does the group
    }
    // Extracting the node and reinserting it under the new key moves the macro list without
    // copying its records.
    auto node = m_groups.extract(current);
    node.key() = key;
    m_groups.insert(std::move(node));
    // A pending retry follows the group to its new key.
    if (m_unsaved.erase(s.group))
        m_unsaved.insert(key);
    item->SetText(*name);
    if (ec)
        saveGroup(key);  // there was no file yet
}

void MacroFolderPage::deleteNode() {
    bool confirmed = false;
    // Confirmation is asked before the selection is read, for macros and groups alike.
    whileDialogOpen([&] { confirmed = MacroEditDialog::Confirm(owner(), m_traits.family); });
    const Selection s = selection();
    if (!confirmed || s.group.empty())
        return;
    const int index = m_tree->GetCurSel();
    // The key came from the tree, so operator[] finds the existing group.
    MacroList& macros = m_groups[s.group];
    if (s.macro >= 0) {
        // Device copy, list entry, then tree line: the record is still valid when the device is
        // told.
        sync().DeleteDeviceMacro(*macros[s.macro]);
        macros.erase(macros.begin() + s.macro);
        m_tree->RemoveAt(index);
        clearContent();
        saveGroup(s.group);
        return;
    }
    // The file goes first: a group whose file stays (held by another program) stays too.
    const std::filesystem::path path = groupPath(s.group);
    std::error_code removeError;
    // A missing file is no failure (remove returns false without error), so the group still goes.
    if (!std::filesystem::remove(path, removeError) && removeError && std::filesystem::exists(path)) {
        tell(ui::writeFailureText(path, removeError));
        return;
    }
    // Only after the file is gone are the group's macros deleted from the device.
    for (auto& macro : macros)
        sync().DeleteDeviceMacro(*macro);
    m_unsaved.erase(s.group);
    m_groups.erase(s.group);
    // Children are removed before their group node leaves the tree.
    if (auto* node = dynamic_cast<ui::CTreeNodeUI*>(m_tree->GetItemAt(index))) {
        while (node->GetCountChild() > 0)
            node->RemoveChildNode(node->GetChildNode(0));
        m_tree->Remove(node);
    }
    clearContent();
}

// ---- import and export ----

std::filesystem::path MacroFolderPage::askPath(platform::FileDialogRequest::Kind kind) {
    std::filesystem::path path;
    // With no window host the dialog gets no parent handle.
    void* handle = owner() && owner()->GetHost() ? owner()->GetHost()->NativeHandle() : nullptr;
    // An empty path from the dialog means cancelled; each caller checks for it.
    whileDialogOpen([&] { path = dialogs().ask(platform::macroFileDialog(kind, handle)); });
    return path;
}

void MacroFolderPage::exportGroup() {
    // The path is asked before the selection is read.
    const auto path = askPath(platform::FileDialogRequest::Kind::Save);
    const Selection s = selection();
    if (path.empty() || s.group.empty())
        return;
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    std::error_code error;
    // Writes to the chosen path only; the group's own file and the retry set are untouched.
    if (!SaveMacroFile(m_groups[s.group], path, codec.nameField, codec.dataField, &error))
        tell(ui::writeFailureText(path, error));
}

void MacroFolderPage::importGroup() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Open);
    if (path.empty())
        return;
    // An unreadable file gives no image and nothing changes.
    const auto image = readMacroFileImage(path);
    if (!image)
        return;
    Selection s = selection();
    // Without a selection the file's records form (or extend) the group named after it.
    const std::string stem = platform::utf8FromPath(path.stem());
    // With a macro selected its group takes the records; with nothing selected, "Shooter.hex"
    // chosen on disk gives stem "Shooter" and key "Shooter.hex".
    const std::string key = s.group.empty() ? groupKey(stem) : s.group;
    if (s.group.empty() && !isSafeGroupName(stem))
        return;
    // Macro names stay unique without regard to case: a file with a name already taken (or
    // two alike) is refused as a duplicate name is.
    MacroList imported;
    appendMacroRecords(m_traits.family, *image, imported);
    // All or nothing: one clashing name refuses the whole file.
    if (!macroNamesFree(imported, m_groups))
        return;
    // operator[] makes a new group when the key is new.
    MacroList& group = m_groups[key];
    std::move(imported.begin(), imported.end(), std::back_inserter(group));
    // A full rebuild, so every group is collapsed afterwards.
    buildTree();
    saveGroup(key);
}

void MacroFolderPage::exportSelectedMacro() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Save);
    // Only a macro node counts; a group node gives null and nothing is written.
    MacroRecord* macro = selectedMacro();
    if (path.empty() || !macro)
        return;
    std::error_code error;
    if (!ExportMacro(*macro, path, m_traits.family, &error))
        tell(ui::writeFailureText(path, error));
}

void MacroFolderPage::importIntoGroup() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Open);
    const Selection s = selection();
    MacroList imported;
    // The checks short-circuit, so the file is not read without a path and a group.
    if (path.empty() || s.group.empty() || !ImportMacro(path, m_traits.family, imported) ||
        !macroNamesFree(imported, m_groups))
        return;
    // Only the first imported record joins the group.
    m_groups[s.group].push_back(std::move(imported.front()));
    buildTree();
    saveGroup(s.group);
}

// ---- random time ----

void MacroFolderPage::RefreshRandomTime() {
    // Families without random time, or a binding without a reader, leave the controls alone.
    if (!m_traits.hasRandomTime || !m_randomTime.get)
        return;
    auto* check = dynamic_cast<ui::CCheckBoxUI*>(find("random_time_check"));
    ui::CControlUI* edit = find("random_time_edit");
    if (!check || !edit)
        return;
    const int value = m_randomTime.get();
    // Zero means off; any other value checks the box and enables the edit.
    check->SetCheck(value != 0, false);
    edit->SetEnabled(value != 0);
    // At zero the edit keeps its old text.
    if (value != 0)
        edit->SetText(std::to_string(value));
}

// Checking sets 10, unchecking sets 0, in both the edit and the settings.
void MacroFolderPage::onRandomCheck() {
    auto* check = dynamic_cast<ui::CCheckBoxUI*>(find("random_time_check"));
    ui::CControlUI* edit = find("random_time_edit");
    if (!check || !edit || !m_randomTime.set)
        return;
    const bool on = check->GetCheck();
    edit->SetEnabled(on);
    edit->SetText(on ? "10" : "0");
    m_randomTime.set(on ? 10 : 0);
    // Every change is followed by a write request.
    requestRandomTimeJob();
}

void MacroFolderPage::onRandomEdit() {
    ui::CControlUI* edit = find("random_time_edit");
    if (!edit || !m_randomTime.set)
        return;
    const std::string text = edit->GetText();
    int value = 0;
    // Parsing stops at the first non-digit, so "12ab" gives 12.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "300" or a number too long to fit becomes 255; the text is rewritten only when clamped.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && value > 255)) {
        edit->SetText("255");
        value = 255;
    } else if (ec != std::errc() || value < 1) {
        edit->SetText("1");
        value = 1;
    }
    m_randomTime.set(value);
    requestRandomTimeJob();
}

// Without a paint manager no request is sent.
void MacroFolderPage::requestRandomTimeJob() {
    // Job 13 of the M72 writes the random time to the mouse.
    if (m_manager)
        m_manager->SendNotify(nullptr, "WRITE_M72DATA", 0, 13, true);
}

// ---- duplicating and moving macros ----

void MacroFolderPage::selectMacroNode(const std::string& key, int index) {
    // Finds the group node whose key matches, reopens that group, then selects the child line.
    for (int i = 0; i < m_tree->GetCount(); ++i) {
        auto* node = dynamic_cast<ui::CTreeNodeUI*>(m_tree->GetItemAt(i));
        if (!node || node->GetParentNode() || groupKey(node->GetText()) != key)
            continue;
        updateMacroNames(i);
        // Child `index` sits `index + 1` lines below its group node.
        m_tree->SelectItem(i + 1 + index, false, false);
        // The content area shows the newly selected macro.
        showMacro(selectedMacro());
        return;
    }
}

void MacroFolderPage::duplicateMacro() {
    const Selection s = selection();
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    // Looks for a name derived from the original, no longer than the family's name length, that no
    // group uses; an empty result means none was found and nothing is added.
    const std::string name =
        freeMacroName(macro->name, static_cast<size_t>(m_traits.nameLength),
                      [this](const std::string& n) { return macroNameTaken(m_groups, n); });
    if (name.empty())
        return;
    // The copy follows its original in the same group and is on no device.
    MacroList& group = m_groups[s.group];
    // Inserted right after the original, so later macros in the group move down one index.
    group.insert(group.begin() + s.macro + 1,
                 std::make_unique<MacroRecord>(MacroRecord{name, macro->bytes, -1}));
    saveGroup(s.group);
    // Selects the copy at s.macro + 1.
    selectMacroNode(s.group, s.macro + 1);
}

void MacroFolderPage::moveMacro() {
    const Selection s = selection();
    // Only a macro node can be moved.
    if (!selectedMacro())
        return;
    auto name = askName(0);
    // The group is named as the new-group dialog names one; a new name makes the group.
    if (!name || !isSafeGroupName(*name))
        return;
    // A name that is safe but new creates the target group through operator[] below.
    const std::string to = groupKey(*name);
    // Moving into its own group does nothing.
    if (to == s.group)
        return;
    MacroList& from = m_groups[s.group];
    MacroList& target = m_groups[to];
    // The record moves out of its slot before that slot is erased.
    target.push_back(std::move(from[static_cast<size_t>(s.macro)]));
    from.erase(from.begin() + s.macro);
    // The macro keeps its place on the device: only the files change.
    saveGroup(s.group);
    saveGroup(to);
    // The moved macro ends up last in the target group.
    selectMacroNode(to, static_cast<int>(target.size()) - 1);
}
