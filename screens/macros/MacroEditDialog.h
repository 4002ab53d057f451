#pragma once
// The small modal dialog of the macro screens. One implementation serves every mouse family;
// MacroEdit_M72 ... MacroEdit_M20_Driver are its names per family (window class and layout
// "XML\MacroEdit_<family>.xml", control names ending in the family code).
//
//   editMode 0/1  a name ("result_value", at most the family's name length)
//   editMode 2    confirm a deletion ("waring_messgae")
//   editMode 3    capture a key: a keyboard hook shows each released key
//   editMode 5    a pointer move, X and Y in -128..127
//   editMode 6    a delay in milliseconds (0..the family's largest)
//   editMode 7/8  an X or a Y move alone (M20 series)
//   editMode 9    a mouse button ("result_mouse_combo": 0 left, 1 right, 2 middle)
// OK closes with 1, cancel and the close button with 2; the opener acts only on 1.

#include <cstdint>
#include <optional>
#include <string>

#include "device/FamilyRegistry.h"
#include "macros/MacroScreenTraits.h"
#include "platform/InputHooks.h"
#include "ui/WindowImplBase.h"

class MacroEditDialog : public ui::WindowImplBase {
public:
    struct CapturedKey {
        uint8_t code = 0;  // key code, or the modifier bit when `special`
        bool special = false;
        std::string name;
    };

    static std::optional<std::string> ShowForText(ui::WindowImplBase* owner, Family family, int editMode);
    static bool Confirm(ui::WindowImplBase* owner, Family family);
    static std::optional<CapturedKey> ShowForKey(ui::WindowImplBase* owner, Family family,
                                                 platform::InputHooks& hooks);
    // Mode 5: both values; modes 6, 7, 8: the one value in `x`.
    struct Values {
        int x = 0;
        int y = 0;
    };
    static std::optional<Values> ShowForValues(ui::WindowImplBase* owner, Family family, int editMode);
    static std::optional<int> ShowForButton(ui::WindowImplBase* owner, Family family);

    std::string GetWindowClassName() const override;
    std::string GetSkinFile() const override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

protected:
    MacroEditDialog(Family family, int editMode, platform::InputHooks* hooks);
    ~MacroEditDialog() override;

private:
    struct Outcome {
        bool ok = false;
        std::string text;
        std::string text2;
        int comboIndex = -1;
        CapturedKey key;
    };
    static Outcome run(ui::WindowImplBase* owner, Family family, int editMode, platform::InputHooks* hooks);
    ui::CControlUI* control(std::string_view base) const;
    void clampEdit(ui::CControlUI* edit, int low, int high);
    void onKeyReleased(uint32_t vk);

    const MacroScreenTraits& m_traits;
    int m_editMode;
    platform::InputHooks* m_hooks;
    std::unique_ptr<platform::InputHooks::Hook> m_keyHook;
    Outcome* m_outcome = nullptr;
};

// The dialog's names per family: one class, whose window class and layout follow the family
// it is opened for.
using MacroEdit_M72 = MacroEditDialog;
using MacroEdit_M43 = MacroEditDialog;
using MacroEdit_M41 = MacroEditDialog;
using MacroEdit_M20 = MacroEditDialog;
using MacroEdit_M20_Driver = MacroEditDialog;
