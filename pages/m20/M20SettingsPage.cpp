// M20SettingsPage: construction, binding of the layout, the embedded pages and the jobs.
#include "pages/m20/M20SettingsPage.h"

#include <utility>

#include "macros/MacroFamily.h"
#include "macros/MacroFile.h"
#include "macros/MacroGroups.h"
#include "pages/mouse/RefusedJobNotice.h"
#include "screens/keyedit/FireKeyEdit.h"
#include "screens/keyedit/SharedPageFlags.h"
#include "screens/macros/MacroFilePage.h"
#include "screens/macros/MacroFolderPage.h"
#include "sessions/mouse/MouseSettings.h"
#include "ui/ControlBinder.h"
#include "ui/Label.h"
#include "ui/LayoutNotice.h"
#include "ui/PaintManager.h"
#include "ui/SaveFailureText.h"
#include "ui/TextTable.h"
#include "ui/XmlFile.h"

namespace {

// A timer of the page: the mouse reported a new level; read it back after a short wait.
constexpr unsigned kLevelRefreshTimer = 1;

}  // namespace

// The pointer controls are bound to the store's pointer services before the body runs, and m_pm
// keeps a reference to the owner's paint manager for the page's whole life.
M20SettingsPage::M20SettingsPage(const M20PageTraits& traits, M20Settings& settings,
                                 ui::WindowImplBase& owner, M20PageServices services)
    : m_traits(traits),
      m_settings(settings),
      m_owner(owner),
      m_pm(owner.GetPaintManager()),
      m_services(std::move(services)),
      m_pointerControls(m_pm, this, traits.code, *settings.services().pointer,
                        *settings.services().pointerSystem) {
    // initialise() can stop early on a failed build or bind; the page then shows the layout notice
    // and buildError() is non-empty.
    initialise();
}

// Detaches from the store's bridge, the level timer and the notifier list, so no queued mouse
// event, timer tick or notification reaches the destroyed page.
M20SettingsPage::~M20SettingsPage() {
    // Mouse events must not reach a page that is gone.
    m_settings.setUiBridge({}, {});
    m_pm.KillTimer(this, kLevelRefreshTimer);
    m_pm.RemoveNotifier(this);
}

// Control names end in the family code: name("save_data") on M20 gives "save_data_M20".
std::string M20SettingsPage::name(std::string_view base) const {
    return std::string(base) + "_" + std::string(m_traits.code);
}

// Puts a number between two parts before the code: indexed("profile", 2, "") on M20_Driver gives
// "profile2_M20_Driver".
std::string M20SettingsPage::indexed(std::string_view before, int n, std::string_view after) const {
    return std::string(before) + std::to_string(n) + std::string(after) + "_" + std::string(m_traits.code);
}

// Fills m_macroGroups from the family's group folder and m_macroFiles from its all-macros file,
// both under the page's macro storage.
void M20SettingsPage::loadMacros() {
    const MacroFamilyTraits& macros = macroFamilyTraits(m_traits.family);
    LoadMacroGroups(m_traits.family, macros.groupFolder, m_macroGroups, m_services.macroStorage);
    LoadMacroFile(m_traits.family, std::filesystem::path(macros.allMacrosFile), m_macroFiles,
                  m_services.macroStorage);
}

