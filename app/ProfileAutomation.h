#pragma once
// What the main window does for the user between device jobs: it remembers the preferences,
// switches the devices' profiles after the application in front, and keeps the icon in the
// notification area with its menu. Everything here runs on the window thread; the
// foreground and process watchers post to it through the window's poster.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FamilyProfileSwitch.h"
#include "app/HeldChanges.h"
#include "pages/profiles/ProfilesScreenHost.h"
#include "platform/Clock.h"
#include "platform/ForegroundSource.h"
#include "platform/TrayIcon.h"
#include "rules/AutoSwitcher.h"
#include "settings/PreferencesFile.h"

namespace ui {
class CControlUI;
}
class MainFrame;

// The desktop services the main window uses; tests give fakes.
struct DesktopServices {
    platform::ForegroundSource* foreground = nullptr;
    platform::TrayArea* tray = nullptr;
    platform::Clock* clock = nullptr;
    // Where the preferences are kept; empty: portable beside the program, or the user's folder.
    std::filesystem::path preferencesFile;
    // The Profiles screen's sources of programs; null: the system's.
    platform::RunningApps* runningApps = nullptr;
    platform::FileDialogs* fileDialogs = nullptr;
    // The message box (a preferences file that could not be written or had lines skipped);
    // empty: the program's own over the main window.
    std::function<void(const std::string& text)> showMessage;
    // The question before changes a device does not hold yet are lost; empty: the program's
    // own box over the main window.
    AskHeldChanges askHeldChanges;
};
DesktopServices systemDesktopServices();

// The commands of the tray menu; a profile choice is kProfileCommand + family * 16 + profile.
enum TrayCommand : int {
    kTrayOpen = 1,
    kTrayExit = 2,
    kTrayAutoSwitch = 3,
    kTrayLock = 4,
    kTrayProfileCommand = 100,
};

class ProfileAutomation final : public ProfilesScreenHost {
public:
    // The tray icon's callback message.
    static constexpr unsigned kMsgTrayIcon = 3001;
    // How often the switcher looks at what is due.
    static constexpr unsigned kTickMs = 100;

    ProfileAutomation(MainFrame& frame, DesktopServices services);
    ~ProfileAutomation();

    Preferences& preferences() override { return m_preferences; }
    const PreferencesFile& file() const { return m_file; }
    // Writes the preferences now; false when the file could not be written.
    bool save() override;
    // The Profiles screen edited the rules or the Default entry.
    bool rulesChanged() override;
    std::optional<size_t> lastMatchedRule() const override { return m_switcher->lastMatchedRule(); }
    int profileCount(Family family) const override;
    // What the Profiles screen works with: this, the desktop's programs and file dialogs.
    ProfilesPageServices screenServices();

    // Once the window exists: the rules, the tray icon, the watchers, the timer.
    void start();
    // As the window goes: no watcher posts any more, the icon leaves the tray.
    void stop();

    // The tray icon's messages and Explorer's restart; true when handled.
    bool handleMessage(unsigned msg, uintptr_t wParam, intptr_t lParam);
    // Closing the window hides it in the tray instead, when the user asked for that.
    bool keepsInTray() const { return m_preferences.closeToTray && m_trayIcon != nullptr; }
    bool hasTrayIcon() const { return m_trayIcon != nullptr; }

    std::vector<platform::TrayMenuItem> trayMenu() const;
    void runTrayCommand(int command);
    std::string tooltip() const;

    void setAutoSwitch(bool on) override;
    void setLocked(bool locked);
    AutoSwitcher& switcher() { return *m_switcher; }

private:
    void tick();
    void watchProcess(uint32_t processId);
    void refreshTooltip();
    void tell(const std::string& text);
    // The switcher follows the preferences (after a save merged another copy's changes).
    void applyPreferences();
    std::vector<Family> connectedFamilies() const;

    MainFrame& m_frame;
    DesktopServices m_services;
    PreferencesFile m_file;
    Preferences m_preferences;
    FamilyProfileSwitches m_switches;
    std::unique_ptr<AutoSwitcher> m_switcher;
    std::unique_ptr<platform::ForegroundSource::Watch> m_foregroundWatch;
    std::map<uint32_t, std::unique_ptr<platform::ForegroundSource::Watch>> m_processWatches;
    std::unique_ptr<platform::TrayIcon> m_trayIcon;
    std::unique_ptr<ui::CControlUI> m_timerTarget;
    std::string m_shownTooltip;
    // The profile counts the models gave while no job held them.
    mutable std::array<int, kFamilyCount> m_profileCounts{};
    bool m_started = false;
};
