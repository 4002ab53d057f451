#pragma once
// The macro file page: the macros of one mouse family as one flat list, mirrored into the
// family's all-macros file after every change. MacroMangerFile_M72 ... MacroMangerFile_M20_Driver
// are its names per family; the layout is "XML\MacroManagerFile_<family>.xml".
//
// A family page creates it for its layout tag "MacroSettingFilePage_<family>":
//   new MacroFilePage(Family::M72, &mainWindow, macroList, {.sync = deviceSync})

#include "screens/macros/MacroEditorPage.h"

namespace ui {
class CListUI;
}

class MacroFilePage : public MacroEditorPage {
public:
    MacroFilePage(Family family, ui::WindowImplBase* owner, MacroList& macros, MacroPageServices services);

    std::string_view GetClass() const override { return "MacroSettingFilePage"; }
    const MacroList& macros() const { return m_macros; }

protected:
    std::string skinFile() const override;
    void onBuilt() override;
    MacroRecord* selectedMacro() override;
    void saveSelected() override { saveAll(); }
    bool notifyPage(ui::TNotifyUI& msg, const std::string& base) override;
    ui::CControlUI* infoList() const override;

private:
    void refreshMacroNames();
    void saveAll();
    void newMacro();
    void renameMacro();
    void deleteMacro();
    void exportAll();
    void importAll();
    void exportSelected();
    void importOne();
    void duplicateMacro();
    std::filesystem::path askPath(platform::FileDialogRequest::Kind kind);

    MacroList& m_macros;
    ui::CListUI* m_names = nullptr;
};

using MacroMangerFile_M72 = MacroFilePage;
using MacroMangerFile_M43 = MacroFilePage;
using MacroMangerFile_M41 = MacroFilePage;
using MacroMangerFile_M20 = MacroFilePage;
using MacroMangerFile_M20_Driver = MacroFilePage;
