// MouseSettingsPage: construction, binding of the layout, and the jobs the page asks for.
#include "pages/mouse/MouseSettingsPage.h"

#include <utility>
#include "screens/keyedit/SharedPageFlags.h"

#include "pages/mouse/RefusedJobNotice.h"
#include "ui/LayoutNotice.h"
#include "ui/PaintManager.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"
#include "ui/XmlFile.h"

namespace {

// The controls every layout of the three families must hold, as bases of "<base>_<code>".
// The random-time box, the report-rate options and icons may be missing.
constexpr std::string_view kRequiredBases[] = {
    "Setting_switch",
    "macro_manager",
    "advanced_Settings",
    "led_Settings",
    "fire_macro_Settings",
    "save_data",
    "import_data",
    "web_data",
    "result_DPI_count_setting",
    "result_mode_speed",
    "result_LED_light_all",
    "result_LED_light_half",
    "result_mouse_system_iscontrol",
    "mouse_system_speed",
    "mouse_system_double_speed",
    "mouse_system_screen_speed",
    "result_mouse_system_isscreen",
    "result_default_mouse_system",
    "mouse_led_gif_button",
    "mouse_led_gif",
};

}  // namespace

MouseSettingsPage::MouseSettingsPage(const MousePageTraits& traits, MouseSettings& settings,
                                     ui::WindowImplBase& owner, MousePageServices services)
    : m_traits(traits),
      m_settings(settings),
      m_owner(owner),
      m_pm(owner.GetPaintManager()),
      m_services(std::move(services)),
      m_pointerControls(m_pm, this, traits.code, *settings.services().pointer,
                        *settings.services().pointerSystem),
      m_shared(std::make_unique<MousePageShared>(settings)) {
    initialise();
}

MouseSettingsPage::~MouseSettingsPage() {
    // Device events must not reach a page that is gone.
    m_settings.setUiBridge({}, {});
    m_pm.RemoveNotifier(this);
    // The embedded screens use the shared state: they go first.
    RemoveAll();
    m_shared.reset();
}

std::string MouseSettingsPage::name(std::string_view base) const {
    return std::string(base) + "_" + std::string(m_traits.code);
}

std::string MouseSettingsPage::indexed(std::string_view before, int n, std::string_view after) const {
    return std::string(before) + std::to_string(n) + std::string(after) + "_" + std::string(m_traits.code);
}

ui::CControlUI* MouseSettingsPage::find(std::string_view fullName) const {
    return m_pm.FindSubControlByName(const_cast<MouseSettingsPage*>(this), fullName);
}

