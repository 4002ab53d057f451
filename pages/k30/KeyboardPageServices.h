#pragma once
// The windows and system services the keyboard page opens. The program fills them with the
// real dialogs; native tests script them. Each may be left empty: the page then acts as if
// the user cancelled.
#include <filesystem>
#include <functional>
#include <string>

#include "keys/KeyboardKeyRecord.h"

struct KeyboardPageServices {
    // The keyboard key dialog on one record of the store, modal over the main window: true
    // on OK or Reset (the record, and any FN record the dialog switched to, changed in place
    // and the store's tables rebuilt). `fnLayer` opens it on the FN-layer list.
    std::function<bool(KeyboardKeyRecord& record, bool fnLayer)> editKey;
    // The keyboard macro manager, modal over the main window.
    std::function<void()> openMacroManager;
    // The device-image dialog ("Bin File", "*.bin", "Please Seleted File"); an empty path
    // when cancelled.
    std::function<std::filesystem::path(bool save)> askImageFile;
    // The message box with one text.
    std::function<void(const std::string& text)> showMessage;
    // One line for the debugger output.
    std::function<void(const std::string& line)> debugOutput;
};
