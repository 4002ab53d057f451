#pragma once
// The Profiles screen of the main window. The rules list shows the user's rules in order
// (first match wins) with the Default entry last; the editor on the right changes the
// selected one. Every change goes to automatic switching at once and is saved with the
// preferences. The preference check boxes write the preferences at once; "Start at login"
// shows whether the login entry really exists, not what was asked last.
//
// Rows of the rules list: row i < rules.size() is rule i, the last row is Default. Default
// has no conditions, so its condition fields are disabled and it cannot be moved or deleted.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pages/profiles/ProfilesScreenHost.h"
#include "platform/RunningApps.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/WindowImplBase.h"

class ProfilesPage : public ui::CContainerUI, public ui::INotifyUI, public ui::IDialogBuilderCallback {
public:
    static constexpr const char* kLayout = "XML\\ProfilesPage.xml";
    // How often the rule that matched last is looked at while the screen is shown.
    static constexpr unsigned kLastMatchPollMs = 500;

    ProfilesPage(ui::WindowImplBase& owner, ProfilesPageServices services);
    ~ProfilesPage() override;

    // What went wrong while building or binding the layout; empty when all is well.
    const std::string& buildError() const { return m_buildError; }

    // Shows the rules and preferences as they are now (the tray menu may have changed them).
    void refresh();
    // The selected row of the rules list (the last row is Default).
    int selectedRow() const { return m_selected; }

    void Notify(ui::TNotifyUI& msg) override;
    ui::CControlUI* CreateControl(std::string_view) override { return nullptr; }
    void DoEvent(ui::TEventUI& event) override;

private:
    struct Controls {
        ui::CListUI* rules = nullptr;
        ui::CButtonUI* addRunning = nullptr;
        ui::CButtonUI* addFile = nullptr;
        ui::CButtonUI* up = nullptr;
        ui::CButtonUI* down = nullptr;
        ui::CButtonUI* remove = nullptr;
        ui::CControlUI* runningPanel = nullptr;
        ui::CListUI* runningList = nullptr;
        ui::CButtonUI* runningAdd = nullptr;
        ui::CButtonUI* runningCancel = nullptr;
        ui::CEditUI* testPath = nullptr;
        ui::CButtonUI* test = nullptr;
        ui::CControlUI* testResult = nullptr;
        ui::CControlUI* lastMatch = nullptr;
        ui::CControlUI* ruleHeading = nullptr;
        // The condition edits in the order of kConditionFields (ProfilesPage.cpp).
        std::array<ui::CEditUI*, 6> fields{};
        ui::CCheckBoxUI* fullScreen = nullptr;
        ui::CCheckBoxUI* keep = nullptr;
        std::array<ui::CComboUI*, kFamilyCount> profiles{};
        ui::CCheckBoxUI* runAtLogin = nullptr;
        ui::CCheckBoxUI* startMinimised = nullptr;
        ui::CCheckBoxUI* closeToTray = nullptr;
        ui::CCheckBoxUI* autoSwitch = nullptr;
    };

    bool bindControls();
    std::vector<ProfileRule>& rules() { return m_services.host->preferences().rules; }
    bool isDefaultRow(int row) const;
    // The profiles of a row (the Default entry's for the last row).
    FamilyProfiles& profilesOf(int row);

    // The rules list and the editor (ProfilesPageRules.cpp).
    void fillRulesList();
    void selectRow(int row);
    void showSelected();
    void fillProfileCombo(Family family, const std::optional<int>& profile);
    void addRule(ProfileRule rule);
    void deleteSelected();
    void moveSelected(int by);
    void editField(size_t field, const std::string& text);
    void editFlag(ui::CControlUI* sender, bool on);
    void editProfile(Family family, int item);
    void rulesEdited();

    // The rest of the screen.
    void showRunningPrograms();
    void addSelectedRunningProgram();
    void addProgramFile();
    void testPath();
    void showLastMatch();
    void showPreferences();
    void setRunAtLogin(bool on);
    void setPreference(bool Preferences::*field, bool on);

    ui::CPaintManagerUI& m_pm;
    ui::WindowImplBase& m_owner;
    ProfilesPageServices m_services;
    Controls m_c;
    std::string m_buildError;
    int m_selected = 0;
    std::vector<platform::RunningApp> m_running;
    std::optional<size_t> m_shownLastMatch;
    bool m_lastMatchShown = false;
    bool m_showing = false;  // controls are being filled: their notifications are ours
};
