#pragma once
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/PageRegistry.h"
#include "app/ProfileAutomation.h"
#include "app/StartRequest.h"
#include "device/FamilyRegistry.h"
#include "platform/DeviceNotification.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Font.h"
#include "ui/WindowImplBase.h"

class JobChannel;
class ProfilesPage;
class ReadProgress;

// The program's one main window: hosts one settings page per device family, the family
// selector and the language choice, runs device jobs behind the progress window, and
// reacts to devices arriving and leaving.
//
// Sections: identity and skin; construction and initialisation (MainFrame.cpp); jobs and
// messages (MainFrameJobs.cpp); hot-plug (MainFrameHotPlug.cpp); languages
// (MainFrameLanguage.cpp); preferences, the tray icon and automatic profile switching
// (MainFramePreferences.cpp, ProfileAutomation).
class MainFrame : public ui::WindowImplBase {
public:
    explicit MainFrame(DesktopServices desktop = systemDesktopServices());
    ~MainFrame() override;

    std::string GetWindowClassName() const override { return "Talvoran"; }
    std::string GetSkinFile() const override { return "XML\\main_frame.xml"; }
    ui::CControlUI* CreateControl(std::string_view tag) override;
    void BindControls() override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) override;
    void OnFinalMessage() override;

    // The page of a family, or nullptr when the skin has no tag for it or it was never
    // shown: a page is built the first time it is shown (the start family's before the first
    // paint), over its family's device side.
    sessions::FamilyView* page(Family family) const { return m_pages[familyIndex(family)]; }
    // The family's device side (store, read-all, library), made with the layout whatever is
    // shown; nullptr when the skin has no tag for the family.
    sessions::FamilyDevice* device(Family family) const { return m_devices[familyIndex(family)].get(); }
    // A request on a device session holds the pages' stores until the main window has
    // handled its end (the count of requests whose end it has not handled yet).
    bool isJobRunning() const { return m_jobThreads > 0; }
    // Runs work on the window thread, from any thread: at once when no job runs, otherwise
    // when the running job ends (in order, before that job's "Update_Profile"). Pages hand
    // this to their models for device events; it stays safe after the window is gone.
    std::function<void(std::function<void()>)> uiPoster();
    const std::filesystem::path& macroFolder() const { return m_macroFolder; }
    const std::filesystem::path& programFolder() const { return m_programFolder; }

    // The window's own creation: class "Talvoran", the title, styles, (0, 0) 1310 x 749.
    bool CreateMainWindow();
    // The language file this start shows: the saved choice, else the system's language,
    // else English (a file name in the skin's language folder).
    std::string StartLanguageFile() const;

    // Runs `body` on the family's device session without the progress window (a profile
    // switch): it holds the models like any job, and the pages refresh when it ends. Queued
    // behind the family's work; a queued body of the same key gives way to this one. False
    // only while the window closes.
    bool StartQuietJob(Family family, std::string key, std::function<void()> body);
    // How long closing waits for each busy session before it abandons its device thread
    // (tests shorten it).
    void setDrainLimit(std::chrono::milliseconds limit) { m_drainLimit = limit; }
    // Device threads abandoned when the window went (a call that never returned).
    int abandonedThreads() const { return m_abandonedThreads; }
    // Shows the window (from the tray or minimised) and brings it to the front.
    void BringToFront();
    // Ends the program, also when closing would only hide the window in the tray.
    void Exit();
    // This start's command line, applied as the window opens: "minimised" keeps the window
    // in the tray (or the taskbar), a lock or unlock sets the profile lock.
    void SetStartRequest(StartRequest request) { m_startRequest = std::move(request); }
    // What a later start of the program handed to this one: its lock or unlock, and a plain
    // start brings this window to the front.
    void ReceiveStartRequest(const StartRequest& request);
    // A hand-over's text as it arrived; false when it is not a start request.
    bool ReceiveHandOver(std::string_view text);
    ProfileAutomation& automation() { return *m_automation; }
    // The Profiles screen, when the layout has one; shown by the caption's "profiles_btn",
    // which shows the family page again when pressed a second time.
    ProfilesPage* profilesPage() const { return m_profilesPage; }
    void ShowProfilesScreen(bool show);

