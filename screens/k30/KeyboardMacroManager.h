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
    MacroManger(K30Store& store, const KeyboardDialogServices& services);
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
    // The manager's macros reach the keyboard only through the page's slot table: every
    // device step is nothing, and the room is the slot table's.
    class NoDevice final : public IMacroDeviceSync, public MacroNameLookup {
    public:
        explicit NoDevice(const K30Store& store) : m_store(store) {}
        void ReadDeviceMacros() override {}
        bool UploadMacro(MacroRecord&) override { return true; }
        void SetDeviceMacroName(const MacroRecord&) override {}
        void DeleteDeviceMacro(MacroRecord&) override {}
        std::optional<int> PlaceMacro(MacroRecord&) override { return std::nullopt; }
        void ReleaseButtonMacro(int, uint32_t) override {}
        MacroNameLookup& macroNames() override { return *this; }
        std::optional<std::string> macroName(uint16_t) override { return std::nullopt; }
        MacroRoom roomFor(const MacroRecord& record) override;

    private:
        const K30Store& m_store;
    };

    K30Store& m_store;
    KeyboardDialogServices m_services;
    NoDevice m_noDevice;
    MacroFilePage* m_page = nullptr;  // owned by the window's controls
};