void MouseSettingsPage::initialise() {
    SetManager(&m_pm, nullptr);
    m_pm.AddNotifier(this);
    ui::CDialogBuilder builder;
    ui::BuildResult built = builder.Create(m_traits.layout, this, &m_pm);
    if (!built) {
        m_buildError = built.error;
        ui::ShowLayoutNotice(*this, name("layout_error"), "*680", m_buildError);
        return;
    }
    Add(built.root);
    m_root = find("device_Mouse_" + std::string(m_traits.code) + "_page");
    if (!m_root)
        m_root = built.root;

    // Buttons per key profile: the container's user data, else its number of children.
    if (auto* keys = findAs<ui::CContainerUI>(m_traits.keyCountContainer)) {
        const int fromData = parseDecimal(keys->GetUserData());
        m_settings.keyCount = keys->GetUserData().empty() ? keys->GetCount() : fromData;
    }

    ui::CControlUI* single = find(name("profile"));
    m_singleProfile = single && single->IsOwnVisible();
    auto addTab = [this](const std::string& tabName) { m_tabLooks.add(findAs<ui::CButtonUI>(tabName)); };
    if (m_singleProfile) {
        addTab(name("profile"));
    } else {
        for (int k = 1; k <= m_traits.profileTabs; ++k)
            addTab(indexed("profile", k, ""));
    }
    for (std::string_view base :
         {"fire_macro_Settings", "macro_manager", "advanced_Settings", "led_Settings"})
        addTab(name(base));
    auto* colours = findAs<ui::CButtonUI>(indexed("profile", 1, ""));
    if (!colours)
        colours = findAs<ui::CButtonUI>(name("profile"));
    m_tabLooks.takeColoursFrom(colours);
    for (int k = 1; k <= 4; ++k)
        if (auto* icon = findAs<ui::CButtonUI>(indexed("result_report_icon_rate", k, "")))
            m_rateIcons.push_back({icon, icon->GetNormalImage(), icon->GetHotImage()});
    if (m_rateIcons.size() != 4)
        m_rateIcons.clear();

    ui::CControlUI* fireTab = find(name("fire_macro_Settings"));
    m_settings.fireTabShown = fireTab && fireTab->IsOwnVisible() ? 1 : 0;
    if (m_traits.setsSingleStagePresets && fireTab && fireTab->IsOwnVisible())
        singleStagePresets() = fireTab->GetUserData() == "7" ? 1 : 0;
    if (ui::CControlUI* speed = find(name("result_mode_speed")))
        m_settings.speedSliderData = speed->GetUserData();

    ui::CControlUI* firstEdit = find(indexed("result_DPI", 1, "_edit"));
    auto* firstSlider = findAs<ui::CSliderUI>(indexed("result_DPI", 1, "_slider"));
    m_dpiValueTable =
        DpiValueTable(firstEdit ? firstEdit->GetUserData() : std::string_view(),
                      firstSlider ? firstSlider->GetMaxValue() - firstSlider->GetMinValue() + 1 : 0);

    m_settings.setUiBridge(
        [this](std::function<void()> work) {
            {
                std::lock_guard lock(m_taskLock);
                m_tasks.push_back(std::move(work));
            }
            ui::TNotifyUI note;
            note.sType = "MousePageTask_" + std::string(m_traits.code);
            note.dwTimestamp = 1;  // set here: the window's event clock belongs to its own thread
            m_pm.SendNotify(note, true);
        },
        [this](const MouseDeviceEvent& event) { onDeviceEvent(event); });
    checkRequiredControls();
    setRootEnabled(false);
}

void MouseSettingsPage::checkRequiredControls() {
    std::vector<std::string> names;
    for (std::string_view base : kRequiredBases)
        names.push_back(name(base));
    names.emplace_back(m_traits.keyCountContainer);
    names.push_back("device_Mouse_" + std::string(m_traits.code) + "_page");
    for (int n = 1; n <= 7; ++n)
        for (std::string_view part : {"_check", "_slider", "_color", "_edit"})
            names.push_back(indexed("result_DPI", n, part));
    for (int k = 1; k <= 3; ++k)
        for (std::string_view part : {"result_fire_continue", "result_fire_count", "result_fire_time"})
            names.push_back(indexed(part, k, ""));
    for (const LedModeOption& option : m_traits.ledModes)
        names.emplace_back(option.name);
    for (std::string_view reset : m_traits.resetButtons)
        names.emplace_back(reset);
    if (m_singleProfile) {
        for (int k = 1; k <= m_traits.profileOptions; ++k)
            names.push_back(indexed("option_profile", k, ""));
    } else {
        for (int k = 1; k <= m_traits.profileTabs; ++k)
            names.push_back(indexed("profile", k, ""));
    }
    for (int p = 1; p <= m_settings.keyCount; ++p)
        names.push_back("profile_key_" + std::string(m_traits.code) + "_" + std::to_string(p));
    if (m_traits.hasKeySwitchModes)
        for (std::string_view option : kKeySwitchOptionBases)
            names.push_back(name(option));
    for (const std::string& n : names)
        if (!find(n))
            m_missing.push_back(n);
    if (!m_missing.empty() && m_services.debugOutput)
        m_services.debugOutput(std::string(m_traits.layout) + " lacks " + m_missing.front() + "\n");
}

void MouseSettingsPage::setRootEnabled(bool enabled) {
    if (m_root)
        m_root->SetEnabled(enabled);
}

ui::CControlUI* MouseSettingsPage::CreateControl(std::string_view tag) {
    const std::string code(m_traits.code);
    if (ui::EqualsIgnoreCase(tag, "MacroSettingFolderPage_" + code))
        macroPageIsFolder() = 1;
    else if (ui::EqualsIgnoreCase(tag, "MacroSettingFilePage_" + code))
        macroPageIsFolder() = 0;
    ui::CControlUI* embedded =
        m_services.createEmbeddedPage ? m_services.createEmbeddedPage(tag, *m_shared) : nullptr;
    if (auto* editor = dynamic_cast<UartLedEdit_M41*>(embedded))
        m_stripEditor = editor;
    return embedded;
}

