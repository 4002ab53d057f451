#pragma once
// The keyboard key assignment dialog ("KeyEdit"): one key of the K30 store gets a captured
// key, a two-key or modifier combination, a keyboard macro or a multimedia function. After
// every confirmation the store's combination and macro slot tables are rebuilt from all keys.
//
// States (-1 until a tab is chosen):
//   0 a single key was captured (or the key tab was chosen)   3 Reset: back to the default
//   1 the macro tab                                            4 two keys within 500 ms
//   2 the multimedia tab
// A capture with modifier boxes ticked is stored as the modifier combination
// (0x80 | bits) * 256 + the last key, whatever the order of ticking and pressing; the key
// label shows the text that will be stored.

#include <array>
#include <memory>

#include "screens/k30/KeyboardDialogs.h"
#include "screens/keyedit/KeyCapture.h"
#include "ui/Button.h"
#include "ui/List.h"
#include "ui/WindowImplBase.h"

class KeyEdit : public ui::WindowImplBase {
public:
    KeyEdit(ui::WindowImplBase* parent, KeyboardKeyRecord* record, K30Store& store,
            const KeyboardDialogServices& services);
    ~KeyEdit() override;

    // The FN opening: the FN list is shown and its first item selected before the dialog runs.
    void openForFnLayer() { m_fnLayer = true; }

    std::string GetWindowClassName() const override { return "KeyEdit"; }
    std::string GetSkinFile() const override { return "XML\\KeyEdit.xml"; }
    void BindControls() override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    bool OnEscape() override;
    void OnFinalMessage() override { delete this; }

    int state() const { return m_state; }

private:
    void showTab(int state);
    void editFnKey(int index);
    void refreshCurrentValue();
    void onKey(const platform::KeyboardInput& input);
    uint8_t tickedModifiers(const ui::CCheckBoxUI* toggling = nullptr) const;
    std::string capturedText(uint8_t modifiers) const;
    void finish(int result);
    void apply();
    void applyMacro();

    ui::WindowImplBase* m_parent;
    KeyboardKeyRecord* m_record;
    K30Store& m_store;
    KeyboardDialogServices m_services;
    KeyCapture m_capture{true};
    std::unique_ptr<platform::InputHooks::Hook> m_hook;
    int m_state = -1;
    bool m_fnLayer = false;
    bool m_finished = false;

    ui::CControlUI* m_currentValue = nullptr;
    ui::COptionUI* m_keyTab = nullptr;
    ui::COptionUI* m_macroTab = nullptr;
    ui::COptionUI* m_multimediaTab = nullptr;
    ui::CControlUI* m_keyValue = nullptr;
    ui::CControlUI* m_keyPanel = nullptr;
    ui::CListUI* m_macros = nullptr;
    ui::CListUI* m_multimedia = nullptr;
    ui::CListUI* m_fnList = nullptr;
    std::array<ui::CCheckBoxUI*, 4> m_modifiers{};  // Ctrl, Alt, Shift, Win
};
