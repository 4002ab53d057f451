// MouseSettingsPage: construction, binding of the layout, and the jobs the page asks for.
#include "pages/mouse/MouseSettingsPage.h"

#include <algorithm>
#include <utility>
#include "screens/keyedit/SharedPageFlags.h"

#include "pages/mouse/RefusedJobNotice.h"
#include "ui/ControlBinder.h"
#include "ui/LayoutNotice.h"
#include "ui/PaintManager.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"
#include "ui/XmlFile.h"

// Members are built in declaration order before the body runs. m_pointerControls dereferences the
// settings' pointer and pointerSystem services, so both must be set. m_shared exists before
// initialise builds the layout whose embedded pages receive it.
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

// The bridge's task callback also captures this, so clearing it stops work being queued for a
// destroyed page, not only device events.
MouseSettingsPage::~MouseSettingsPage() {
    // Device events must not reach a page that is gone.
    m_settings.setUiBridge({}, {});
    m_pm.RemoveNotifier(this);
    // The embedded screens use the shared state: they go first.
    RemoveAll();
    m_shared.reset();
}

// Appends the family code: name("save_data") on an M72 page gives "save_data_M72".
std::string MouseSettingsPage::name(std::string_view base) const {
    return std::string(base) + "_" + std::string(m_traits.code);
}

// The number goes between the two parts and the code comes last: indexed("profile", 2, "") on an
// M41 page gives "profile2_M41".
std::string MouseSettingsPage::indexed(std::string_view before, int n, std::string_view after) const {
    return std::string(before) + std::to_string(n) + std::string(after) + "_" + std::string(m_traits.code);
}

// Builds the layout into this container and binds it. If either step fails, the layout notice is
// shown and every later step is skipped, including setting the device bridge, so such a page gets
// no device events.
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
    if (!bindControls()) {
        ui::ShowLayoutNotice(*this, name("layout_error"), "*680", m_buildError);
        return;
    }

    // The single profile tab counts only when the layout shows it; otherwise the two or three
    // numbered tabs from the traits are styled.
    m_singleProfile = m_c.singleProfileTab && m_c.singleProfileTab->IsOwnVisible();
    if (m_singleProfile) {
        m_tabLooks.add(m_c.singleProfileTab);
    } else {
        for (int k = 0; k < m_traits.profileTabs; ++k)
            m_tabLooks.add(m_c.profileTabs[static_cast<size_t>(k)]);
    }
    m_tabLooks.add(m_c.fireTab);
    for (ui::CButtonUI* tab : m_c.sectionTabs)
        m_tabLooks.add(tab);
    // Tab colours come from the first numbered tab, or from the single tab when no numbered tab
    // was bound.
    m_tabLooks.takeColoursFrom(m_c.profileTabs[0] ? m_c.profileTabs[0] : m_c.singleProfileTab);
    // Report-rate icons are remembered with their normal and hot images only when all four exist;
    // if any is missing, m_rateIcons stays empty.
    if (std::ranges::all_of(m_c.rateIcons, [](ui::CButtonUI* icon) { return icon != nullptr; }))
        for (ui::CButtonUI* icon : m_c.rateIcons)
            m_rateIcons.push_back({icon, icon->GetNormalImage(), icon->GetHotImage()});

    // A visible fire tab whose user data is "7" marks single-stage presets on families that read
    // it; any other text clears the flag.
    m_settings.fireTabShown = m_c.fireTab->IsOwnVisible() ? 1 : 0;
    if (m_traits.setsSingleStagePresets && m_c.fireTab->IsOwnVisible())
        singleStagePresets() = m_c.fireTab->GetUserData() == "7" ? 1 : 0;
    m_settings.speedSliderData = m_c.ledSpeed->GetUserData();
    // The DPI table gets the first level's edit user data and the slider's step count: a slider
    // from 1 to 16 gives 16 steps.
    m_dpiValueTable =
        DpiValueTable(m_c.levels[0].edit->GetUserData(),
                      m_c.levels[0].slider->GetMaxValue() - m_c.levels[0].slider->GetMinValue() + 1);

    // The task callback may be called off the window thread. It queues the work under m_taskLock,
    // which runPostedTasks empties, and sends a page-specific notification such as
    // "MousePageTask_M72".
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
    // The page starts disabled; onJobsFinished enables it once the mouse is connected and not
    // awaited.
    setRootEnabled(false);
}

