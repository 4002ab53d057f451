/*
 * Keeps a macro list owned elsewhere and mirrors it into a list control of names, one row per
 * record in the same order, so a row's index is always its record's index. notifyPage routes
 * button clicks, selection changes and context-menu commands to operations that change the list.
 * Each change then calls saveAll, which rewrites the whole family file under the storage root.
 * Renames and deletes also go to the device through the sync service. Every name or path is asked
 * for inside whileDialogOpen, so the edit container stays disabled while a dialog is open.
 */
#include "screens/macros/MacroFilePage.h"

#include "macros/MacroFile.h"
#include "macros/MacroNames.h"
#include "screens/macros/MacroEditDialog.h"
#include "screens/macros/MacroListUI.h"
#include "ui/List.h"
#include "ui/SaveFailureText.h"

MacroFilePage::MacroFilePage(Family family, ui::WindowImplBase* owner, MacroList& macros,
                             MacroPageServices services)
    : MacroEditorPage(family, owner, services), m_macros(macros) {}

std::string MacroFilePage::skinFile() const {
    return "XML\\" + m_traits.name("MacroManagerFile") + ".xml";
}

void MacroFilePage::onBuilt() {
    m_names = dynamic_cast<ui::CListUI*>(find(m_traits.namesList));
    refreshMacroNames();
}

ui::CControlUI* MacroFilePage::infoList() const {
    return m_names;
}

MacroRecord* MacroFilePage::selectedMacro() {
    // Without a names list the index is -1. The bounds check turns -1, or a row past the end of
    // the list, into null.
    const int i = m_names ? m_names->GetCurSel() : -1;
    return i >= 0 && i < static_cast<int>(m_macros.size()) ? m_macros[i].get() : nullptr;
}

void MacroFilePage::refreshMacroNames() {
    if (!m_names)
        return;
    // The control is rebuilt from scratch so its rows follow m_macros exactly after an import, a
    // replace or an insert in the middle.
    m_names->RemoveAll();
    for (const auto& macro : m_macros) {
        auto* item = new ui::CListLabelElementUI;
        item->SetText(macro->name);
        m_names->Add(item);
    }
}

void MacroFilePage::saveAll() {
    // Every save writes the whole list: after a failure the next change saves everything.
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    const std::filesystem::path path = storage().root / std::string(codec.allMacrosFile);
    std::error_code error;
    // A failed write leaves the changed list in memory and only reports the path and error code.
    if (!SaveMacroFile(m_macros, path, codec.nameField, codec.dataField, &error))
        tell(ui::saveFailureText(path, error));
}

bool MacroFilePage::notifyPage(ui::TNotifyUI& msg, const std::string& base) {
    const std::string& type = msg.sType;
    if (type == "click" && base == "AddMacroButton")
        newMacro();
    else if (type == "click" && base == "DeleteMacroButton")
        deleteMacro();
    else if (type == "itemselect" && base == m_traits.namesList)
        showMacro(selectedMacro());
    else if (msg.pSender != m_names && msg.pSender != m_content)
        return false;  // menu items count only from the two lists
    else if (type == "menu_Name_New")
        newMacro();
    else if (type == "menu_Name_ChangeName")
        renameMacro();
    else if (type == "menu_Name_Delete")
        deleteMacro();
    else if (type == "menu_Name_Export")
        exportAll();
    else if (type == "menu_Name_Import")
        importAll();
    else if (type == "menu_Name_Export_Single" && m_traits.singleMacroFiles)
        exportSelected();
    else if (type == "menu_Name_Import_Single" && m_traits.singleMacroFiles)
        importOne();
    else if (type == "menu_Name_Duplicate")
        duplicateMacro();
    else
        return false;
    return true;
}

void MacroFilePage::newMacro() {
    std::optional<std::string> name;
    whileDialogOpen([&] { name = MacroEditDialog::ShowForText(owner(), m_traits.family, 0); });
    // A cancelled dialog, an empty name or one that is already taken leaves everything unchanged.
    // The new record is appended to both the list and the control, so their indices stay matched.
    if (!name || name->empty() || macroNameTaken(m_macros, *name))
        return;
    m_macros.push_back(std::make_unique<MacroRecord>(MacroRecord{*name, emptyStream(), -1}));
    auto* item = new ui::CListLabelElementUI;
    item->SetText(*name);
    m_names->Add(item);
    saveAll();
}

