#include "app/MainFrame.h"

#include <vector>

#include <charconv>
#include <utility>

#include "app/AppMessages.h"
#include "app/JobChannel.h"
#include "app/PageRegistry.h"
#include "app/ReadProgress.h"
#include "device/UsbIdentity.h"
#include "macros/MacroRoot.h"
#include "pages/profiles/ProfilesPage.h"
#include "platform/Paths.h"
#include "settings/WindowPlacement.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DisplayScale.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/StartupStage.h"
#include "ui/XmlFile.h"

namespace {

// Hidden labels of the layout whose text overrides a family's product or vendor id.
struct IdentityOverride {
    const char* name;
    Family family;
    bool vendor;
};
constexpr IdentityOverride kIdentityOverrides[] = {
    {"pid_M41", Family::M41, false}, {"vid_M41", Family::M41, true},  {"pid_M43", Family::M43, false},
    {"vid_M43", Family::M43, true},  {"pid_M72", Family::M72, false}, {"vid_M72", Family::M72, true},
};

}  // namespace

MainFrame::MainFrame(DesktopServices desktop) {
    // The macro folder exists before any page reads or writes macro files. A folder that
    // cannot be created is not reported here: the file operations fail in their own places.
    MacroStorage storage = systemMacroStorage();
    m_macroFolder = storage.root;
    createMacroRoot(storage);
    m_programFolder = platform::programFolderPath();
    m_askHeldChanges = desktop.askHeldChanges;
    m_showMessage = desktop.showMessage;
    m_automation = std::make_unique<ProfileAutomation>(*this, std::move(desktop));
}

MainFrame::~MainFrame() {
    // The main window's end is the program's end.
    if (ui::IWindowSystem* system = ui::GetWindowSystem())
        system->PostQuit(0);
}

bool MainFrame::CreateMainWindow() {
    // Made hidden: InitWindow shows it, unless the program starts in the tray. A visible
    // style would show it after InitWindow, whatever that decided.
    unsigned style = ui::kStyleOverlapped | ui::kStyleCaption | ui::kStyleSysMenu | ui::kStyleThickFrame |
                     ui::kStyleMinimizeBox | ui::kStyleMaximizeBox | ui::kStyleAppWindow |
                     ui::kStyleStaticEdge;
    return Create(nullptr, "Talvoran", style, {0, 0, 1310, 749});
}

ui::CControlUI* MainFrame::CreateControl(std::string_view tag) {
    if (ui::EqualsIgnoreCase(tag, "ProfilesPage")) {
        if (m_profilesPage)
            return nullptr;
        m_profilesPage = new ProfilesPage(*this, m_automation->screenServices());
        return m_profilesPage;
    }
    const PageRegistration* registration = FindPage(tag);
    if (!registration)
        return nullptr;
    // Only the family's own tag makes its page, and only once. The tag makes the family's
    // device side and the page's place; the page itself is built into it when it is first
    // shown (MainFramePages.cpp).
    const Family family = registration->family;
    const size_t slot = familyIndex(family);
    if (!ui::EqualsIgnoreCase(tag, familyInfo(family).pageTag) || m_pageControls[slot])
        return nullptr;
    if (registration->device)
        m_devices[slot] = registration->device(*this);
    m_pageControls[slot] = new ui::CContainerUI;
    m_pageFactories[slot] = registration->page;
    return m_pageControls[slot];
}

void MainFrame::BindControls() {
    m_closeButton = Bind<ui::CButtonUI>("closebtn");
    m_minimizeButton = Bind<ui::CButtonUI>("minbtn");
    m_deviceCombo = Bind<ui::CComboUI>("device_combo");
    m_profilesButton = BindOptional<ui::CButtonUI>("profiles_btn");
    m_tabs = Bind<ui::CTabLayoutUI>("tab_switch");
    m_languageOptions = Bind<ui::CContainerUI>("language_option");
    m_languageCombo = Bind<ui::CComboUI>("language_combo");
    // One option per child of the options bar; the layout may leave any of them out.
    const int options = m_languageOptions ? m_languageOptions->GetCount() : 0;
    for (int i = 1; i <= options; ++i)
        m_languageOptionList.push_back(BindOptional<ui::COptionUI>("language_" + std::to_string(i)));
    static_assert(std::size(kIdentityOverrides) == std::tuple_size_v<decltype(m_identityLabels)>);
    for (size_t i = 0; i < std::size(kIdentityOverrides); ++i)
        m_identityLabels[i] = BindOptional<ui::CControlUI>(kIdentityOverrides[i].name);
}