// Required controls use Bind and are checked together through Ok at the end, so binding goes on
// past a missing one; BindOptional controls may be null afterwards.
bool MouseSettingsPage::bindControls() {
    using ui::CButtonUI;
    using ui::COptionUI;
    ui::ControlBinder b(this);
    m_c.root = b.Bind<ui::CControlUI>("device_Mouse_" + std::string(m_traits.code) + "_page");
    m_c.sections = b.Bind<ui::CTabLayoutUI>(name("Setting_switch"));
    // Buttons per key profile: the container's user data, else its number of children.
    if (auto* keys = b.Bind<ui::CContainerUI>(m_traits.keyCountContainer))
        m_settings.keyCount =
            keys->GetUserData().empty() ? keys->GetCount() : parseDecimal(keys->GetUserData());
    // With keyCount 8 on M72 this binds "profile_key_M72_1" to "profile_key_M72_8", each with an
    // optional icon; without the container, keyCount keeps its earlier value.
    for (int p = 1; p <= m_settings.keyCount; ++p) {
        const std::string suffix = std::string(m_traits.code) + "_" + std::to_string(p);
        m_c.keys.push_back(b.Bind<CButtonUI>("profile_key_" + suffix));
        m_c.keyIcons.push_back(b.BindOptional<CButtonUI>("profile_key_icon_" + suffix));
    }

    // The numbered profile tabs, or the single tab with its options.
    m_c.singleProfileTab = b.BindOptional<CButtonUI>(name("profile"));
    // This is the same visibility test as in initialise, so only one of profileOptions and
    // profileTabs is bound here.
    if (m_c.singleProfileTab && m_c.singleProfileTab->IsOwnVisible()) {
        for (int k = 1; k <= m_traits.profileOptions; ++k)
            m_c.profileOptions[static_cast<size_t>(k - 1)] =
                b.Bind<COptionUI>(indexed("option_profile", k, ""));
    } else {
        for (int k = 1; k <= m_traits.profileTabs; ++k)
            m_c.profileTabs[static_cast<size_t>(k - 1)] = b.Bind<CButtonUI>(indexed("profile", k, ""));
    }
    m_c.fireTab = b.Bind<CButtonUI>(name("fire_macro_Settings"));
    m_c.sectionTabs = {b.Bind<CButtonUI>(name("macro_manager")), b.Bind<CButtonUI>(name("advanced_Settings")),
                       b.Bind<CButtonUI>(name("led_Settings"))};
    // These buttons are only checked for presence; their pointers are not kept.
    for (std::string_view base :
         {"save_data", "import_data", "result_default_mouse_system", "mouse_led_gif_button"})
        b.Bind<CButtonUI>(name(base));
    if (CButtonUI* website = b.Bind<CButtonUI>(name("web_data")))
        website->SetVisible(!m_services.websiteAddress.empty());
    for (std::string_view reset : m_traits.resetButtons)
        b.Bind<CButtonUI>(reset);
    // Up to four report rates, each optional, with names such as "result_report_rate1_M72".
    for (int k = 1; k <= 4; ++k) {
        m_c.reportRates[static_cast<size_t>(k - 1)] =
            b.BindOptional<COptionUI>(indexed("result_report_rate", k, ""));
        m_c.rateIcons[static_cast<size_t>(k - 1)] =
            b.BindOptional<CButtonUI>(indexed("result_report_icon_rate", k, ""));
    }

    m_c.levelCount = b.Bind<ui::CComboUI>(name("result_DPI_count_setting"));
    m_c.levels = bindDpiLevels(b, m_traits.code);
    for (int k = 1; k <= 3; ++k) {
        FireSlotControls& slot = m_c.fire[static_cast<size_t>(k - 1)];
        slot.continuous = b.Bind<ui::CCheckBoxUI>(indexed("result_fire_continue", k, ""));
        slot.count = b.Bind<ui::CEditUI>(indexed("result_fire_count", k, ""));
        slot.time = b.Bind<ui::CEditUI>(indexed("result_fire_time", k, ""));
    }

    m_c.brightnessFull = b.Bind<COptionUI>(name("result_LED_light_all"));
    m_c.brightnessHalf = b.Bind<COptionUI>(name("result_LED_light_half"));
    m_c.ledSpeed = b.Bind<ui::CSliderUI>(name("result_mode_speed"));
    for (const LedModeOption& mode : m_traits.ledModes)
        m_c.ledModes.push_back(b.Bind<COptionUI>(mode.name));
    m_c.ledGif = b.Bind<ui::CGifAnimUI>(name("mouse_led_gif"));
    m_c.lightReadout = b.BindOptional<ui::CControlUI>("led_light_display");
    m_c.speedReadout =
        b.BindOptional<ui::CControlUI>("led_Speed_dispaly");  // the name layouts have always used

    // The pointer settings; PointerControls works on them by name.
    b.Bind<COptionUI>(name("result_mouse_system_iscontrol"));
    b.Bind<COptionUI>(name("result_mouse_system_isscreen"));
    for (std::string_view base :
         {"mouse_system_speed", "mouse_system_double_speed", "mouse_system_screen_speed"})
        b.Bind<ui::CSliderUI>(name(base));

    // Only M72 binds the eight key-switch options; for the others the entries stay unbound, and
    // the deselect loop in onJobsFinished skips null ones.
    if (m_traits.hasKeySwitchModes)
        for (size_t i = 0; i < kKeySwitchOptionBases.size(); ++i)
            m_c.keySwitch[i] = b.Bind<COptionUI>(name(kKeySwitchOptionBases[i]));
    if (m_traits.hasRandomTime) {
        m_c.randomTimeEdit = b.BindOptional<ui::CEditUI>(name("random_time_edit"));
        m_c.randomTimeCheck = b.BindOptional<ui::CCheckBoxUI>(name("random_time_check"));
    }
    // The error is the layout path followed by the binder's description, and it also goes to the
    // debugger when that service exists.
    if (!b.Ok()) {
        m_buildError = std::string(m_traits.layout) + ": " + b.Describe();
        if (m_services.debugOutput)
            m_services.debugOutput(m_buildError + "\n");
        return false;
    }
    return true;
}

