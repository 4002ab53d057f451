#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>

#include "app/DevicePage.h"
#include "device/FamilyRegistry.h"
#include "platform/DeviceNotification.h"
#include "ui/Font.h"
#include "ui/WindowImplBase.h"

class ReadProgress;

// The program's one main window: hosts one settings page per device family, the family
// selector and the language choice, runs device jobs behind the progress window, and
// reacts to devices arriving and leaving.
//
// Sections: identity and skin; construction and initialisation (MainFrame.cpp); jobs and
// messages (MainFrameJobs.cpp); hot-plug (MainFrameHotPlug.cpp); languages
// (MainFrameLanguage.cpp).
class MainFrame : public ui::WindowImplBase {
public:
    MainFrame();
    ~MainFrame() override;

    std::string GetWindowClassName() const override { return "Talvoran"; }
    std::string GetSkinFile() const override { return "XML\\main_frame.xml"; }
    ui::CControlUI* CreateControl(std::string_view tag) override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) override;
    void OnFinalMessage() override;

    // The page of a family, or nullptr when the skin has no tag for it.
    IDevicePage* page(Family family) const { return m_pages[familyIndex(family)]; }
    // A job runs while the progress window exists.
    bool isJobRunning() const { return m_progress != nullptr; }
    const std::filesystem::path& macroFolder() const { return m_macroFolder; }
    const std::filesystem::path& programFolder() const { return m_programFolder; }

    // The window's own creation: class "Talvoran", the title, styles, (0, 0) 1310 x 749.
    bool CreateMainWindow();

private:
    enum class JobKind { ReadAll, Write };

    // Jobs and messages
    void StartJob(JobKind kind, Family only, int job);
    void OnJobFinished(uintptr_t mark);
    void Broadcast(std::string_view notification);
    bool StartWriteRequest(std::string_view notification, int job);

    // Hot-plug
    intptr_t OnDeviceChange(uintptr_t event, intptr_t data);
    void HandleArrival();
    void RunRemovalProbe();
    int ReopenDevice(Family family, const IDevicePage& page) const;

    // Languages
    void ApplyLanguage(std::string_view fileName);
    void SwitchLanguageByOption(ui::CControlUI* option);
    void SwitchLanguageByCombo();
    void ShowLanguageInChoosers(const std::string& fileName);
    int LanguageOptionCount() const;
    void ReadIdentityOverrides();

    std::array<IDevicePage*, kFamilyCount> m_pages{};
    ReadProgress* m_progress = nullptr;
    std::unique_ptr<platform::DeviceNotificationRegistration> m_deviceNotification;
    std::map<int, ui::FontDesc> m_languageFonts;
    std::filesystem::path m_macroFolder;
    std::filesystem::path m_programFolder;
    // Job threads still running; hot-plug events that arrive meanwhile wait for them.
    int m_jobThreads = 0;
    bool m_arrivalDeferred = false;
    bool m_removalDeferred = false;
};