void MacroFilePage::renameMacro() {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    std::optional<std::string> name;
    whileDialogOpen([&] { name = MacroEditDialog::ShowForText(owner(), m_traits.family, 1); });
    // Another macro's name is refused; the macro's own in other capitals is not.
    if (!name || name->empty() || macroNameTaken(m_macros, *name, macro))
        return;
    macro->name = *name;
    m_names->GetItemAt(m_names->GetCurSel())->SetText(*name);
    // The local name and the row text change first, then the device is told, then the file is
    // rewritten.
    sync().SetDeviceMacroName(*macro);
    saveAll();
}

void MacroFilePage::deleteMacro() {
    bool confirmed = false;
    whileDialogOpen([&] { confirmed = MacroEditDialog::Confirm(owner(), m_traits.family); });
    // The selection is read after the confirm dialog closes. The device is told before the erase,
    // because the erase destroys the record that `macro` points to.
    MacroRecord* macro = selectedMacro();
    if (!confirmed || !macro)
        return;
    const int index = m_names->GetCurSel();
    sync().DeleteDeviceMacro(*macro);
    m_names->RemoveAt(index);
    m_macros.erase(m_macros.begin() + index);
    clearContent();
    saveAll();
}

std::filesystem::path MacroFilePage::askPath(platform::FileDialogRequest::Kind kind) {
    std::filesystem::path path;
    // The dialog gets the native handle only when the owner and its host both exist; otherwise it
    // gets null.
    void* handle = owner() && owner()->GetHost() ? owner()->GetHost()->NativeHandle() : nullptr;
    whileDialogOpen([&] { path = dialogs().ask(platform::macroFileDialog(kind, handle)); });
    return path;
}

void MacroFilePage::exportAll() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Save);
    if (path.empty())
        return;
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    std::error_code error;
    if (!SaveMacroFile(m_macros, path, codec.nameField, codec.dataField, &error))
        tell(ui::writeFailureText(path, error));
}

void MacroFilePage::importAll() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Open);
    if (path.empty())
        return;
    // The imported records replace the list; none of them is on the device. A file with two
    // names alike is refused as a duplicate name is.
    MacroList imported;
    // The file is loaded into a separate list first, so a failed load leaves m_macros untouched.
    // Checking the names against an empty list catches only duplicates inside the file itself.
    if (!LoadMacroFile(m_traits.family, path, imported, storage()) || !macroNamesFree(imported, MacroList{}))
        return;
    m_macros = std::move(imported);
    refreshMacroNames();
    saveAll();
}

void MacroFilePage::exportSelected() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Save);
    // The path is asked for before the selection is checked, so the dialog opens even when no
    // macro is selected.
    MacroRecord* macro = selectedMacro();
    if (path.empty() || !macro)
        return;
    std::error_code error;
    if (!ExportMacro(*macro, path, m_traits.family, &error))
        tell(ui::writeFailureText(path, error));
}

void MacroFilePage::importOne() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Open);
    MacroList imported;
    if (path.empty() || !ImportMacro(path, m_traits.family, imported) || !macroNamesFree(imported, m_macros))
        return;
    m_macros.push_back(std::move(imported.front()));
    refreshMacroNames();
    saveAll();
}

void MacroFilePage::duplicateMacro() {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    // Finding a free name runs against the whole list and is bounded by the family's name length.
    // An empty result means no name was free, and nothing is copied.
    const std::string name =
        freeMacroName(macro->name, static_cast<size_t>(m_traits.nameLength),
                      [this](const std::string& n) { return macroNameTaken(m_macros, n); });
    if (name.empty())
        return;
    // The copy follows its original and is on no device.
    const int index = m_names->GetCurSel();
    // The copy goes right after its original. The rows are rebuilt, and then the copy is selected
    // and its events are shown before the save.
    m_macros.insert(m_macros.begin() + index + 1,
                    std::make_unique<MacroRecord>(MacroRecord{name, macro->bytes, -1}));
    refreshMacroNames();
    m_names->SelectItem(index + 1, false, false);
    showMacro(selectedMacro());
    saveAll();
}