void MainFrame::InitWindow() {
    ui::RecordStartupStage("layout");
    ui::IWindowSystem* system = ui::GetWindowSystem();
    if (system) {
        const int scale = ui::ScaleForDisplay(system->DisplayDpi(), system->FullScreenClientWidth());
        if (scale != ui::CPaintManagerUI::GetScale()) {
            ui::CPaintManagerUI::SetScale(scale);
            m_pm.NeedUpdate();
        }
    }
    for (ui::COptionUI* option : m_languageOptionList)
        if (option)
            m_languageFonts[option->GetFont()] = m_pm.Fonts().Get(option->GetFont());
    // The page shown at start is built now, before the language reaches the pages; the
    // others when they are first shown. The family selector starts on the family shown
    // last, else on the first family that has a page.
    const std::optional<Family> last = m_automation->preferences().lastFamily;
    std::optional<size_t> shown;
    if (last && m_pageControls[familyIndex(*last)])
        shown = familyIndex(*last);
    for (size_t family = 0; !shown && family < m_pageControls.size(); ++family)
        if (m_pageControls[family])
            shown = family;
    if (shown)
        BuildPage(*shown);
    ui::RecordStartupStage("page");
    ApplyStartLanguage();
    ui::RecordStartupStage("language");
    // A page that failed to build has no place any more: the next family is shown.
    for (size_t family = shown.value_or(0); family < m_pageControls.size(); ++family) {
        if (ShowFamilyPage(family)) {
            m_deviceCombo->SelectItem(static_cast<int>(family), false, false);
            break;
        }
    }
    ResizeToSkinSize();
    CenterWindow();
    RestorePlace();
    m_automation->start();
    ui::RecordStartupStage("automation");
    ApplyLock(m_startRequest.lock);
    // Started at login minimised: the window waits in the tray (or on the taskbar).
    const bool minimised = m_startRequest.minimised || m_automation->preferences().startMinimised;
    const std::optional<WindowPlace>& saved = m_automation->preferences().window;
    if (minimised && m_automation->hasTrayIcon()) {
        ShowWindow(false, false);
    } else if (minimised) {
        ShowWindow(true, false);
        SendMessage(ui::kMsgSysCommand, ui::kSysCommandMinimize, 0);
    } else {
        ShowWindow(true, true);
        // Only a shown window can be maximised.
        if (saved && saved->maximised)
            RestorePlace();
    }
    ui::RecordStartupStage("shown");
    ReadIdentityOverrides();
    if (GetHost())
        m_deviceNotification = platform::registerHidNotifications(GetHost()->NativeHandle());
}

void MainFrame::ReadIdentityOverrides() {
    for (size_t i = 0; i < std::size(kIdentityOverrides); ++i) {
        const IdentityOverride& o = kIdentityOverrides[i];
        ui::CControlUI* label = m_identityLabels[i];
        if (!label)
            continue;
        // Leading digits of a signed decimal number; no digits reads as 0.
        std::string text = label->GetText();
        const char* begin = text.c_str();
        while (*begin == ' ')
            ++begin;
        long value = 0;
        std::from_chars(begin, text.c_str() + text.size(), value);
        UsbIdentity& id = usbIdentity(o.family);
        (o.vendor ? id.vendorId : id.productId) = static_cast<uint16_t>(value);
    }
}

void MainFrame::Notify(ui::TNotifyUI& msg) {
    const std::string name = msg.pSender ? ui::ToLower(msg.pSender->GetName()) : std::string();
    const std::string type = ui::ToLower(msg.sType);
    if (type == "windowinit") {
        // Every family's device side is read once the window has painted.
        if (GetHost())
            GetHost()->PostWhenIdle(kMsgStartUpRead);
    } else if (type == "click") {
        if (msg.pSender == m_closeButton) {
            RequestClose(1);
        } else if (msg.pSender == m_profilesButton && m_profilesButton) {
            ShowProfilesScreen(m_tabs->GetCurSel() != m_tabs->GetItemIndex(m_profilesPage));
        } else if (msg.pSender == m_minimizeButton) {
            SendMessage(ui::kMsgSysCommand, ui::kSysCommandMinimize, 0);
        } else if (name.rfind("language_", 0) == 0 && name != "language_option" && name != "language_combo") {
            int index = 0;
            auto [ptr, ec] = std::from_chars(name.data() + 9, name.data() + name.size(), index);
            if (ec == std::errc() && ptr == name.data() + name.size() && index >= 1 &&
                index <= LanguageOptionCount())
                SwitchLanguageByOption(msg.pSender);
        }
    } else if (type == "itemselect") {
        if (msg.pSender == m_languageCombo) {
            SwitchLanguageByCombo();
        } else if (msg.pSender == m_deviceCombo) {
            // The combo lists the six families in family order; a family without a page in
            // this build shows nothing new.
            const int family = m_deviceCombo->GetCurSel();
            if (family >= 0 && static_cast<size_t>(family) < kFamilyCount &&
                ShowFamilyPage(static_cast<size_t>(family))) {
                m_automation->preferences().lastFamily = kAllFamilies[static_cast<size_t>(family)];
                m_automation->save();
            }
        }
    } else {
        // The job number comes as the first parameter, or (the macro folder page's random-time
        // request) as the second with the first 0.
        StartWriteRequest(type,
                          static_cast<int>(msg.wParam ? msg.wParam : static_cast<uintptr_t>(msg.lParam)));
    }
}

void MainFrame::OnFinalMessage() {
    // Torn down without asking (or the close came while a job ran): the job threads end
    // before the pages they use are deleted with this window.
    ShutDownJobs();
    if (m_progress) {
        ReadProgress* progress = std::exchange(m_progress, nullptr);
        progress->ForgetOwner();
        progress->Close(1);
    }
    // A device thread abandoned inside a call may still come back to the pages: they (and this
    // window with them) are left to the end of the process rather than freed under it.
    // The message loop still ends here, as the destructor would have ended it.
    if (m_abandonedThreads > 0) {
        static auto* kept = new std::vector<MainFrame*>;
        kept->push_back(this);
        if (ui::IWindowSystem* system = ui::GetWindowSystem())
            system->PostQuit(0);
        return;
    }
    delete this;
}
