#pragma once
// What the user chose in a key assignment dialog, and the apply step that turns it into the
// button's new record.

#include <array>
#include <cstdint>
#include <string>

#include "screens/keyedit/KeyEditContext.h"
#include "screens/keyedit/KeyEditTraits.h"

// The function kinds, one per tab of the dialog.
enum class KeyEditTab : uint8_t {
    None,
    Keyboard,
    Macro,
    Multimedia,
    Web,
    Pc,
    MouseFunction,
    Special,
    GunPreset,
    LightingSwitch,
};

struct KeyEditChoice {
    KeyEditTab tab = KeyEditTab::None;
    int item = -1;         // the selected item of the tab's list; -1 none
    std::string userData;  // its user data (lighting switch: the tab option's)
    std::string itemText;  // its text as shown, language references resolved
    // Keyboard tab.
    uint32_t capturedCode = 0;
    uint8_t modifiers = 0;
    // Macro tab: the chosen macro of the page's lists (null: none), and whether the folder
    // tree has a folder, not a macro, selected.
    MacroRecord* macro = nullptr;
    bool folderNodeSelected = false;
    // Lighting switch tab (M41 light-strip variant): the selected index of the eight combos.
    std::array<uint8_t, 8> ledModes{};
};

// The apply step after OK: checks the left-click rule, builds the new value from the chosen
// tab (uploading or placing a macro), cleans up a macro no other button plays any more, and
// rewrites the record. Returns false when the record was left unchanged. Refusals are shown
// over `owner` (the dialog), else over the context's parent.
bool applyKeyEditChoice(const KeyEditTraits& traits, KeyEditContext& context, const KeyEditChoice& choice,
                        ui::WindowImplBase* owner = nullptr);
