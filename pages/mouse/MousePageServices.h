#pragma once
// The windows and system services a mouse settings page opens. The program fills them with
// the real dialogs; native tests script them. Each may be left empty: the page then acts as
// if the user cancelled.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "device/FamilyRegistry.h"
#include "pages/mouse/MousePageShared.h"
#include "screens/colour/Hsl.h"
#include "screens/keyedit/KeyEditContext.h"
#include "ui/Control.h"

struct MousePageServices {
    // The colour picker: true on OK, `colour` then holds the choice.
    std::function<bool(Argb& colour)> pickColour;
    // The key assignment dialog (ShowKeyEdit) on `context.record`: true on OK, the record then
    // changed in place.
    std::function<bool(KeyEditContext& context)> assignKey;
    // The configuration-file dialog ("Bin File", "*.bin"); empty path when cancelled.
    std::function<std::filesystem::path(bool save)> askConfigFile;
    // Opens an address with the shell's "Open" verb.
    std::function<void(const std::string& address)> openAddress;
    // What the "Website" button opens (the program's settings); empty: the button is hidden.
    std::string websiteAddress;
    // The message box with one text.
    std::function<void(const std::string& text)> showMessage;
    // The pages the layout embeds by tag (macro folder or file page, fire key editor,
    // light-strip editor) over the page's shared state; nullptr when the tag has no page.
    std::function<ui::CControlUI*(std::string_view tag, MousePageShared& shared)> createEmbeddedPage;
    // One line for the debugger output.
    std::function<void(const std::string& line)> debugOutput;
};