void M20SettingsPage::initialise() {
    // Macros load before the layout is built, so the lists are filled when createEmbedded hands
    // them to the macro pages.
    loadMacros();
    SetManager(&m_pm, nullptr);
    m_pm.AddNotifier(this);
    ui::CDialogBuilder builder;
    // Passing this as the callback sends the layout's custom tags to CreateControl, which builds
    // the macro and fire pages.
    ui::BuildResult built = builder.Create(m_traits.layout, this, &m_pm);
    // On a failed build the error is kept and shown, and the rest of the setup is skipped,
    // including the UI bridge.
    if (!built) {
        m_buildError = built.error;
        showBuildError();
        return;
    }
    Add(built.root);
    if (!BindControls()) {
        showBuildError();
        return;
    }

    // Buttons per key profile: the container's user data, else its number of children.
    ui::CContainerUI* keys = m_c.keyContainer;
    // Same rule as the device side: user data "6" gives 6 keys, and empty user data counts the
    // container's children; this overwrites the store's keyCount.
    m_settings.keyCount = keys->GetUserData().empty() ? keys->GetCount() : parseDecimal(keys->GetUserData());
    ui::ControlBinder keyBinder(this);
    // Keys are numbered from 1: with code M20 and keyCount 2 this binds profile_key_M20_1 and
    // profile_key_M20_2, while the icon buttons may be absent.
    for (int p = 1; p <= m_settings.keyCount; ++p) {
        const std::string suffix = std::string(m_traits.code) + "_" + std::to_string(p);
        m_c.keys.push_back(keyBinder.Bind<ui::CButtonUI>("profile_key_" + suffix));
        m_c.keyIcons.push_back(keyBinder.BindOptional<ui::CButtonUI>("profile_key_icon_" + suffix));
    }
    // A missing key button fails the whole page, reported as the layout path followed by the
    // binder's description.
    if (!keyBinder.Ok()) {
        m_buildError = std::string(m_traits.layout) + ": " + keyBinder.Describe();
        showBuildError();
        return;
    }

    // Visibility decides the layout form: a visible single tab means one tab with two options, and
    // the gun switch counts as shown only when its own visibility is set.
    m_singleProfile = m_c.singleProfileTab && m_c.singleProfileTab->IsOwnVisible();
    m_gunSwitchShown = m_c.pressTypes[2] && m_c.pressTypes[2]->IsOwnVisible();
    if (m_singleProfile) {
        m_tabLooks.add(m_c.singleProfileTab);
    } else {
        m_tabLooks.add(m_c.profileTabs[0]);
        m_tabLooks.add(m_c.profileTabs[1]);
    }
    m_tabLooks.add(m_c.fireTab);
    for (ui::CButtonUI* tab : m_c.sectionTabs)
        m_tabLooks.add(tab);
    // Tab colours come from the first paired profile tab, or from the single tab when the layout
    // has no pair.
    m_tabLooks.takeColoursFrom(m_c.profileTabs[0] ? m_c.profileTabs[0] : m_c.singleProfileTab);
    // The DPI value table takes level 1's edit user data and the slider's value count: a slider
    // from 0 to 99 gives 100 entries.
    m_dpiValueTable =
        DpiValueTable(m_c.levels[0].edit->GetUserData(),
                      m_c.levels[0].slider->GetMaxValue() - m_c.levels[0].slider->GetMinValue() + 1);

    // Device events reach onDeviceEvent only when a poster to the UI thread was supplied;
    // otherwise the bridge is left as it was.
    if (m_services.postToUi)
        m_settings.setUiBridge(m_services.postToUi, [this](M20DeviceEvent event) { onDeviceEvent(event); });
    // The page stays disabled until a job or a read finishes in onJobsFinished.
    setRootEnabled(false);
}

