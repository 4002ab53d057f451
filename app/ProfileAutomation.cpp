/*
 * Keeps the preferences, runs the automatic profile switcher and owns the tray icon for the main
 * window. The constructor loads the preferences file and builds one profile switch per family as
 * the switcher's targets. start() then applies the preferences, adds the icon, watches the
 * foreground window and sets a timer whose ticks drive the switcher and the tooltip. Watcher
 * callbacks reach the switcher only through tasks posted to the window thread. Preference changes
 * go through save(), which writes the file and reapplies whatever the write merged in; stop()
 * undoes start().
 */
#include "app/ProfileAutomation.h"

#include "app/MainFrame.h"
#include "app/WarrningMessage.h"
#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "platform/Paths.h"
#include "platform/RunningApps.h"
#include "platform/Utf8Path.h"
#include "ui/Control.h"
#include "ui/SaveFailureText.h"
#include "ui/TextTable.h"

namespace {

// The tick timer's id on m_timerTarget; start and stop must set and kill it with the same id.
constexpr unsigned kTickTimer = 1;

// An explicit file in the services wins; otherwise choosePath picks between the program's folder
// and the user's settings folder, testing each with folderIsWritable.
std::filesystem::path preferencesPath(const DesktopServices& services) {
    if (!services.preferencesFile.empty())
        return services.preferencesFile;
    return PreferencesFile::choosePath(platform::programFolderPath(), platform::userSettingsFolder(),
                                       PreferencesFile::folderIsWritable);
}

std::string utf8Path(const std::filesystem::path& path) {
    return platform::utf8FromPath(path);
}

// Profiles count from zero inside and are shown from one: profile 0 appears as the label followed
// by " 1".
std::string profileText(int profile) {
    return ui::Text("*724") + " " + std::to_string(profile + 1);
}

}  // namespace

// The empty preferencesFile and showMessage select the defaults: the path chosen by
// preferencesPath and the program's own message box.
DesktopServices systemDesktopServices() {
    return {.foreground = &platform::systemForegroundSource(),
            .tray = &platform::systemTrayArea(),
            .clock = &platform::systemClock(),
            .preferencesFile = {},
            .runningApps = &platform::systemRunningApps(),
            .fileDialogs = &platform::systemFileDialogs(),
            .showMessage = {}};
}

// m_services is declared before m_file, so it has already been moved in when preferencesPath reads
// it.
ProfileAutomation::ProfileAutomation(MainFrame& frame, DesktopServices services)
    : m_frame(frame), m_services(std::move(services)), m_file(preferencesPath(m_services)) {
    m_preferences = m_file.load();
    // Each target is a raw pointer into m_switches; the switcher is declared after m_switches, so
    // it is destroyed first and never holds a dangling target.
    AutoSwitcher::Targets targets{};
    for (Family family : kAllFamilies) {
        m_switches[familyIndex(family)] = std::make_unique<FamilyProfileSwitch>(frame, family);
        targets[familyIndex(family)] = m_switches[familyIndex(family)].get();
    }
    m_switcher = std::make_unique<AutoSwitcher>(
        AutoSwitcher::Services{
            .clock = m_services.clock,
            .inputHeld = [foreground = m_services.foreground] { return foreground->inputHeld(); },
            .watchProcess = [this](uint32_t processId) { watchProcess(processId); }},
        targets);
}

// Ends the watchers and the timer before the members they use are destroyed.
ProfileAutomation::~ProfileAutomation() {
    stop();
}

bool ProfileAutomation::save() {
    // The preferences stay in memory when the file cannot be written; every later change
    // writes them all again.
    const Preferences before = m_preferences;
    std::error_code error;
    const bool saved = m_file.save(m_preferences, &error);
    if (!(m_preferences == before))
        applyPreferences();  // another copy's changes were merged in
    if (!saved)
        tell(ui::saveFailureText(m_file.failedFile(), error));
    return saved;
}

void ProfileAutomation::tell(const std::string& text) {
    if (m_services.showMessage)
        m_services.showMessage(text);
    else
        WarrningMessage::Tell(&m_frame, text);
}

// Pushes the rules, defaults, enable flag and lock into the switcher; start calls it first, save
// after a merge.
void ProfileAutomation::applyPreferences() {
    m_switcher->setRules(m_preferences.rules, m_preferences.defaultProfiles);
    m_switcher->setEnabled(m_preferences.autoSwitch);
    m_switcher->setLocked(m_preferences.locked);
}

bool ProfileAutomation::rulesChanged() {
    m_switcher->setRules(m_preferences.rules, m_preferences.defaultProfiles);
    return save();
}

