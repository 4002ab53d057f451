#pragma once
// The settings page of the M41, M43 and M72 mice: keeps the controls of the family's layout
// in step with its settings store, turns user actions into store changes and numbered write
// jobs, and opens the colour picker and the key assignment dialog. One implementation; the
// family classes (MouseFamilyPages.h) only choose the traits and the store.
//
// Sections of the implementation: construction, binding and jobs (MouseSettingsPage.cpp);
// RefreshPage and tab looks (MouseSettingsPageRefresh.cpp); the notification tables
// (MouseSettingsPageNotify.cpp).
//
// Threads: controls are touched only on the user-interface thread. ReadAll and RunJob run
// on the main window's job thread and only touch the store; the page refreshes when the
// main window broadcasts "Update_Profile" after the job. Device events reach the page as
// tasks posted through its own async notification.

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pages/mouse/DpiValueTable.h"
#include "pages/mouse/MousePageServices.h"
#include "pages/mouse/MousePageTraits.h"
#include "pages/mouse/PageControls.h"
#include "pages/mouse/PointerControls.h"
#include "pages/mouse/TabLooks.h"
#include "pages/mouse/UartLedEdit.h"
#include "sessions/core/FamilyDevice.h"
#include "sessions/mouse/MouseRequest.h"
#include "sessions/mouse/MouseSettings.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/GifAnim.h"
#include "ui/Slider.h"
#include "ui/WindowImplBase.h"