// b.Ok() is checked once at the end, after every Bind has run; required controls use Bind and the
// rest use BindOptional.
bool M20SettingsPage::BindControls() {
    ui::ControlBinder b(this);
    using ui::CButtonUI;
    using ui::COptionUI;
    m_c.root = b.Bind<ui::CControlUI>("device_Mouse_" + std::string(m_traits.code) + "_page");
    m_c.sections = b.Bind<ui::CTabLayoutUI>(name("Setting_switch"));
    m_c.keyContainer = b.Bind<ui::CContainerUI>(name("profile_page"));
    // The two-tab layout or the single-tab layout with two options.
    m_c.profileTabs[0] = b.BindOptional<CButtonUI>(indexed("profile", 1, ""));
    m_c.profileTabs[1] = b.BindOptional<CButtonUI>(indexed("profile", 2, ""));
    m_c.singleProfileTab = b.BindOptional<CButtonUI>(name("profile"));
    m_c.profileOptions[0] = b.BindOptional<COptionUI>(indexed("option_profile", 1, ""));
    m_c.profileOptions[1] = b.BindOptional<COptionUI>(indexed("option_profile", 2, ""));
    m_c.sectionTabs = {b.Bind<CButtonUI>(name("macro_manager")), b.Bind<CButtonUI>(name("advanced_Settings")),
                       b.Bind<CButtonUI>(name("led_Settings"))};
    // These buttons are bound only to check that the layout has them; their pointers are not kept.
    for (std::string_view base : {"write_data", "save_data", "import_data", "result_default_mouse_system"})
        b.Bind<CButtonUI>(name(base));
    // The website button is shown only when a website address was supplied.
    if (CButtonUI* website = b.Bind<CButtonUI>(name("web_data")))
        website->SetVisible(!m_services.shared.websiteAddress.empty());
    for (int k = 1; k <= 3; ++k)
        b.Bind<CButtonUI>(name("reset_data") + "_" + std::to_string(k));
    // Controls behind a trait are bound only for families that have it, so their pointers stay
    // null elsewhere.
    if (m_traits.hasFireTab)
        m_c.fireTab = b.Bind<CButtonUI>(name("fire_macro_Settings"));
    m_c.ledGif = b.Bind<ui::CGifAnimUI>(name("mouse_led_gif"));
    m_c.lightReadout = b.BindOptional<ui::CControlUI>(name("led_light_display"));
    m_c.speedReadout =
        b.BindOptional<ui::CControlUI>(name("led_Speed_dispaly"));  // the name layouts have always used
    m_c.levelCount = b.Bind<ui::CComboUI>(name("result_DPI_count_setting"));
    m_c.levels = bindDpiLevels(b, m_traits.code);
    m_c.fireCount = b.Bind<ui::CEditUI>(name("result_fire_count"));
    m_c.fireTime = b.Bind<ui::CEditUI>(name("result_fire_time"));
    m_c.fireContinuous = b.Bind<COptionUI>(name("result_fire_continue"));
    b.Bind<COptionUI>(name("result_mouse_system_iscontrol"));
    b.Bind<COptionUI>(name("result_mouse_system_isscreen"));
    for (std::string_view base :
         {"mouse_system_speed", "mouse_system_double_speed", "mouse_system_screen_speed"})
        b.Bind<ui::CSliderUI>(name(base));
    m_c.ledOn = b.Bind<COptionUI>(name("result_LED_status_on"));
    m_c.ledOff = b.Bind<COptionUI>(name("result_LED_status_off"));
    for (size_t k = 0; k < kM20LedModeBases.size(); ++k)
        m_c.ledModes[k] = b.Bind<COptionUI>(name(kM20LedModeBases[k]));
    if (m_traits.hasBrightness) {
        m_c.brightnessFull = b.Bind<COptionUI>(name("result_LED_light_all"));
        m_c.brightnessHalf = b.Bind<COptionUI>(name("result_LED_light_half"));
    }
    if (m_traits.hasLedSpeed)
        m_c.ledSpeed = b.Bind<ui::CSliderUI>(name("result_mode_speed"));
    if (m_traits.hasSpecialKeys)
        for (size_t k = 0; k < kM20SpecialKeyBases.size(); ++k)
            m_c.specialKeys[k] = b.Bind<COptionUI>(name(kM20SpecialKeyBases[k]));
    for (size_t k = 0; k < kM20PressTypeBases.size(); ++k)
        m_c.pressTypes[k] = b.Bind<COptionUI>(name(kM20PressTypeBases[k]));
    // The paired and single tabs are all optional above; when neither form is complete, this
    // required Bind of profile1 lets an absent profile1 fail the layout.
    if (!m_c.singleProfileTab && (!m_c.profileTabs[0] || !m_c.profileTabs[1]))
        b.Bind<CButtonUI>(indexed("profile", 1, ""));  // reports the missing profile tabs
    // The error is also written to the debugger output when that service is set.
    if (!b.Ok()) {
        m_buildError = std::string(m_traits.layout) + ": " + b.Describe();
        if (m_services.shared.debugOutput)
            m_services.shared.debugOutput(m_buildError + "\n");
        return false;
    }
    return true;
}

// Puts a notice named layout_error_<code> in place of the page, with a fixed text id and the kept
// error.
void M20SettingsPage::showBuildError() {
    ui::ShowLayoutNotice(*this, name("layout_error"), "*680", m_buildError);
}

// Does nothing when the root was never bound, as after a failed build.
void M20SettingsPage::setRootEnabled(bool enabled) {
    if (m_c.root)
        m_c.root->SetEnabled(enabled);
}

// Called by the builder for tags it does not know. The two macro tags record which macro page the
// layout holds, both in the shared flag and in m_folderPage. The fire tag is accepted only when
// the family has a fire tab, and any other tag returns null.
ui::CControlUI* M20SettingsPage::CreateControl(std::string_view tag) {
    const std::string code(m_traits.code);
    if (ui::EqualsIgnoreCase(tag, "MacroSettingFolderPage_" + code)) {
        macroPageIsFolder() = 1;
        m_folderPage = true;
    } else if (ui::EqualsIgnoreCase(tag, "MacroSettingFilePage_" + code)) {
        macroPageIsFolder() = 0;
        m_folderPage = false;
    } else if (!(m_traits.hasFireTab && ui::EqualsIgnoreCase(tag, "FireMacroSettingPage_" + code))) {
        return nullptr;
    }
    // With embedPages false, the tag is still recognised and its flag is set, but the section
    // stays empty.
    return m_services.embedPages ? createEmbedded(tag) : nullptr;
}

