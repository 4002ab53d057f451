#pragma once
// The keyboard macro manager ("MacroManagerPage"): the keyboard's macro list in a modal window
// of its own, worked like the mouse families' macro file page but with encoding C, control
// names without a family code and "MacroKeyBoardData_M20.hex" as its file. It never talks to
// the keyboard: the keyboard page writes macros through its slot table.

#include "macros/IMacroDeviceSync.h"
#include "screens/k30/KeyboardDialogs.h"
#include "screens/macros/MacroFilePage.h"
#include "ui/WindowImplBase.h"

class MacroManger : public ui::WindowImplBase {
public:
    MacroManger(MacroList& macros, const KeyboardDialogServices& services);
    ~MacroManger() override;

    std::string GetWindowClassName() const override { return "MacroManagerPage"; }
    std::string GetSkinFile() const override { return "XML\\MacroManagerPage.xml"; }
    ui::CControlUI* CreateControl(std::string_view tag) override;
    void BindControls() override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

    MacroFilePage* page() const { return m_page; }

private:
    // The manager's macros are on no device: every device step is nothing.
    class NoDevice final : public IMacroDeviceSync, public MacroNameLookup {
    public:
        void ReadDeviceMacros() override {}
        void UploadMacro(MacroRecord&) override {}
        void SetDeviceMacroName(const MacroRecord&) override {}
        void DeleteDeviceMacro(MacroRecord&) override {}
        std::optional<int> PlaceMacro(MacroRecord&) override { return std::nullopt; }
        void ReleaseButtonMacro(int, uint32_t) override {}
        MacroNameLookup& macroNames() override { return *this; }
        std::optional<std::string> macroName(uint16_t) override { return std::nullopt; }
    };

    MacroList& m_macros;
    KeyboardDialogServices m_services;
    NoDevice m_noDevice;
    MacroFilePage* m_page = nullptr;  // owned by the window's controls
};
