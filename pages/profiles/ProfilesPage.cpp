/*
 * Builds the Profiles screen from its layout, binds its controls by name and routes their
 * notifications to the rule editor and the preference setters. Edits are written straight into the
 * host's Preferences and reported to the host right away, and rules are read through rules() each
 * time. A timer keeps the last-matched rule line current while the page is visible. m_showing is
 * raised whenever the page sets control values itself, and Notify ignores everything while it is
 * up, so filling controls is not read back as a user edit.
 */
#include "pages/profiles/ProfilesPage.h"

#include "device/FamilyRegistry.h"
#include "pages/profiles/RuleSummary.h"
#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "ui/ControlBinder.h"
#include "ui/TextTable.h"

namespace {

constexpr unsigned kLastMatchTimer = 1;
// Names of the condition edits. Their order must match kConditionFields in ProfilesPageRules.cpp,
// since editField and showSelected use the same index for both.
constexpr std::array<const char*, 6> kConditionEdits = {"rule_name",   "rule_exe",   "rule_path",
                                                        "rule_folder", "rule_title", "rule_class"};

}  // namespace

ProfilesPage::ProfilesPage(ui::WindowImplBase& owner, ProfilesPageServices services)
    : m_pm(owner.GetPaintManager()), m_owner(owner), m_services(std::move(services)) {
    SetManager(&m_pm, nullptr);
    ui::CDialogBuilder builder;
    ui::BuildResult built = builder.Create(kLayout, this, &m_pm);
    // On a failed build the error is kept and the page stays empty; no notifier or timer is
    // registered, which the destructor relies on.
    if (!built) {
        m_buildError = built.error;
        return;
    }
    Add(built.root);
    // bindControls records its own error; returning here also skips the notifier and refresh,
    // matching the destructor's check of m_buildError.
    if (!bindControls())
        return;
    m_pm.AddNotifier(this);
    refresh();
}

ProfilesPage::~ProfilesPage() {
    if (m_buildError.empty()) {
        m_pm.KillTimer(this, kLastMatchTimer);
        m_pm.RemoveNotifier(this);
    }
}

bool ProfilesPage::bindControls() {
    // All binds run before Ok is checked, so one failed lookup does not stop the remaining
    // controls from being looked up.
    ui::ControlBinder b(this);
    m_c.rules = b.Bind<ui::CListUI>("profiles_rules");
    m_c.addRunning = b.Bind<ui::CButtonUI>("profiles_add_running");
    m_c.addFile = b.Bind<ui::CButtonUI>("profiles_add_file");
    m_c.up = b.Bind<ui::CButtonUI>("profiles_up");
    m_c.down = b.Bind<ui::CButtonUI>("profiles_down");
    m_c.remove = b.Bind<ui::CButtonUI>("profiles_delete");
    m_c.runningPanel = b.Bind<ui::CContainerUI>("profiles_running_panel");
    m_c.runningList = b.Bind<ui::CListUI>("profiles_running_list");
    m_c.runningAdd = b.Bind<ui::CButtonUI>("profiles_running_add");
    m_c.runningCancel = b.Bind<ui::CButtonUI>("profiles_running_cancel");
    m_c.testPath = b.Bind<ui::CEditUI>("profiles_test_path");
    m_c.test = b.Bind<ui::CButtonUI>("profiles_test");
    m_c.testResult = b.Bind<ui::CControlUI>("profiles_test_result");
    m_c.lastMatch = b.Bind<ui::CControlUI>("profiles_last_match");
    m_c.ruleHeading = b.Bind<ui::CControlUI>("profiles_rule_heading");
    for (size_t i = 0; i < kConditionEdits.size(); ++i)
        m_c.fields[i] = b.Bind<ui::CEditUI>(kConditionEdits[i]);
    m_c.fullScreen = b.Bind<ui::CCheckBoxUI>("rule_fullscreen");
    m_c.keep = b.Bind<ui::CCheckBoxUI>("rule_keep");
    // One combo per family, named from the family's code and stored at familyIndex so that Notify
    // and showSelected can find it by Family.
    for (const FamilyInfo& info : kFamilies)
        m_c.profiles[familyIndex(info.family)] =
            b.Bind<ui::CComboUI>("rule_profile_" + std::string(info.code));
    m_c.runAtLogin = b.Bind<ui::CCheckBoxUI>("pref_run_at_login");
    m_c.startMinimised = b.Bind<ui::CCheckBoxUI>("pref_start_minimised");
    m_c.closeToTray = b.Bind<ui::CCheckBoxUI>("pref_close_to_tray");
    m_c.autoSwitch = b.Bind<ui::CCheckBoxUI>("pref_auto_switch");
    if (!b.Ok())
        m_buildError = std::string(kLayout) + ": " + b.Describe();
    return b.Ok();
}

