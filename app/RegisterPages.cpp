#include "app/RegisterPages.h"

#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "app/WarrningMessage.h"
#include "colour/ColorPicker.h"
#include "pages/mouse/FamilySettings.h"
#include "pages/mousepage/MouseFamilyPages.h"
#include "platform/Shell.h"

namespace {

// The real dialogs and shell behind a mouse settings page of the main window.
MousePageServices programServices(MainFrame& frame) {
    MousePageServices services;
    services.pickColour = [&frame](Argb& colour) { return ColorPicker::Pick(&frame, colour); };
    services.openAddress = [](const std::string& address) { platform::openWithShell(address); };
    services.showMessage = [&frame](const std::string& text) { WarrningMessage::Ask(&frame, text); };
    services.debugOutput = [](const std::string& line) { platform::debugOutput(line); };
    // Still to come with their screens: the key assignment dialog (assignKey), the
    // configuration file dialogs (askConfigFile) and the embedded macro and fire pages
    // (createEmbeddedPage). Until then the page acts as if the user cancelled.
    return services;
}

template <Family F>
CreatedPage createMousePage(MainFrame& frame) {
    MouseSettings* settings = nullptr;
    if constexpr (F == Family::M72)
        settings = &M72Settings::Instance();
    else if constexpr (F == Family::M41)
        settings = &M41Settings::Instance();
    else
        settings = &M43Settings::Instance();
    MouseSettingsPage* page = makeMouseSettingsPage(F, frame, *settings, programServices(frame));
    return {page, page};
}

}  // namespace

void RegisterPages() {
    RegisterPage("MousePageM41", Family::M41, createMousePage<Family::M41>);
    RegisterPage("MousePageM43", Family::M43, createMousePage<Family::M43>);
    RegisterPage("MousePageM72", Family::M72, createMousePage<Family::M72>);
}