// Matches the same tags as CreateControl; any tag that is neither macro tag is taken to be the
// fire page.
ui::CControlUI* M20SettingsPage::createEmbedded(std::string_view tag) {
    const Family family = m_traits.family;
    MacroPageServices macroServices{.sync = m_settings.macroSync(),
                                    .storage = m_services.macroStorage,
                                    .showMessage = m_services.shared.showMessage};
    if (ui::EqualsIgnoreCase(tag, "MacroSettingFolderPage_" + std::string(m_traits.code)))
        return new MacroFolderPage(family, &m_owner, m_macroGroups, macroServices);
    if (ui::EqualsIgnoreCase(tag, "MacroSettingFilePage_" + std::string(m_traits.code)))
        return new MacroFilePage(family, &m_owner, m_macroFiles, macroServices);
    // The fire editor works on the store's fire buffers and manager, and its device work is queued
    // through the store.
    FireKeyEditContext fire;
    fire.family = family;
    fire.window = &m_owner;
    fire.m20Records = m_settings.fireBuffers;
    fire.manager = &m_settings.manager();
    fire.runOnDevice = [this](std::function<void()> work) { m_settings.postDeviceWork(std::move(work)); };
    ui::CControlUI* panel = FireKeyEdit::CreateFor(tag, fire);
    // Kept so that a later read can clear its preset; it is null if the panel is not a
    // FireKeyEdit.
    m_fireEditor = dynamic_cast<FireKeyEdit*>(panel);
    return panel;
}

// ---- jobs and device events ----

void M20SettingsPage::showStore() {
    // Marks a read as pending without a job result and reuses the end-of-job path, which refreshes
    // the whole page.
    m_readPending = true;
    onJobsFinished();
}

// Runs on the family's device thread and touches only the store and these fields; the UI thread
// reads them after the job's end message.
void M20SettingsPage::RunJob(int job) {
    m_lastResult = m_settings.RunJob(job);
    // Jobs 1, 3, 4 and 5 also mark a read as pending, so the page is refreshed from the store
    // afterwards.
    m_resultPending = true;
    // Resets and imports read the device again.
    if (job == 1 || job == 3 || job == 4 || job == 5)
        m_readPending = true;
}

// Disables the page, then sends the family's job notification with the job number in wParam;
// onJobsFinished enables the page again.
void M20SettingsPage::requestJob(int job) {
    // The page stays disabled while its job runs; the job's end enables it again.
    setRootEnabled(false);
    m_pm.SendNotify(nullptr, m_settings.traits().jobNotification, static_cast<uintptr_t>(job), 0, true);
}

// Consumes each pending flag once: job messages come first, then either a full refresh when a read
// is pending, or just re-enabling by connection state.
void M20SettingsPage::onJobsFinished() {
    if (std::exchange(m_resultPending, false)) {
        const M20JobResult result = m_lastResult;
        // A file the job could not write is named first; the device part is told after it.
        if (!result.unsavedFile.empty() && m_services.shared.showMessage)
            m_services.shared.showMessage(ui::saveFailureText(result.unsavedFile, result.fileError));
        // A wrong image size has its own text. Otherwise refusedJobNotice picks a notice from
        // whether the job ran, whether it succeeded and whether the mouse is connected, and an
        // empty notice shows nothing.
        if (result.message == M20JobMessage::WrongImageSize && m_services.shared.showMessage)
            m_services.shared.showMessage(ui::Text("*800"));
        else if (std::string_view notice = refusedJobNotice(result.ran, result.ok, m_settings.connected);
                 !notice.empty() && m_services.shared.showMessage)
            m_services.shared.showMessage(ui::Text(notice));
    }
    // The fire editor's preset is dropped before the refresh, so the editor starts again from the
    // newly read store.
    if (std::exchange(m_readPending, false)) {
        if (m_fireEditor)
            m_fireEditor->ForgetPreset();
        RefreshPage();
    } else {
        setRootEnabled(m_settings.connected);
    }
    // A redraw is requested only while the mouse is connected.
    if (m_settings.connected && m_c.root)
        m_c.root->NeedUpdate();
}

// Arrives on the UI thread through the store's bridge; events are ignored while the mouse is
// disconnected.
void M20SettingsPage::onDeviceEvent(M20DeviceEvent event) {
    if (!m_settings.connected)
        return;
    // A key-mode change resets the tab looks and redraws the keys and switches. A refused lighting
    // change shows the refused notice and redraws the lighting. Any other event only arms the
    // level timer.
    if (event == M20DeviceEvent::KeyModeChanged) {
        m_tabLooks.reset();
        refreshKeyGridAndSwitches();
    } else if (event == M20DeviceEvent::LightingRefused) {
        if (m_services.shared.showMessage)
            m_services.shared.showMessage(ui::Text(refusedJobNotice(true, false, true)));
        refreshLighting();
    } else {
        // The mouse needs a moment before its new level reads back right; never sleep here.
        m_pm.SetTimer(this, kLevelRefreshTimer, M20Settings::kLevelRefreshDelayMs);
    }
}

void M20SettingsPage::DoEvent(ui::TEventUI& event) {
    // The level timer is killed on its first tick and the sensitivity controls are then refreshed;
    // all other events go to the container.
    if (event.Type == ui::EventType::Timer && event.wParam == kLevelRefreshTimer) {
        m_pm.KillTimer(this, kLevelRefreshTimer);
        refreshSensitivity();
        return;
    }
    ui::CContainerUI::DoEvent(event);
}
