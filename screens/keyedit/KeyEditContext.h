#pragma once
// What a mouse page hands its key assignment dialog: the button being edited and the page
// state the dialog reads or changes. The page owns everything pointed to; the dialog keeps
// nothing once it is closed.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "device/FamilyRegistry.h"
#include "keys/FireSlot.h"
#include "keys/KeyAssignment.h"
#include "keys/MacroNameLookup.h"
#include "macros/IMacroDeviceSync.h"
#include "macros/MacroRecord.h"
#include "platform/Clock.h"
#include "platform/InputHooks.h"

namespace ui {
class WindowImplBase;
}

// How the family's macro page shows its macros: one file list, or groups in folders.
enum class MacroManagerMode : uint8_t { Files, Folders };

struct KeyEditContext {
    Family family = Family::M72;
    ui::WindowImplBase* parent = nullptr;  // the page's window; the dialog is centred over it
    KeyAssignment* record = nullptr;       // the button, an element of one of keyLists

    // Key profiles: keyMode 0 is profile 1; the M41 and M43 keep a third list.
    int keyMode = 0;
    std::array<std::vector<KeyAssignment>*, 3> keyLists{};

    // Macros: the device's list (four-byte families) for names and the clean-up, the page's
    // macro lists for the macro tab, and the family's device sync for uploads and deletions.
    const MacroList* deviceMacros = nullptr;
    MacroManagerMode macroMode = MacroManagerMode::Files;
    MacroList* macroFiles = nullptr;
    MacroGroupMap* macroFolders = nullptr;
    IMacroDeviceSync* macroSync = nullptr;

    // Fire keys and gun presets (four-byte families).
    FireSlots* fireSlots = nullptr;
    std::array<bool, 3> fireContinuous{};  // as the page shows the three slots
    bool* keepLeft = nullptr;              // shared with the fire key editor
    int* fireMacroValue = nullptr;         // p3 of gun preset assignments
    bool fireTabShown = false;             // the page shows its fire tab (M41, M43)
    bool singleStagePresets = false;       // M41, M43: every preset has one stage
    bool lightStripVariant = false;        // M41 hardware variant

    // M41 light strip: the page's eight mode bytes and how they reach the device.
    std::array<uint8_t, 8>* ledModeData = nullptr;
    std::function<bool(const std::array<uint8_t, 8>&)> writeLedModeData;

    // The message box (the page passes WarrningMessage::Ask), shown over `owner`; without it
    // refusals are silent.
    std::function<void(ui::WindowImplBase* owner, std::string_view text)> showMessage;
    // Key capture; the system's hooks and clock when null.
    platform::InputHooks* hooks = nullptr;
    platform::Clock* clock = nullptr;
};