int ProfileAutomation::profileCount(Family family) const {
    // A running job owns the models; until one has been idle, two profiles are offered.
    int& known = m_profileCounts[familyIndex(family)];
    if (!m_frame.isJobRunning())
        known = m_switches[familyIndex(family)]->profileCount();
    // Example: an idle read of 5 returns 5, and a later call during a job still returns 5; a cache
    // still at 0 gives 2.
    return known > 0 ? known : 2;
}

ProfilesPageServices ProfileAutomation::screenServices() {
    // The path is quoted so spaces survive, and "minimised" is the word parseStartArguments takes
    // as the minimised option; null services fall back to the system's.
    const std::filesystem::path exe = platform::programFolderPath() / "Talvoran.exe";
    return {.host = this,
            .runningApps = m_services.runningApps ? m_services.runningApps : &platform::systemRunningApps(),
            .fileDialogs = m_services.fileDialogs ? m_services.fileDialogs : &platform::systemFileDialogs(),
            .loginCommand = "\"" + utf8Path(exe) + "\" minimised"};
}

void ProfileAutomation::start() {
    // A second call does nothing until stop clears m_started.
    if (m_started)
        return;
    m_started = true;
    applyPreferences();
    void* window = m_frame.GetHost() ? m_frame.GetHost()->NativeHandle() : nullptr;
    m_trayIcon = m_services.tray->addIcon(window, kMsgTrayIcon, tooltip());
    auto post = m_frame.uiPoster();
    // The watcher's callback only posts; w is captured by value because the posted task runs later
    // on the window thread.
    m_foregroundWatch =
        m_services.foreground->watchForeground([this, post](const platform::ForegroundWindow& w) {
            post([this, w] { m_switcher->onForeground(w); });
        });
    // A bare control owned here is the timer's target; its handler runs tick on each Timer event
    // and returns false.
    m_timerTarget = std::make_unique<ui::CControlUI>();
    m_timerTarget->SetEventHandler([this](ui::TEventUI& event) {
        if (event.Type == ui::EventType::Timer)
            tick();
        return false;
    });
    m_frame.GetPaintManager().SetTimer(m_timerTarget.get(), kTickTimer, kTickMs);
    // A hand-edited file had lines that could not be taken: the user hears of it once, as
    // the first rewrite keeps the file as it was beside it.
    if (!m_file.skippedLines().empty()) {
        std::string lines;
        for (int line : m_file.skippedLines())
            lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        const std::string text =
            ui::fillText(ui::Text("*792"), {utf8Path(m_file.path()), utf8Path(m_file.badCopyPath()), lines});
        // Posted, so the message box opens from the window thread's loop after start has returned.
        post([this, text] { tell(text); });
    }
}

// The foreground watch goes first; the timer control itself is kept and serves a later start.
void ProfileAutomation::stop() {
    if (!m_started)
        return;
    m_started = false;
    m_foregroundWatch.reset();  // its thread has ended when this returns
    m_processWatches.clear();
    m_trayIcon.reset();
    if (m_timerTarget)
        m_frame.GetPaintManager().KillTimer(m_timerTarget.get(), kTickTimer);
}

void ProfileAutomation::watchProcess(uint32_t processId) {
    auto post = m_frame.uiPoster();
    // Assigning replaces and destroys any earlier watch on the same id; on exit the posted task
    // tells the switcher, then drops the watch.
    m_processWatches[processId] = m_services.foreground->watchProcessExit(processId, [this, post, processId] {
        post([this, processId] {
            m_switcher->onProcessExited(processId);
            m_processWatches.erase(processId);
        });
    });
}

void ProfileAutomation::tick() {
    m_switcher->tick();
    refreshTooltip();
}

// Families in kAllFamilies order whose device exists and reports connected; shared by the tooltip
// and the tray menu.
std::vector<Family> ProfileAutomation::connectedFamilies() const {
    std::vector<Family> families;
    for (Family family : kAllFamilies)
        if (const sessions::FamilyDevice* device = m_frame.device(family); device && device->connected())
            families.push_back(family);
    return families;
}

std::string ProfileAutomation::tooltip() const {
    std::string text = ui::Text("*088");
    // The models belong to a running job; the tooltip keeps what it showed.
    if (m_frame.isJobRunning())
        return m_shownTooltip.empty() ? text : m_shownTooltip;
    for (Family family : connectedFamilies())
        text += "\n" + std::string(familyInfo(family).code) + ": " +
                profileText(m_switches[familyIndex(family)]->activeProfile());
    return text;
}

void ProfileAutomation::refreshTooltip() {
    if (!m_trayIcon)
        return;
    const std::string text = tooltip();
    // The icon is touched only when the text differs from what it last showed.
    if (text != m_shownTooltip) {
        m_shownTooltip = text;
        m_trayIcon->setTooltip(text);
    }
}