// ---- jobs ----

bool MouseSettingsPage::ReadAll() {
    m_shared->writer.drain();  // the fire editor's and key dialog's queued writes go first
    const bool ok = m_settings.ReadAll();
    m_readPending = true;
    return ok;
}

void MouseSettingsPage::RunJob(int job) {
    m_shared->writer.drain();
    if (job == kJobReadReportRateOnly || job == kJobFullReadAfterRestart) {
        // A mouse that hot-plug saw leave during its restart is read whole: the rate alone
        // would leave the page enabled over a store that still counts it as gone.
        const bool rateOnly = job == kJobReadReportRateOnly && m_settings.connected;
        m_followUp = rateOnly ? RestartFollowUp::ReportRateOnly : RestartFollowUp::FullRead;
        m_settings.RunRestartFollowUp(m_followUp);
        m_followUpPending = true;
        m_readPending = m_followUp == RestartFollowUp::FullRead;
        return;
    }
    if (job == kJobWriteStripModeData) {
        m_lastResult = JobResult{};
        m_lastResult.ran = true;
        m_lastResult.ok = m_settings.WriteStripModeData();
        m_resultPending = true;
        return;
    }
    m_lastResult = m_settings.RunJob(job);
    m_resultPending = true;
}

void MouseSettingsPage::requestJob(int job) {
    // The page stays disabled while its job runs; the job's end enables it again.
    setRootEnabled(false);
    m_pm.SendNotify(nullptr, familyInfo(m_traits.family).writeNotification, static_cast<uintptr_t>(job), 0,
                    true);
}

void MouseSettingsPage::onJobsFinished() {
    bool keepDisabled = false;
    if (m_resultPending) {
        m_resultPending = false;
        const JobResult result = std::move(m_lastResult);
        keepDisabled = result.keepDisabled;
        if (result.message == JobMessage::NotConnected && m_services.showMessage) {
            std::string_view text = m_settings.descriptor().notConnectedText;
            m_services.showMessage(text.starts_with('*') ? ui::Text(text) : std::string(text));
        } else if (result.message == JobMessage::WrongImageSize && m_services.showMessage) {
            m_services.showMessage(ui::Text("*520"));
        } else if (std::string_view notice = refusedJobNotice(result.ran, result.ok, m_settings.connected);
                   !notice.empty() && m_services.showMessage) {
            m_services.showMessage(ui::Text(notice));
        }
        for (KeySwitchOption option : result.deselected)
            if (auto* o = findAs<ui::COptionUI>(name(kKeySwitchOptionBases[static_cast<size_t>(option)])))
                o->Selected(false, false);
    }
    if (m_followUpPending) {
        m_followUpPending = false;
        if (m_followUp == RestartFollowUp::ReportRateOnly) {
            refreshReportRateIcons();
            setRootEnabled(true);
            return;
        }
    }
    if (!m_settings.connected || keepDisabled || m_settings.waitingForDevice()) {
        setRootEnabled(false);
        return;
    }
    setRootEnabled(true);
    // After a write the controls already show the store; only a read brings news.
    if (std::exchange(m_readPending, false)) {
        m_shared->deviceRead();
        RefreshPage();
    }
    if (std::exchange(m_languageChangePending, false)) {
        resetTabLooks();
        refreshKeyGrid();
    }
}

void MouseSettingsPage::onDeviceEvent(const MouseDeviceEvent& event) {
    switch (event.kind) {
        case MouseDeviceEvent::Kind::KeyModeChanged:
            refreshKeyGrid();
            break;
        case MouseDeviceEvent::Kind::DpiLevelChanged:
            refreshLevelsAndRate();
            break;
        case MouseDeviceEvent::Kind::DeviceBack:
            requestJob(event.followUp == RestartFollowUp::ReportRateOnly ? kJobReadReportRateOnly
                                                                         : kJobFullReadAfterRestart);
            break;
    }
}

void MouseSettingsPage::runPostedTasks() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_taskLock);
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}
