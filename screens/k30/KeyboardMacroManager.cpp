#include "screens/k30/KeyboardMacroManager.h"

#include "sessions/k30/K30Store.h"

MacroManger::MacroManger(K30Store& store, const KeyboardDialogServices& services)
    : m_store(store), m_services(services), m_noDevice(store) {}

MacroRoom MacroManger::NoDevice::roomFor(const MacroRecord& record) {
    return m_store.macroRoomFor(record);
}

MacroManger::~MacroManger() = default;

void ShowKeyboardMacroManager(ui::WindowImplBase* parent, K30Store& store,
                              const KeyboardDialogServices& services) {
    auto* window = new MacroManger(store, services);
    if (!window->Create(parent, "MacroManagerPage", ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete window;
        return;
    }
    window->ShowModal();  // deletes itself when closed
}

ui::CControlUI* MacroManger::CreateControl(std::string_view tag) {
    if (tag != "KeyboardMacroFilePage")
        return nullptr;
    MacroPageServices services{
        .sync = m_noDevice,
        .hooks = m_services.hooks ? *m_services.hooks : platform::systemInputHooks(),
        .dialogs = m_services.dialogs ? *m_services.dialogs : platform::systemFileDialogs(),
        .clock = m_services.clock ? *m_services.clock : platform::systemClock(),
        .storage = m_services.storage.root.empty() ? systemMacroStorage() : m_services.storage,
        .showMessage =
            [this](const std::string& text) {
                if (m_services.showMessage)
                    m_services.showMessage(this, text);
            },
    };
    // The main window makes the macro folder at start-up; a manager opened without it (or
    // after the folder was removed) must still be able to save.
    createMacroRoot(services.storage);
    // The page lists the macros from the keyboard's list as it joins the window.
    m_page = new MacroFilePage(Family::K30, this, m_store.macroLibrary, services);
    return m_page;
}

void MacroManger::BindControls() {
    Bind<ui::CControlUI>("okbtn");
    Bind<ui::CControlUI>("cancelbtn");
    Bind<ui::CControlUI>("closebtn");
}

void MacroManger::InitWindow() {
    ResizeToSkinSize();
    CenterWindow();
}

void MacroManger::Notify(ui::TNotifyUI& msg) {
    if (msg.sType != "click" || !msg.pSender)
        return;
    const std::string& name = msg.pSender->GetName();
    // Every change is saved as it happens: the three buttons only close.
    if (name == "okbtn" || name == "cancelbtn" || name == "closebtn")
        Close(name == "okbtn" ? 1 : 2);
}