std::vector<platform::TrayMenuItem> ProfileAutomation::trayMenu() const {
    std::vector<platform::TrayMenuItem> items;
    const bool idle = !m_frame.isJobRunning();
    const std::vector<Family> families = connectedFamilies();
    for (Family family : families) {
        const FamilyProfileSwitch& target = *m_switches[familyIndex(family)];
        // During a job an entry shows only the family code, gets no submenu (count 0) and is
        // disabled.
        const int active = idle ? target.activeProfile() : -1;
        platform::TrayMenuItem device{.text = std::string(familyInfo(family).code) +
                                              (active >= 0 ? ": " + profileText(active) : std::string())};
        const int count = idle ? target.profileCount() : 0;
        for (int profile = 0; profile < count; ++profile)
            device.submenu.push_back(
                {.text = profileText(profile),
                 .command = kTrayProfileCommand + static_cast<int>(familyIndex(family)) * 16 + profile,
                 .checked = profile == active,
                 .enabled = idle});
        device.enabled = idle;
        items.push_back(std::move(device));
    }
    if (families.empty())
        items.push_back({.text = ui::Text("*725"), .enabled = false});
    items.push_back({});
    items.push_back(
        {.text = ui::Text("*720"), .command = kTrayAutoSwitch, .checked = m_preferences.autoSwitch});
    items.push_back({.text = ui::Text("*721"), .command = kTrayLock, .checked = m_preferences.locked});
    items.push_back({});
    items.push_back({.text = ui::Text("*722"), .command = kTrayOpen});
    items.push_back({.text = ui::Text("*723"), .command = kTrayExit});
    return items;
}

void ProfileAutomation::setAutoSwitch(bool on) {
    m_preferences.autoSwitch = on;
    m_switcher->setEnabled(on);
    save();
}

void ProfileAutomation::setLocked(bool locked) {
    m_preferences.locked = locked;
    m_switcher->setLocked(locked);
    save();
}

void ProfileAutomation::runTrayCommand(int command) {
    if (command == kTrayOpen) {
        m_frame.BringToFront();
    } else if (command == kTrayExit) {
        m_frame.Exit();
    } else if (command == kTrayAutoSwitch) {
        setAutoSwitch(!m_preferences.autoSwitch);
    } else if (command == kTrayLock) {
        setLocked(!m_preferences.locked);
    } else if (command >= kTrayProfileCommand) {
        // Example: 135 splits into family 35 / 16 = 2 and profile 35 % 16 = 3; a family index at
        // or past kFamilyCount is ignored.
        const int family = (command - kTrayProfileCommand) / 16;
        const int profile = (command - kTrayProfileCommand) % 16;
        if (family >= static_cast<int>(kFamilyCount))
            return;
        FamilyProfileSwitch& target = *m_switches[static_cast<size_t>(family)];
        // A profile the user picks by hand is written at once, lock or not.
        if (target.ready() && profile < target.profileCount() && profile != target.activeProfile())
            target.switchTo(profile);
    }
}

bool ProfileAutomation::handleMessage(unsigned msg, uintptr_t, intptr_t lParam) {
    if (msg == kMsgTrayIcon) {
        // The low 16 bits of lParam carry the mouse event; a menu result of 0 runs no command.
        const unsigned mouse = static_cast<unsigned>(lParam & 0xFFFF);
        if (mouse == platform::TrayArea::kLeftButtonUp) {
            m_frame.BringToFront();
        } else if (mouse == platform::TrayArea::kRightButtonUp || mouse == platform::TrayArea::kContextMenu) {
            void* window = m_frame.GetHost() ? m_frame.GetHost()->NativeHandle() : nullptr;
            if (const int command = m_services.tray->showMenu(window, trayMenu()))
                runTrayCommand(command);
        }
        return true;
    }
    const unsigned taskbarCreated = m_services.tray->taskbarCreatedMessage();
    // A zero id means there is no such message, so it is never matched.
    if (taskbarCreated != 0 && msg == taskbarCreated) {
        // Explorer started again and forgot every icon.
        if (m_trayIcon)
            m_trayIcon->readd();
        else if (m_started)
            m_trayIcon = m_services.tray->addIcon(
                m_frame.GetHost() ? m_frame.GetHost()->NativeHandle() : nullptr, kMsgTrayIcon, tooltip());
        // Clearing forces refreshTooltip to set the text on the restored icon even when it has not
        // changed.
        m_shownTooltip.clear();
        refreshTooltip();
        return true;
    }
    return false;
}
