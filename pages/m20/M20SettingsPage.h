#pragma once
// The settings page of the M20 and M20_Driver mice. Most changes go to the device at once
// through the model's direct writes, which queue on the family's background writer, so the
// page shows the new value at once and never waits for the mouse. Jobs (sent as
// "WRITE_M20DATA" / "WRITE_M20_DRIVER_DATA") exist only for the commit, the configuration
// files and the factory resets. One implementation; the family classes (M20FamilyPages.h)
// only choose the traits and the store.
//
// Sections of the implementation: construction, binding and jobs (M20SettingsPage.cpp);
// the refresh steps (M20SettingsPageRefresh.cpp); the notification tables
// (M20SettingsPageNotify.cpp).
//
// Threads: controls are touched only on the user-interface thread. ReadAll and RunJob run on
// the main window's job thread and touch only the store; the page refreshes when the main
// window broadcasts the family's read notification or "Update_Profile". Mouse events reach
// the page through the store's UI bridge.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "macros/MacroRecord.h"
#include "pages/m20/M20PageServices.h"
#include "pages/m20/M20PageTraits.h"
#include "pages/mouse/DpiValueTable.h"
#include "pages/mouse/PageControls.h"
#include "pages/mouse/PointerControls.h"
#include "pages/mouse/TabLooks.h"
#include "sessions/core/FamilyDevice.h"
#include "sessions/m20/M20Settings.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/GifAnim.h"
#include "ui/Slider.h"
#include "ui/WindowImplBase.h"

class FireKeyEdit;

class M20SettingsPage : public ui::CContainerUI,
                        public ui::INotifyUI,
                        public ui::IDialogBuilderCallback,
                        public sessions::FamilyView {
public:
    // Loads the family's macros, builds its layout into the page with `owner`'s paint
    // manager and binds the controls; the page is disabled until the first successful read.
    M20SettingsPage(const M20PageTraits& traits, M20Settings& settings, ui::WindowImplBase& owner,
                    M20PageServices services);
    ~M20SettingsPage() override;

    // sessions::FamilyView (RunJob on the family's device thread).
    void RunJob(int job) override;
    void storeRead() override { m_readPending = true; }
    void showStore() override;

    void Notify(ui::TNotifyUI& msg) override;
    ui::CControlUI* CreateControl(std::string_view tag) override;
    // Shown again (the user switched families): the pointer settings are shared with the other
    // mouse pages and may have changed there.
    void SetInternVisible(bool visible) override;
    void DoEvent(ui::TEventUI& event) override;

    // Copies the whole store into the controls (root disabled when not connected).
    void RefreshPage();
    // What went wrong while building or binding the layout; empty when all is well.
    const std::string& buildError() const { return m_buildError; }
    const M20PageTraits& traits() const { return m_traits; }
    M20Settings& settings() { return m_settings; }
    // The page's own press types (M20_Driver: no library call carries them).
    const std::array<int, 3>& pagePressTypes() const { return m_pagePressTypes; }

private:
    // The controls the page keeps, bound once in BindControls().
    using Level = DpiLevelControls;
    struct Controls {
        ui::CControlUI* root = nullptr;
        ui::CTabLayoutUI* sections = nullptr;
        ui::CButtonUI* profileTabs[2] = {};
        ui::CButtonUI* singleProfileTab = nullptr;
        ui::COptionUI* profileOptions[2] = {};
        ui::CComboUI* levelCount = nullptr;
        std::array<Level, kDpiLevelRows> levels;
        ui::CEditUI* fireCount = nullptr;
        ui::CEditUI* fireTime = nullptr;
        ui::COptionUI* fireContinuous = nullptr;
        ui::COptionUI* ledOn = nullptr;
        ui::COptionUI* ledOff = nullptr;
        ui::COptionUI* brightnessFull = nullptr;
        ui::COptionUI* brightnessHalf = nullptr;
        ui::CSliderUI* ledSpeed = nullptr;
        std::array<ui::COptionUI*, 7> ledModes{};
        std::array<ui::COptionUI*, 3> pressTypes{};
        std::array<ui::COptionUI*, 4> specialKeys{};
        std::vector<ui::CButtonUI*> keys;             // "profile_key_<code>_%d"
        std::vector<ui::CButtonUI*> keyIcons;         // may hold nulls
        ui::CContainerUI* keyContainer = nullptr;     // "profile_page_<code>"
        std::array<ui::CButtonUI*, 3> sectionTabs{};  // macros, advanced, lighting
        ui::CButtonUI* fireTab = nullptr;             // null when the family has no fire tab
        ui::CGifAnimUI* ledGif = nullptr;
        // Optional: the slider read-outs "led_light_display_<code>" and "led_Speed_dispaly_<code>";
        // no layout of today has them.
        ui::CControlUI* lightReadout = nullptr;
        ui::CControlUI* speedReadout = nullptr;
    };

    // Construction and binding
    void initialise();
    void loadMacros();
    bool BindControls();
    void showBuildError();  // a notice in place of a page whose layout could not be built
    std::string name(std::string_view base) const;  // base + "_" + code
    std::string indexed(std::string_view before, int n, std::string_view after) const;
    void setRootEnabled(bool enabled);
    ui::CControlUI* createEmbedded(std::string_view tag);

    // Jobs and device events
    void requestJob(int job);
    void onJobsFinished();
    void onDeviceEvent(M20DeviceEvent event);

    // Refresh steps
    void refreshKeyGridAndSwitches();
    void refreshKeyGrid();
    void refreshFire();
    void refreshSensitivity();
    void refreshLighting();
    void enableLevels();
    void showSection(int section);

    // Notification tables
    void onClick(ui::CControlUI* sender, const std::string& name);
    void onSelectChanged(ui::CControlUI* sender, const std::string& name);
    void onValueChanged(ui::CControlUI* sender, const std::string& name);
    void onValueChanging(ui::CControlUI* sender, const std::string& name);
    void onHover(const std::string& name, bool enter);
    void onTextChanged(ui::CControlUI* sender, const std::string& name);
    void onBroadcast(const std::string& type);
    void chooseKeyMode(int mode);
    void pickLevelColour(int level);
    void assignKey(int position);
    void chooseConfigFile(bool save, int job);
    void showFireTab(ui::CButtonUI* tab);
    // 1..3 for "reset_data_<code>_1".."_3", else 0.
    int resetButton(const std::string& name) const;
    // The number a sender name carries between `prefix` and `suffix` + "_<code>" (lower case), or 0.
    int numberIn(const std::string& name, std::string_view prefix, std::string_view suffix, int lo,
                 int hi) const;

    const M20PageTraits& m_traits;
    M20Settings& m_settings;
    ui::WindowImplBase& m_owner;
    ui::CPaintManagerUI& m_pm;
    M20PageServices m_services;
    PointerControls m_pointerControls;
    Controls m_c;
    std::string m_buildError;

    bool m_singleProfile = false;   // "profile_<code>" is visible: one tab, two options
    bool m_gunSwitchShown = false;  // the gun press type is part of this layout
    DpiValueTable m_dpiValueTable;
    TabLooks m_tabLooks;
    std::array<int, 3> m_pagePressTypes{};

    MacroList m_macroFiles;
    MacroGroupMap m_macroGroups;
    bool m_folderPage = false;  // the layout holds the macro folder page
    FireKeyEdit* m_fireEditor = nullptr;

    // Written by the job thread, read on the user-interface thread after the job's end
    // message (which orders the two).
    M20JobResult m_lastResult;
    bool m_resultPending = false;
    bool m_readPending = false;
};
