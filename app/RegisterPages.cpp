#include "app/RegisterPages.h"

#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "app/WarrningMessage.h"
#include "assign/MouseKeyEdit.h"
#include "colour/ColorPicker.h"
#include "pages/mouse/FamilySettings.h"
#include "pages/mousepage/MouseEmbeddedPages.h"
#include "pages/mousepage/MouseFamilyPages.h"
#include "platform/DebugOutput.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"

namespace {

// The screens the mouse pages' layouts embed, by the tag's base; the family code follows.
constexpr EmbeddedPageEntry kEmbeddedMousePages[] = {
    {"MacroSettingFolderPage", createMacroFolderPage},
    {"MacroSettingFilePage", createMacroFilePage},
    {"FireMacroSettingPage", createFireKeyEdit},
};

// The real dialogs and shell behind a mouse settings page of the main window.
MousePageServices programServices(MainFrame& frame) {
    MousePageServices services;
    services.pickColour = [&frame](Argb& colour) { return ColorPicker::Pick(&frame, colour); };
    services.openAddress = [](const std::string& address) { platform::openWithShell(address); };
    services.showMessage = [&frame](const std::string& text) { WarrningMessage::Ask(&frame, text); };
    services.debugOutput = [](const std::string& line) { platform::writeDebugOutput(line); };
    services.askConfigFile = [&frame](bool save) {
        using Kind = platform::FileDialogRequest::Kind;
        void* owner = frame.GetHost() ? frame.GetHost()->NativeHandle() : nullptr;
        return platform::systemFileDialogs().ask(
            platform::configurationFileDialog(save ? Kind::Save : Kind::Open, owner));
    };
    services.assignKey = [](KeyEditContext& context) {
        context.showMessage = [](ui::WindowImplBase* owner, std::string_view text) {
            WarrningMessage::Ask(owner, text);
        };
        return ShowKeyEdit(context);
    };
    services.createEmbeddedPage = [&frame](std::string_view tag, MousePageShared& shared) {
        return createEmbeddedPage(embeddedMousePages(), tag,
                                  {.family = shared.settings.family(), .owner = frame, .shared = shared});
    };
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

std::span<const EmbeddedPageEntry> embeddedMousePages() {
    return kEmbeddedMousePages;
}

void RegisterPages() {
    RegisterPage("MousePageM41", Family::M41, createMousePage<Family::M41>);
    RegisterPage("MousePageM43", Family::M43, createMousePage<Family::M43>);
    RegisterPage("MousePageM72", Family::M72, createMousePage<Family::M72>);
}
