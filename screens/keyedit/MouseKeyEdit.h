#pragma once
// The key assignment dialog of the five mouse families: one implementation, the family
// differences from KeyEditTraits. KeyEdit_M72, KeyEdit_M41, KeyEdit_M43, KeyEdit_M20 and
// KeyEdit_M20_Driver are its names per family.
//
// A page opens it with ShowKeyEdit (below); on true it relabels the button from the record
// and writes the button to the device.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "screens/keyedit/KeyCapture.h"
#include "screens/keyedit/KeyEditChoice.h"
#include "screens/keyedit/KeyEditContext.h"
#include "screens/keyedit/KeyEditTraits.h"
#include "ui/Button.h"
#include "ui/TreeView.h"
#include "ui/WindowImplBase.h"

class MouseKeyEdit : public ui::WindowImplBase {
public:
    MouseKeyEdit(const KeyEditTraits& traits, KeyEditContext& context);
    ~MouseKeyEdit() override;

    // Shows the dialog modally over the context's parent; the apply step runs on OK (and
    // Reset) before the dialog goes. True when the dialog closed with result 1 (IsOK).
    static bool Show(const KeyEditTraits& traits, KeyEditContext& context);

    std::string GetWindowClassName() const override { return std::string(m_traits.windowClass); }
    std::string GetSkinFile() const override { return std::string(m_traits.layoutFile); }
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) override;
    void OnFinalMessage() override { delete this; }

    // Controls the family's layout must have; a test checks every shipped layout.
    static std::vector<std::string> requiredControls(const KeyEditTraits& traits);

private:
    struct Tab {
        KeyEditTab tab = KeyEditTab::None;
        ui::COptionUI* option = nullptr;
        ui::CListUI* list = nullptr;           // list tabs
        std::vector<ui::CControlUI*> results;  // shown while the tab is selected
    };

    std::string named(std::string_view base) const;
    void bindControls();
    void applyKeyModeVisibility();
    void fillMacroChoices();
    void fillLightingSwitch();
    void showTab(KeyEditTab tab);
    Tab* selectedTab();
    void onKey(const platform::KeyboardInput& input);
    void onModifierClick(ui::CCheckBoxUI* box, std::string_view word);
    uint8_t tickedModifiers() const;
    KeyEditChoice currentChoice();
    void finish(int result);

    const KeyEditTraits& m_traits;
    KeyEditContext& m_context;
    KeyCapture m_capture;
    std::unique_ptr<platform::InputHooks::Hook> m_hook;
    std::vector<Tab> m_tabs;
    ui::CControlUI* m_keyText = nullptr;
    ui::CTreeViewUI* m_folderTree = nullptr;
    ui::CListUI* m_fileList = nullptr;
    std::array<ui::CCheckBoxUI*, 4> m_modifiers{};  // Ctrl, Alt, Shift, Win
    bool m_applied = false;
};

// The family's dialog under its own name; each is MouseKeyEdit with that family's traits.
template <Family F>
class KeyEditFor final : public MouseKeyEdit {
public:
    explicit KeyEditFor(KeyEditContext& context) : MouseKeyEdit(keyEditTraits(F), context) {}
};
using KeyEdit_M72 = KeyEditFor<Family::M72>;
using KeyEdit_M41 = KeyEditFor<Family::M41>;
using KeyEdit_M43 = KeyEditFor<Family::M43>;
using KeyEdit_M20 = KeyEditFor<Family::M20>;
using KeyEdit_M20_Driver = KeyEditFor<Family::M20_Driver>;

// The one call a mouse page makes: opens the dialog of context.family on context.record.
// True when the user confirmed; the record then holds the new value (or, when the choice
// was refused, its old one) and the page relabels and writes the button.
bool ShowKeyEdit(KeyEditContext& context);