class MouseSettingsPage : public ui::CContainerUI,
                          public ui::INotifyUI,
                          public ui::IDialogBuilderCallback,
                          public sessions::FamilyView {
public:
    // Builds the family's layout into the page with `owner`'s paint manager; the page is
    // disabled until the first successful read.
    MouseSettingsPage(const MousePageTraits& traits, MouseSettings& settings, ui::WindowImplBase& owner,
                      MousePageServices services);
    ~MouseSettingsPage() override;

    // sessions::FamilyView (RunJob on the family's device thread).
    void RunJob(int job) override;
    void storeRead() override { m_readPending = true; }
    void showStore() override;
    // The request the page queued with `job`, or the one the job number stands for.
    sessions::PageRequest TakeRequest(int job) override;

    void Notify(ui::TNotifyUI& msg) override;
    ui::CControlUI* CreateControl(std::string_view tag) override;
    // Shown again (the user switched families): the pointer settings are shared with the other
    // mouse pages and may have changed there.
    void SetInternVisible(bool visible) override;

    // Copies the whole store into the controls.
    void RefreshPage();
    // What went wrong while building the layout or binding its controls.
    const std::string& buildError() const { return m_buildError; }
    const MousePageTraits& traits() const { return m_traits; }
    MouseSettings& settings() { return m_settings; }
    // What the embedded screens and the key dialog share with the page.
    MousePageShared& shared() { return *m_shared; }

    // Private job numbers the page sends itself for the M41's follow-up read after a restart.
    static constexpr int kJobReadReportRateOnly = 100;
    static constexpr int kJobFullReadAfterRestart = 101;
    // The light-strip editor's effect table (UartLedEdit_M41::kJobWriteModeData).
    static constexpr int kJobWriteStripModeData = UartLedEdit_M41::kJobWriteModeData;

private:
    struct IconLook {
        ui::CButtonUI* icon = nullptr;
        ui::ImageDesc normal, hot;
    };

    // The controls the page keeps, bound once in bindControls(); the optional ones say so.
    using Level = DpiLevelControls;
    struct FireSlotControls {
        ui::CCheckBoxUI* continuous = nullptr;
        ui::CEditUI* count = nullptr;
        ui::CEditUI* time = nullptr;
    };
    struct Controls {
        ui::CControlUI* root = nullptr;  // "device_Mouse_<code>_page"
        ui::CTabLayoutUI* sections = nullptr;
        // The single-profile layout's tab; optional: the layouts of today show the numbered tabs.
        ui::CButtonUI* singleProfileTab = nullptr;
        // "profile1..<profileTabs>" when the numbered tabs show, else null.
        std::array<ui::CButtonUI*, 3> profileTabs{};
        // "option_profile1..<profileOptions>" when the single tab shows, else null.
        std::array<ui::COptionUI*, 3> profileOptions{};
        ui::CButtonUI* fireTab = nullptr;
        std::array<ui::CButtonUI*, 3> sectionTabs{};  // macros, advanced, lighting
        // Optional: a layout may leave the report-rate options and icons out.
        std::array<ui::COptionUI*, 4> reportRates{};
        std::array<ui::CButtonUI*, 4> rateIcons{};
        std::array<Level, kDpiLevelRows> levels;
        ui::CComboUI* levelCount = nullptr;
        std::array<FireSlotControls, 3> fire;
        ui::COptionUI* brightnessFull = nullptr;
        ui::COptionUI* brightnessHalf = nullptr;
        ui::CSliderUI* ledSpeed = nullptr;
        std::vector<ui::COptionUI*> ledModes;  // one per traits.ledModes
        ui::CGifAnimUI* ledGif = nullptr;
        // Optional: the slider read-outs "led_light_display" and "led_Speed_dispaly" (no code
        // suffix); no layout of today has them.
        ui::CControlUI* lightReadout = nullptr;
        ui::CControlUI* speedReadout = nullptr;
        // M72: the eight key-switch options, in the order of KeySwitchOption.
        std::array<ui::COptionUI*, kKeySwitchOptionBases.size()> keySwitch{};
        // M72, optional: the random-time box lives in the macro folder page, which the layout
        // may replace by the file page.
        ui::CEditUI* randomTimeEdit = nullptr;
        ui::CCheckBoxUI* randomTimeCheck = nullptr;
        // One per key position; the icons beside the buttons are optional.
        std::vector<ui::CButtonUI*> keys;
        std::vector<ui::CButtonUI*> keyIcons;
    };

    // Construction and binding
    void initialise();
    // Binds m_c; false (with m_buildError) when the layout lacks a control or holds another
    // kind under its name.
    bool bindControls();
    std::string name(std::string_view base) const;  // base + "_" + code
    std::string indexed(std::string_view before, int n, std::string_view after) const;
    void setRootEnabled(bool enabled);

    // Jobs
    void requestJob(int job);
    // Sends the write notification of `job` for a request that carries its arguments.
    void request(int job, MouseRequest request);
    // Device thread: runs one request and keeps its result for the job's end.
    void runRequest(const MouseRequest& request);
    void onJobsFinished();
    void onDeviceEvent(const MouseDeviceEvent& event);
    void runPostedTasks();

    // Refresh steps
    void resetTabLooks();
    void showTabSelected(ui::CButtonUI* tab);
    void refreshKeyGrid();
    void refreshFireSlots();
    void refreshLevelsAndRate();
    void refreshReportRateIcons();
    void refreshLighting();
    void refreshKeySwitch();
    void refreshRandomTime();
    void enableLevels();
    void showSection(int section);

    // Notification tables
    void onClick(ui::CControlUI* sender, const std::string& name);
    void onSelectChanged(ui::CControlUI* sender, const std::string& name);
    void onValueChanged(ui::CControlUI* sender, const std::string& name);
    void onValueChanging(ui::CControlUI* sender, const std::string& name);
    void onHover(const std::string& name, bool enter);
    void onTextChanged(ui::CControlUI* sender, const std::string& name);
    void onKillFocus(ui::CControlUI* sender, const std::string& name);
    void onBroadcast(const std::string& type);
    void chooseKeyMode(int mode, bool sendJob);
    void pickLevelColour(int level);
    void assignKey(int position);
    void clickReportIcon(int k);
    void chooseConfigFile(bool save, int job);
    void readKeySwitchOptions();
    // Copies fire slot `slot`'s count and time boxes into the store.
    void readFireBoxes(int slot);
    void sendDpiColorNotice();
    // The number a sender name carries between `prefix` and `suffix` (lower case), or 0.
    int numberIn(const std::string& name, std::string_view prefix, std::string_view suffix, int lo,
                 int hi) const;

    const MousePageTraits& m_traits;
    MouseSettings& m_settings;
    ui::WindowImplBase& m_owner;
    ui::CPaintManagerUI& m_pm;
    MousePageServices m_services;
    PointerControls m_pointerControls;
    std::unique_ptr<MousePageShared> m_shared;
    Controls m_c;
    std::string m_buildError;

    bool m_singleProfile = false;
    DpiValueTable m_dpiValueTable;
    TabLooks m_tabLooks;
    std::vector<IconLook> m_rateIcons;         // empty unless all four exist
    UartLedEdit_M41* m_stripEditor = nullptr;  // M41: the embedded light-strip editor
    int m_shownRate = -1;                      // the highlighted report-rate icon

    // Written by the job thread, read on the user-interface thread after the job's end
    // message (which orders the two).
    JobResult m_lastResult;
    bool m_resultPending = false;
    bool m_lightingWritten = false;  // a lighting request ran: the page shows the store's lighting
    bool m_followUpPending = false;
    bool m_readPending = false;
    bool m_languageChangePending = false;  // the language changed while the page was disabled
    RestartFollowUp m_followUp = RestartFollowUp::FullRead;
    // User-interface thread: requests sent and not yet taken by the main window, with the job
    // number their notification carries.
    std::deque<std::pair<int, MouseRequest>> m_outbox;

    std::mutex m_taskLock;
    std::deque<std::function<void()>> m_tasks;
};