private:
    // Jobs and messages
    // Queues `work` on the family's device session; `visible` shows the progress window.
    void Submit(Family family, std::string key, std::function<void()> work, bool visible);
    void StartReadAll();
    void OnJobFinished(uintptr_t mark);
    void RunPostedWork();
    // The progress window, once: the start-up read's from the first page built after the
    // first paint, so it takes the front as the window opens, as it always did.
    void ShowProgress();
    void CloseProgress();
    // Closing while a job runs waits for its end; the window then goes.
    void RequestClose(int result);
    // The window goes: no more posts, and the job threads end before the pages do.
    void ShutDownJobs();
    JobChannel& Channel();
    void Broadcast(std::string_view notification);
    bool StartWriteRequest(std::string_view notification, int job);

    // Preferences
    void ApplyStartLanguage();
    void RestorePlace();
    void RememberPlace();
    void RememberLanguage(const std::string& fileName);
    void ApplyLock(StartRequest::Lock lock);

    // Family pages (MainFramePages.cpp)
    void BuildPage(size_t slot);
    // Builds the page a running request kept from being built.
    void BuildDeferredPage();
    // Once, after the first paint: every family's device side is read.
    void StartUpRead();
    // Shows the family's page in "tab_switch", building it first when it is not built yet.
    bool ShowFamilyPage(size_t slot);

    // Hot-plug
    intptr_t OnDeviceChange(uintptr_t event, intptr_t data);
    void HandleArrival();
    void RunRemovalProbe();
    // A replugged keyboard with edits not written: asks, then writes them, keeps them or reads.
    void AskAboutReplugged(Family family);
    // A family went away: a mouse that kept changes aside until its commit lost them.
    void NoticeLost(unsigned lostMessage);

    // Changes a device does not hold yet (MainFrameHeldChanges.cpp)
    std::vector<Family> FamiliesHoldingChanges() const;
    HeldChangesChoice AskAboutHeldChanges(HeldChangesMoment moment, const std::vector<Family>& families);
    void Tell(const std::string& text);
    // Before the window closes: true when it may close now; otherwise it stays, or closes
    // once the held changes are written.
    bool MayCloseWithHeldChanges(int result);
    // After requests that wrote held changes: closes, or says what could not be written.
    void FinishHeldWrites();

    // Languages
    void ApplyLanguage(std::string_view fileName);
    void SwitchLanguageByOption(ui::CControlUI* option);
    void SwitchLanguageByCombo();
    void SwitchLanguage(const std::string& fileName, const std::string& shownName);
    void ShowLanguageInChoosers(const std::string& fileName);
    void ApplyLanguageFont(ui::CControlUI* option);
    int LanguageOptionCount() const;
    void ReadIdentityOverrides();

    std::array<sessions::FamilyView*, kFamilyCount> m_pages{};
    std::array<std::unique_ptr<sessions::FamilyDevice>, kFamilyCount> m_devices;
    // Controls of the layout
    ui::CButtonUI* m_closeButton = nullptr;
    ui::CButtonUI* m_minimizeButton = nullptr;
    ui::CComboUI* m_deviceCombo = nullptr;
    ui::CTabLayoutUI* m_tabs = nullptr;
    ui::CContainerUI* m_languageOptions = nullptr;  // holds "language_1", "language_2", ...
    ui::CComboUI* m_languageCombo = nullptr;
    std::vector<ui::COptionUI*> m_languageOptionList;  // "language_N" at N - 1; null where missing
    // The hidden labels that may override a product or vendor id, in the order of
    // kIdentityOverrides (MainFrame.cpp); null where the layout has none.
    std::array<ui::CControlUI*, 6> m_identityLabels{};
    // Where each family's page sits in "tab_switch": a container the page is built into.
    std::array<ui::CContainerUI*, kFamilyCount> m_pageControls{};
    // The factories of the pages not built yet; empty once built.
    std::array<PageFactory, kFamilyCount> m_pageFactories{};
    // The start-up read-all has started.
    bool m_startReadStarted = false;
    // The page shown while a request ran, built at the end of the requests.
    std::optional<size_t> m_buildAfterJob;
    bool m_closing = false;
    ui::CButtonUI* m_profilesButton = nullptr;
    ProfilesPage* m_profilesPage = nullptr;
    ReadProgress* m_progress = nullptr;
    std::unique_ptr<platform::DeviceNotificationRegistration> m_deviceNotification;
    std::map<int, ui::FontDesc> m_languageFonts;
    std::filesystem::path m_macroFolder;
    std::filesystem::path m_programFolder;
    std::shared_ptr<JobChannel> m_channel;
    // Requests whose end the window has not handled yet; hot-plug events, device events and a
    // close wait for them.
    int m_jobThreads = 0;
    std::optional<int> m_closeAfterJobs;
    std::chrono::milliseconds m_drainLimit = std::chrono::milliseconds(2000);
    int m_abandonedThreads = 0;
    bool m_shutDown = false;
    std::unique_ptr<ProfileAutomation> m_automation;
    bool m_exiting = false;
    StartRequest m_startRequest;
    // The held changes being written before the window closes (with the close's result),
    // and the families whose writes are to be checked when the requests end.
    std::optional<int> m_closeWhenWritten;
    AskHeldChanges m_askHeldChanges;                        // empty: HeldChangesQuestion
    std::function<void(const std::string&)> m_showMessage;  // empty: WarrningMessage
    std::vector<Family> m_heldWrites;
    bool m_arrivalDeferred = false;
    bool m_removalDeferred = false;
};