void MouseSettingsPage::setRootEnabled(bool enabled) {
    if (m_c.root)
        m_c.root->SetEnabled(enabled);
}

// The tag, compared without case, sets whether the macro page is the folder or file kind before
// the embedded page is made. The flag is set even when no page service exists, and a returned M41
// strip editor is remembered.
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

void MouseSettingsPage::showStore() {
    // Shows the store without a device job by marking a read as pending and taking the end-of-job
    // path, which refreshes only if the mouse is connected and not awaited.
    m_readPending = true;
    onJobsFinished();
}

void MouseSettingsPage::RunJob(int job) {
    if (job == kJobReadReportRateOnly || job == kJobFullReadAfterRestart) {
        // Queued writes reach the mouse before the follow-up read.
        m_shared->writer.drain();
        // A mouse that hot-plug saw leave during its restart is read whole: the rate alone
        // would leave the page enabled over a store that still counts it as gone.
        const bool rateOnly = job == kJobReadReportRateOnly && m_settings.connected;
        m_followUp = rateOnly ? RestartFollowUp::ReportRateOnly : RestartFollowUp::FullRead;
        m_settings.RunRestartFollowUp(m_followUp);
        m_followUpPending = true;
        m_readPending = m_followUp == RestartFollowUp::FullRead;
        return;
    }
    // The strip job sends the mode data the store holds now.
    if (job == kJobWriteStripModeData) {
        runRequest(mouse_request::StripModes{m_settings.lightStrip.modeData});
        return;
    }
    runRequest(mouseRequestForJob(m_settings, job));
}

// Takes the oldest queued request for this job, so two request calls for the same job are handed
// out in the order they were made. The returned action captures this page and must run while it
// lives.
sessions::PageRequest MouseSettingsPage::TakeRequest(int job) {
    for (auto it = m_outbox.begin(); it != m_outbox.end(); ++it) {
        if (it->first != job)
            continue;
        MouseRequest request = std::move(it->second);
        m_outbox.erase(it);
        std::string key = mouseRequestKey(request);
        return {std::move(key), [this, request = std::move(request)] { runRequest(request); }};
    }
    // Sent without a request (the strip editor, the follow-up read, a test): the job number
    // stands for what the store holds now.
    if (job == kJobReadReportRateOnly || job == kJobFullReadAfterRestart)
        return {{}, [this, job] { RunJob(job); }};
    // With nothing queued, the strip job and the other jobs are built from the store as it is now,
    // as RunJob does.
    MouseRequest request = job == kJobWriteStripModeData
                               ? MouseRequest{mouse_request::StripModes{m_settings.lightStrip.modeData}}
                               : mouseRequestForJob(m_settings, job);
    std::string key = mouseRequestKey(request);
    return {std::move(key), [this, request = std::move(request)] { runRequest(request); }};
}

