#include "screens/macros/MacroFilePage.h"

#include "macros/MacroFile.h"
#include "macros/MacroNames.h"
#include "screens/macros/MacroEditDialog.h"
#include "screens/macros/MacroListUI.h"
#include "ui/List.h"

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
    const int i = m_names ? m_names->GetCurSel() : -1;
    return i >= 0 && i < static_cast<int>(m_macros.size()) ? m_macros[i].get() : nullptr;
}

void MacroFilePage::refreshMacroNames() {
    if (!m_names)
        return;
    m_names->RemoveAll();
    for (const auto& macro : m_macros) {
        auto* item = new ui::CListLabelElementUI;
        item->SetText(macro->name);
        m_names->Add(item);
    }
}

void MacroFilePage::saveAll() {
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    SaveMacroFile(m_macros, storage().root / std::string(codec.allMacrosFile), codec.nameField,
                  codec.dataField);
}

bool MacroFilePage::nameTaken(const std::string& name) const {
    for (const auto& macro : m_macros)
        if (macro->name == name)  // "test" and "Test" are two macros
            return true;
    return false;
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
    if (!name || name->empty() || nameTaken(*name))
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
    if (!name || name->empty() || nameTaken(*name))
        return;
    macro->name = *name;
    m_names->GetItemAt(m_names->GetCurSel())->SetText(*name);
    sync().SetDeviceMacroName(*macro);
    saveAll();
}

void MacroFilePage::deleteMacro() {
    bool confirmed = false;
    whileDialogOpen([&] { confirmed = MacroEditDialog::Confirm(owner(), m_traits.family); });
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
    void* handle = owner() && owner()->GetHost() ? owner()->GetHost()->NativeHandle() : nullptr;
    whileDialogOpen([&] { path = dialogs().ask(platform::macroFileDialog(kind, handle)); });
    return path;
}

void MacroFilePage::exportAll() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Save);
    if (path.empty())
        return;
    const MacroFamilyTraits& codec = macroFamilyTraits(m_traits.family);
    SaveMacroFile(m_macros, path, codec.nameField, codec.dataField);
}

void MacroFilePage::importAll() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Open);
    if (path.empty())
        return;
    // The imported records replace the list; none of them is on the device.
    if (!LoadMacroFile(m_traits.family, path, m_macros, storage()))
        return;
    refreshMacroNames();
    saveAll();
}

void MacroFilePage::exportSelected() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Save);
    MacroRecord* macro = selectedMacro();
    if (path.empty() || !macro)
        return;
    ExportMacro(*macro, path, m_traits.family);
}

void MacroFilePage::importOne() {
    const auto path = askPath(platform::FileDialogRequest::Kind::Open);
    if (path.empty() || !ImportMacro(path, m_traits.family, m_macros))
        return;
    refreshMacroNames();
    saveAll();
}

void MacroFilePage::duplicateMacro() {
    MacroRecord* macro = selectedMacro();
    if (!macro)
        return;
    const std::string name =
        freeMacroName(macro->name, static_cast<size_t>(m_traits.nameLength), [this](const std::string& n) {
            for (const auto& m : m_macros)
                if (sameMacroName(m->name, n))
                    return true;
            return false;
        });
    if (name.empty())
        return;
    // The copy follows its original and is on no device.
    const int index = m_names->GetCurSel();
    m_macros.insert(m_macros.begin() + index + 1,
                    std::make_unique<MacroRecord>(MacroRecord{name, macro->bytes, -1}));
    refreshMacroNames();
    m_names->SelectItem(index + 1, false, false);
    showMacro(selectedMacro());
    saveAll();
}