void ProfilesPage::refresh() {
    if (!m_buildError.empty())
        return;
    // The page is built before its window exists; the poll starts once it is shown.
    if (!m_pm.HasTimer(this, kLastMatchTimer))
        m_pm.SetTimer(this, kLastMatchTimer, kLastMatchPollMs);
    // The list is filled first so that its selectRow refreshes the editor, then the check boxes
    // are set. Clearing m_lastMatchShown forces the last-match line to redraw.
    fillRulesList();
    showPreferences();
    m_lastMatchShown = false;
    showLastMatch();
}

void ProfilesPage::DoEvent(ui::TEventUI& event) {
    if (event.Type == ui::EventType::Timer && event.wParam == kLastMatchTimer) {
        // The timer keeps running while the page is hidden; polls are simply skipped until it is
        // visible again.
        if (IsVisible())
            showLastMatch();
        return;
    }
    CContainerUI::DoEvent(event);
}

void ProfilesPage::Notify(ui::TNotifyUI& msg) {
    // A null sender or a failed build also ends here, so no handler touches unbound controls.
    if (m_showing || !msg.pSender || !m_buildError.empty())
        return;
    ui::CControlUI* sender = msg.pSender;
    const std::string_view type = msg.sType;
    if (type == "click") {
        if (sender == m_c.addRunning)
            showRunningPrograms();
        else if (sender == m_c.runningAdd)
            addSelectedRunningProgram();
        else if (sender == m_c.runningCancel)
            m_c.runningPanel->SetVisible(false);
        else if (sender == m_c.addFile)
            addProgramFile();
        else if (sender == m_c.remove)
            deleteSelected();
        else if (sender == m_c.up)
            moveSelected(-1);
        else if (sender == m_c.down)
            moveSelected(1);
        else if (sender == m_c.test)
            testPath();
    } else if (type == "return" && sender == m_c.testPath) {
        testPath();
    } else if (type == "itemselect") {
        if (sender == m_c.rules) {
            selectRow(m_c.rules->GetCurSel());
            return;
        }
        for (Family family : kAllFamilies)
            if (sender == m_c.profiles[familyIndex(family)])
                editProfile(family, m_c.profiles[familyIndex(family)]->GetCurSel());
    } else if (type == "itemactivate") {
        // Activating an element of the running-programs list adds it as a rule, like the Add
        // button; elements of other lists are ignored.
        auto* item = dynamic_cast<ui::CListElementUI*>(sender);
        if (item && item->GetOwner() == m_c.runningList)
            addSelectedRunningProgram();
    } else if (type == "textchanged") {
        for (size_t i = 0; i < m_c.fields.size(); ++i)
            if (sender == m_c.fields[i])
                editField(i, sender->GetText());
    } else if (type == "selectchanged") {
        // wParam is nonzero when the box has become checked.
        const bool on = msg.wParam != 0;
        if (sender == m_c.fullScreen || sender == m_c.keep)
            editFlag(sender, on);
        else if (sender == m_c.runAtLogin)
            setRunAtLogin(on);
        else if (sender == m_c.startMinimised)
            setPreference(&Preferences::startMinimised, on);
        else if (sender == m_c.closeToTray)
            setPreference(&Preferences::closeToTray, on);
        else if (sender == m_c.autoSwitch)
            m_services.host->setAutoSwitch(on);
    }
}

void ProfilesPage::showRunningPrograms() {
    // Without a RunningApps service the list is empty, which leaves the Add button disabled below.
    m_running = m_services.runningApps ? m_services.runningApps->list() : std::vector<platform::RunningApp>{};
    m_c.runningList->RemoveAll();
    for (const platform::RunningApp& app : m_running) {
        auto* item = new ui::CListLabelElementUI;
        // Rows are named from 1, with the count taken before adding: the third program becomes
        // "profiles_running_3".
        item->SetName("profiles_running_" + std::to_string(m_c.runningList->GetCount() + 1));
        const std::string name(fileNameOf(app.exePath));
        item->SetText(app.title.empty() ? name : name + "  —  " + app.title);
        item->SetToolTip(app.exePath);
        m_c.runningList->Add(item);
    }
    if (!m_running.empty())
        m_c.runningList->SelectItem(0, false, false);
    m_c.runningAdd->SetEnabled(!m_running.empty());
    m_c.runningPanel->SetVisible(true);
}