// The lighting flag stays set across several requests until onJobsFinished takes it, while
// m_lastResult keeps only the last result.
void MouseSettingsPage::runRequest(const MouseRequest& request) {
    m_shared->writer.drain();  // the fire editor's and key dialog's queued writes go first
    m_lastResult = runMouseRequest(m_settings, request);
    m_lightingWritten = m_lightingWritten || std::holds_alternative<mouse_request::Lighting>(request);
    m_resultPending = true;
}

// The request waits in the outbox until TakeRequest is called with the same job number; only the
// number travels in the notification.
void MouseSettingsPage::request(int job, MouseRequest request) {
    m_outbox.emplace_back(job, std::move(request));
    requestJob(job);
}

void MouseSettingsPage::requestJob(int job) {
    // The page stays disabled while its job runs; the job's end enables it again.
    setRootEnabled(false);
    // The family's write notification carries the job number as its first parameter.
    m_pm.SendNotify(nullptr, familyInfo(m_traits.family).writeNotification, static_cast<uintptr_t>(job), 0,
                    true);
}

// Shows at most one message for the last result and unchecks the key-switch options it deselected.
// It then decides whether the page is enabled and what it refreshes.
void MouseSettingsPage::onJobsFinished() {
    bool keepDisabled = false;
    bool refreshAfterRefusal = false;
    const bool lightingWritten = std::exchange(m_lightingWritten, false);
    if (m_resultPending) {
        m_resultPending = false;
        const JobResult result = std::move(m_lastResult);
        keepDisabled = result.keepDisabled;
        if (result.message == JobMessage::NotConnected && m_services.showMessage) {
            // M72's "Connect Error" is shown as written; a text starting with '*' goes through
            // ui::Text first.
            std::string_view text = m_settings.descriptor().notConnectedText;
            m_services.showMessage(text.starts_with('*') ? ui::Text(text) : std::string(text));
        } else if (result.message == JobMessage::WrongImageSize && m_services.showMessage) {
            m_services.showMessage(ui::Text("*520"));
        } else if (std::string_view notice = refusedJobNotice(result.ran, result.ok, m_settings.connected);
                   !notice.empty()) {
            if (m_services.showMessage)
                m_services.showMessage(ui::Text(notice));
            // The job read back what the mouse kept: the page shows that, not the refused choice.
            refreshAfterRefusal = true;
        }
        for (KeySwitchOption option : result.deselected)
            if (ui::COptionUI* o = m_c.keySwitch[static_cast<size_t>(option)])
                o->Selected(false, false);
    }
    // A rate-only follow-up refreshes just the rate icons and enables the page without checking
    // the connection, skipping the refreshes and the pending language change below.
    if (m_followUpPending) {
        m_followUpPending = false;
        if (m_followUp == RestartFollowUp::ReportRateOnly) {
            refreshReportRateIcons();
            setRootEnabled(true);
            return;
        }
    }
    // While disconnected, asked by the result, or waiting for the device, the page stays disabled
    // and m_readPending stays set for a later call.
    if (!m_settings.connected || keepDisabled || m_settings.waitingForDevice()) {
        setRootEnabled(false);
        return;
    }
    setRootEnabled(true);
    // After a write the controls already show the store; only a read, a refused write (read
    // back) or a lighting request (the page does not write its lighting into the store) bring
    // news.
    if (std::exchange(m_readPending, false)) {
        m_shared->deviceRead();
        RefreshPage();
    } else if (refreshAfterRefusal) {
        // The parts a refused request reads back; the user stays on the section they were on.
        refreshKeyGrid();
        refreshLighting();
    } else if (lightingWritten) {
        refreshLighting();
    }
    // A language change is applied only on a call that reaches this point; after an early return
    // it waits for the next end of job.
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
            // DeviceBack only asks for a follow-up job; RunJob later checks the connection again
            // to choose between a rate-only read and a full read.
            requestJob(event.followUp == RestartFollowUp::ReportRateOnly ? kJobReadReportRateOnly
                                                                         : kJobFullReadAfterRestart);
            break;
    }
}

// Each task is taken under the lock but run outside it, so a task can queue more work through the
// bridge without deadlock; tasks queued meanwhile run in the same call.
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
