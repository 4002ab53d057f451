#pragma once
// The two windows the keyboard page opens: the key assignment dialog (KeyEdit) for one key
// of the K30 store, and the keyboard macro manager (MacroManger). Both are modal and run
// on the window thread; neither touches the device: after a confirmed key dialog the page
// relabels the key and writes the keyboard itself.

#include <functional>
#include <string_view>

#include "macros/MacroRoot.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/InputHooks.h"

class K30Store;
struct KeyboardKeyRecord;
namespace ui {
class WindowImplBase;
}

// What the keyboard page hands its dialogs. Null or empty members mean the system's
// service; tests pass fakes.
struct KeyboardDialogServices {
    platform::InputHooks* hooks = nullptr;
    platform::Clock* clock = nullptr;
    platform::FileDialogs* dialogs = nullptr;
    MacroStorage storage;  // empty root: systemMacroStorage()
    // The message box (the page passes WarrningMessage::Ask); without it refusals are silent.
    std::function<void(ui::WindowImplBase* owner, std::string_view text)> showMessage;
};

// Which way the key dialog opens: for a key of the key map, or for an FN-layer key (the FN
// list shown, its first item selected, so "FN_1" of the current profile is edited first).
enum class KeyEditOpening { Key, FnLayer };

// Opens the key dialog over `parent` on `record` (an element of store.keyMaps[p] or
// store.fnMaps[p]). True when the user confirmed (OK or Reset): the record, and for the FN
// opening any FN record the user switched to, then hold the new values, the store's
// combination and macro slot tables have been rebuilt from all keys, and the page relabels
// the keys (displayText) and writes the keyboard. A refused macro (all six slots taken)
// shows text 080 and leaves the record as it was, yet still returns true.
bool ShowKeyboardKeyEdit(ui::WindowImplBase* parent, K30Store& store, KeyboardKeyRecord& record,
                         KeyEditOpening opening, const KeyboardDialogServices& services = {});

// Opens the keyboard macro manager over `parent` on store.macroLibrary and returns when it is
// closed. Every change has already been saved to "MacroKeyBoardData_M20.hex" in the macro
// folder; the page need only refresh what shows macro names.
void ShowKeyboardMacroManager(ui::WindowImplBase* parent, K30Store& store,
                              const KeyboardDialogServices& services = {});