void ProfilesPage::addSelectedRunningProgram() {
    const int index = m_c.runningList->GetCurSel();
    // The index is checked against m_running, since the list rows and m_running are only paired by
    // position.
    if (index < 0 || static_cast<size_t>(index) >= m_running.size())
        return;
    m_c.runningPanel->SetVisible(false);
    addRule(ruleForProgram(m_running[static_cast<size_t>(index)].exePath));
}

void ProfilesPage::addProgramFile() {
    platform::FileDialogs& dialogs =
        m_services.fileDialogs ? *m_services.fileDialogs : platform::systemFileDialogs();
    platform::FileDialogRequest request{
        .kind = platform::FileDialogRequest::Kind::Open,
        .filterName = ui::Text("*753"),
        .filterPattern = "*.exe",
        .title = ui::Text("*756"),
        .defaultExtension = "exe",
        .owner = m_owner.GetHost() ? m_owner.GetHost()->NativeHandle() : nullptr};
    const std::filesystem::path path = dialogs.ask(request);
    if (path.empty())
        return;
    const std::u8string text = path.u8string();
    // The UTF-8 bytes are copied as they are into a std::string, which ruleForProgram takes as the
    // program's path.
    addRule(ruleForProgram(std::string(text.begin(), text.end())));
}

void ProfilesPage::testPath() {
    const std::string path = m_c.testPath->GetText();
    if (path.empty()) {
        m_c.testResult->SetText("");
        return;
    }
    // The path alone stands for the window: title and class conditions cannot hold, and a
    // full-screen rule is taken as if the program were full screen.
    platform::ForegroundWindow window;
    window.exePath = path;
    window.fullScreen = true;
    const std::vector<ProfileRule>& all = rules();
    // Example: if rule 2 matches, the result shows rule 2's name and its profiles; with no match,
    // the Default entry's profiles are shown.
    if (const std::optional<size_t> match = findMatchingRule(all, window))
        m_c.testResult->SetText(ui::Text("*745") + " " + all[*match].name + "  »  " +
                                describeProfiles(all[*match].profiles));
    else
        m_c.testResult->SetText(ui::Text("*746") + "  »  " +
                                describeProfiles(m_services.host->preferences().defaultProfiles));
}

void ProfilesPage::showLastMatch() {
    const std::optional<size_t> match = m_services.host->lastMatchedRule();
    // The poll redraws only when the matched index changed since the last draw; refresh and
    // rulesEdited clear m_lastMatchShown to force a redraw.
    if (m_lastMatchShown && match == m_shownLastMatch)
        return;
    m_lastMatchShown = true;
    m_shownLastMatch = match;
    const std::vector<ProfileRule>& all = rules();
    // An index at or beyond the rule count, such as 3 with two rules left after a deletion, shows
    // the no-match text instead of reading past the vector.
    m_c.lastMatch->SetText(match && *match < all.size() ? all[*match].name : ui::Text("*755"));
    // The auto-switch box is resynced on each redraw under m_showing, so its SetCheck notification
    // is not read as a user toggle.
    m_showing = true;
    m_c.autoSwitch->SetCheck(m_services.host->preferences().autoSwitch, false);
    m_showing = false;
}

void ProfilesPage::showPreferences() {
    const Preferences& preferences = m_services.host->preferences();
    m_showing = true;
    // Start at login reflects whether the system holds a login command, not a stored preference.
    m_c.runAtLogin->SetCheck(platform::runAtLoginCommand().has_value(), false);
    m_c.startMinimised->SetCheck(preferences.startMinimised, false);
    m_c.closeToTray->SetCheck(preferences.closeToTray, false);
    m_c.autoSwitch->SetCheck(preferences.autoSwitch, false);
    m_showing = false;
}

void ProfilesPage::setRunAtLogin(bool on) {
    platform::setRunAtLogin(on ? std::optional<std::string>(m_services.loginCommand) : std::nullopt);
    // The box shows what the system now holds, also when it refused.
    m_showing = true;
    m_c.runAtLogin->SetCheck(platform::runAtLoginCommand().has_value(), false);
    m_showing = false;
}

void ProfilesPage::setPreference(bool Preferences::*field, bool on) {
    // The member pointer picks which flag to write, and the preferences are saved at once.
    m_services.host->preferences().*field = on;
    m_services.host->save();
}
