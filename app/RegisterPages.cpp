/*
 * Binds each family's layout tag to the factories that build its settings page and its device
 * side, and supplies the real dialogs, message boxes and shell those pages call. The mouse and M20
 * factories are templates, made once per family. The M20 pages reuse the mouse services and add a
 * poster and macro storage. The keyboard page and device both work over the single K30Store
 * instance.
 */
#include "app/RegisterPages.h"

#include "app/MainFrame.h"
#include "app/PageRegistry.h"
#include "app/WarrningMessage.h"
#include "pages/k30/CDialogKeySetting.h"
#include "pages/k30/KeyboardDeviceSide.h"
#include "pages/m20/M20DeviceSide.h"
#include "pages/m20/M20FamilyPages.h"
#include "pages/mouse/MouseDeviceSide.h"
#include "pages/mouse/MouseEmbeddedPages.h"
#include "pages/mouse/MouseFamilyPages.h"
#include "pages/mouse/UartLedEdit.h"
#include "platform/DebugOutput.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"
#include "screens/colour/ColorPicker.h"
#include "screens/k30/KeyboardDialogs.h"
#include "screens/keyedit/MouseKeyEdit.h"
#include "sessions/mouse/FamilySettings.h"
#include "ui/XmlFile.h"

namespace {

// The configuration-image dialog of every settings page ("Bin File", "*.bin").
std::filesystem::path askImageFile(MainFrame& frame, bool save) {
    using Kind = platform::FileDialogRequest::Kind;
    // A frame without a host gives the dialog no owner window.
    void* owner = frame.GetHost() ? frame.GetHost()->NativeHandle() : nullptr;
    return platform::systemFileDialogs().ask(
        platform::configurationFileDialog(save ? Kind::Save : Kind::Open, owner));
}
// The M41's light-strip editor over the page's store; its colours come from the colour picker.
ui::CControlUI* createStripEditor(const EmbeddedPageRequest& request) {
    // Only the owner's address is captured, not the request, so the colour callback keeps no
    // reference into the request.
    ui::WindowImplBase* owner = &request.owner;
    return new UartLedEdit_M41(
        request.shared.settings,
        {.pickColour = [owner](Argb& colour) { return ColorPicker::Pick(owner, colour); },
         .debugOutput = [](const std::string& line) { platform::writeDebugOutput(line); }});
}

// The screens the mouse pages' layouts embed, by the tag's base; the family code follows
// (only the M41 layout has a light-strip editor).
constexpr EmbeddedPageEntry kEmbeddedMousePages[] = {
    {"MacroSettingFolderPage", createMacroFolderPage},
    {"MacroSettingFilePage", createMacroFilePage},
    {"FireMacroSettingPage", createFireKeyEdit},
    {"UartLedSettingPage", createStripEditor},
};

// The real dialogs and shell behind a mouse settings page of the main window.
MousePageServices programServices(MainFrame& frame) {
    MousePageServices services;
    // These callbacks hold the main window by reference, so the page must not outlive it.
    services.pickColour = [&frame](Argb& colour) { return ColorPicker::Pick(&frame, colour); };
    services.openAddress = [](const std::string& address) { platform::openWithShell(address); };
    services.websiteAddress = frame.automation().preferences().websiteAddress;
    services.showMessage = [&frame](const std::string& text) { WarrningMessage::Tell(&frame, text); };
    services.debugOutput = [](const std::string& line) { platform::writeDebugOutput(line); };
    services.askConfigFile = [&frame](bool save) { return askImageFile(frame, save); };
    // The key editor's own messages are routed to the asking box before ShowKeyEdit runs, and its
    // result is returned unchanged.
    services.assignKey = [](KeyEditContext& context) {
        context.showMessage = [](ui::WindowImplBase* owner, std::string_view text) {
            WarrningMessage::Ask(owner, text);
        };
        return ShowKeyEdit(context);
    };
    // Each embedded page is looked up by tag in the same table embeddedMousePages returns, for the
    // family of the page's settings.
    services.createEmbeddedPage = [&frame](std::string_view tag, MousePageShared& shared) {
        return createEmbeddedPage(
            embeddedMousePages(), tag,
            {.family = shared.settings.family(),
             .owner = frame,
             .shared = shared,
             .showMessage = [&frame](const std::string& text) { WarrningMessage::Tell(&frame, text); }});
    };
    return services;
}

// The keyboard page over the process's keyboard store, with its key dialog and macro manager.
CreatedPage createKeyboardPage(MainFrame& frame) {
    KeyboardDialogServices dialogs;
    dialogs.showMessage = [](ui::WindowImplBase* owner, std::string_view text) {
        WarrningMessage::Ask(owner, text);
    };
    KeyboardPageServices services;
    // dialogs is copied into both lambdas, so each keeps its own message callback after this
    // function returns.
    services.editKey = [&frame, dialogs](KeyboardKeyRecord& record, bool fnLayer) {
        return ShowKeyboardKeyEdit(&frame, K30Store::Instance(), record,
                                   fnLayer ? KeyEditOpening::FnLayer : KeyEditOpening::Key, dialogs);
    };
    services.openMacroManager = [&frame, dialogs] {
        ShowKeyboardMacroManager(&frame, K30Store::Instance(), dialogs);
    };
    services.askImageFile = [&frame](bool save) { return askImageFile(frame, save); };
    services.showMessage = [&frame](const std::string& text) { WarrningMessage::Tell(&frame, text); };
    services.debugOutput = [](const std::string& line) { platform::writeDebugOutput(line); };
    // The page is both the control placed in the tree and the family view, so the same pointer
    // fills both fields.
    auto* page = new CDialogKeySetting(K30Store::Instance(), frame, std::move(services));
    return {page, page};
}

std::unique_ptr<sessions::FamilyDevice> createKeyboardDevice(MainFrame&) {
    return makeKeyboardDeviceSide(K30Store::Instance());
}

template <Family F>
CreatedPage createMousePage(MainFrame& frame) {
    MouseSettingsPage* page = makeMouseSettingsPage(F, frame, mouseSettings(F), programServices(frame));
    return {page, page};
}

template <Family F>
std::unique_ptr<sessions::FamilyDevice> createMouseDevice(MainFrame& frame) {
    // The device side gets the window's poster, so its work reaches the window thread.
    return makeMouseDeviceSide(F, mouseSettings(F), frame.uiPoster());
}

// The M20-series pages open the key assignment dialog themselves and embed their macro and
// fire pages; mouse events reach them through the main window's job channel.
template <Family F>
CreatedPage createM20Page(MainFrame& frame) {
    M20PageServices services;
    services.shared = programServices(frame);
    services.postToUi = frame.uiPoster();
    services.macroStorage = systemMacroStorage();
    M20SettingsPage* page = makeM20SettingsPage(F, frame, M20Settings::Instance(F), std::move(services));
    return {page, page};
}

template <Family F>
std::unique_ptr<sessions::FamilyDevice> createM20Device(MainFrame& frame) {
    return makeM20DeviceSide(F, M20Settings::Instance(F), frame.uiPoster());
}

}  // namespace

// The array has static storage, so the returned span stays valid for the whole run.
std::span<const EmbeddedPageEntry> embeddedMousePages() {
    return kEmbeddedMousePages;
}

// Calling this again replaces each entry, since RegisterPage assigns into the map by its
// lower-cased tag.
void RegisterPages() {
    RegisterPage("MousePageM20", Family::M20, createM20Page<Family::M20>, createM20Device<Family::M20>);
    RegisterPage("MousePageM20Driver", Family::M20_Driver, createM20Page<Family::M20_Driver>,
                 createM20Device<Family::M20_Driver>);
    RegisterPage("KeyboardPage", Family::K30, createKeyboardPage, createKeyboardDevice);
    RegisterPage("MousePageM41", Family::M41, createMousePage<Family::M41>, createMouseDevice<Family::M41>);
    RegisterPage("MousePageM43", Family::M43, createMousePage<Family::M43>, createMouseDevice<Family::M43>);
    RegisterPage("MousePageM72", Family::M72, createMousePage<Family::M72>, createMouseDevice<Family::M72>);
}
