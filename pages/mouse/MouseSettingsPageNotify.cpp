// MouseSettingsPage: the notification tables. A user action becomes a request that carries
// what it writes (the lighting, the key mode) or, for the kinds not moved over yet, changes
// the store and asks for a numbered job; either way the main window gets the family's write
// notification with the job number, and nothing here waits for the device.
#include <charconv>

#include "pages/mouse/ControlNameNumber.h"
#include "pages/mouse/KeyHoverIcon.h"
#include "pages/mouse/MouseSettingsPage.h"
#include "screens/keyedit/SharedPageFlags.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/GifAnim.h"
#include "ui/PaintManager.h"
#include "ui/Slider.h"

namespace {
// The Part's job number of a lighting change on the three pages.
constexpr int kLightingJob = 8;
}  // namespace

// Passes the page's family code so that the code part of the control name takes part in the match.
// The result is 0 when the name does not fit or the number falls outside lo..hi, and every caller
// uses 0 as its "not this control" test.
int MouseSettingsPage::numberIn(const std::string& name, std::string_view prefix, std::string_view suffix,
                                int lo, int hi) const {
    return numberInControlName(name, prefix, suffix, m_traits.code, lo, hi);
}

// Routes messages by their lower-cased type. A message without a sender is a window-wide broadcast
// (job end, mouse lost or read, language change, posted tasks), so it is handled before the
// isInside and build-error checks.
void MouseSettingsPage::Notify(ui::TNotifyUI& msg) {
    const std::string type = ui::ToLower(msg.sType);
    if (!msg.pSender) {
        onBroadcast(type);
        return;
    }
    // The window carries the other families' pages too; a page without its controls acts on
    // nothing.
    if (!isInside(msg.pSender, this) || !m_buildError.empty())
        return;
    const std::string& senderName = msg.pSender->GetName();
    // Echoes each sender notification as the name, the separator and the type in its original
    // case, but only when the traits give a separator and a debug sink is set.
    if (!m_traits.debugSeparator.empty() && m_services.debugOutput)
        m_services.debugOutput(senderName + std::string(m_traits.debugSeparator) + msg.sType + "\n");
    // All names are compared in lower case, so every table below also lowers the names it builds
    // with name().
    const std::string sender = ui::ToLower(senderName);
    if (type == "click")
        onClick(msg.pSender, sender);
    else if (type == "selectchanged")
        onSelectChanged(msg.pSender, sender);
    else if (type == "itemselect" && sender == ui::ToLower(name("result_DPI_count_setting"))) {
        // The level-count combo lists counts starting at one, so selection index 2 gives 3 levels.
        // No selection (index -1) or a sender that is not a combo gives 0, which is ignored.
        auto* combo = dynamic_cast<ui::CComboUI*>(msg.pSender);
        const int count = combo ? combo->GetCurSel() + 1 : 0;
        if (count < 1)
            return;
        // A new count also makes the highest enabled level the current one: picking 3 levels sets
        // currentLevel to 3.
        m_settings.levels.levelCount = count;
        m_settings.levels.currentLevel = count;
        enableLevels();
        // -1 marks that no single level was edited. The slider and colour paths store the edited
        // level's number here instead.
        m_settings.pendingDpiLevel = -1;
        requestJob(2);
        sendDpiColorNotice();
    } else if (type == "valuechanged")
        onValueChanged(msg.pSender, sender);
    else if (type == "valuechanging")
        onValueChanging(msg.pSender, sender);
    else if (type == "mouseenter" || type == "mouseleave")
        onHover(sender, type == "mouseenter");
    else if (type == "textchanged")
        onTextChanged(msg.pSender, sender);
    else if (type == "killfocus")
        onKillFocus(msg.pSender, sender);
}

void MouseSettingsPage::onBroadcast(const std::string& type) {
    // The task notification carries this page's lower-cased code, so each page drains only its own
    // queue.
    const std::string code = ui::ToLower(m_traits.code);
    if (type == "update_profile") {
        // Arrives after a job has run, so onJobsFinished can take up what the job thread left
        // behind.
        onJobsFinished();
    } else if (type == ui::ToLower(familyInfo(m_traits.family).lostNotification)) {
        // The mouse is gone: the whole page is disabled, so no control can queue jobs for it.
        m_settings.connected = false;
        setRootEnabled(false);
    } else if (type == ui::ToLower(familyInfo(m_traits.family).readNotification)) {
        // A finished read enables the page and copies the freshly read store into every control.
        m_settings.connected = true;
        setRootEnabled(true);
        RefreshPage();
    } else if (type == "change_language_profile") {
        // Only an enabled page reads its store here: a disabled one is without its mouse or
        // waiting for a job that writes the store on the job thread; that job's end shows the
        // new language.
        if (m_c.root && m_c.root->IsEnabled()) {
            resetTabLooks();
            refreshKeyGrid();
        } else {
            m_languageChangePending = true;
        }
    } else if (type == "mousepagetask_" + code) {
        runPostedTasks();
    }
}

void MouseSettingsPage::onClick(ui::CControlUI* sender, const std::string& n) {
    auto is = [&](std::string_view base) { return n == ui::ToLower(name(base)); };
    // Tab profile1..profileTabs switches to key mode k-1 (profile2 selects mode 1) and sends it as
    // job 1. It first shows section 0, where the key grid lives.
    if (int k = numberIn(n, "profile", "", 1, m_traits.profileTabs)) {
        showSection(0);
        chooseKeyMode(k - 1, true);
    } else if (is("profile")) {
        // The single-profile tab only redraws. The mode itself is chosen by the option_profile
        // options.
        showSection(0);
        resetTabLooks();
        refreshKeyGrid();
    } else if (is("macro_manager") || is("advanced_Settings") || is("led_Settings") ||
               is("fire_macro_Settings")) {
        resetTabLooks();
        showTabSelected(dynamic_cast<ui::CButtonUI*>(sender));
        if (is("macro_manager")) {
            showSection(m_traits.macroSection);
        } else if (is("advanced_Settings")) {
            showSection(m_traits.advancedSection);
        } else if (is("led_Settings")) {
            // The light-strip section replaces the plain lighting one only when the family has one
            // (stripSection >= 0) and the store reports a non-zero variant. In that case the
            // editor is refreshed before it is shown.
            const bool strip = m_traits.stripSection >= 0 && m_settings.variant != 0;
            if (strip && m_stripEditor)
                m_stripEditor->Refresh();
            showSection(strip ? m_traits.stripSection : m_traits.lightingSection);
        } else {
            showSection(m_traits.fireSection);
            // A fire section opened with no macro chosen starts on the first one, so the shared
            // screens see index 0 rather than a negative one.
            if (m_settings.selectedFireMacro < 0)
                m_settings.selectedFireMacro = 0;
            m_shared->fireSectionShown();
        }
    } else if (is("save_data")) {
        // Save sends job 10 and import sends job 11, each only after a path was chosen.
        chooseConfigFile(true, 10);
    } else if (is("import_data")) {
        chooseConfigFile(false, 11);
    } else if (is("web_data")) {
        if (m_services.openAddress && !m_services.websiteAddress.empty())
            m_services.openAddress(m_services.websiteAddress);
    } else if (m_pointerControls.onClick(n)) {
        // the pointer settings are back to their defaults and shown
    } else if (int level = numberIn(n, "result_dpi", "_color", 1, 7)) {
        pickLevelColour(level);
    } else if (int icon = numberIn(n, "result_report_icon_rate", "", 1, 4)) {
        clickReportIcon(icon);
    } else {
        // Reset button k (counted from zero) sends resetJobs[k]. Families with resetSetsConfigPath
        // first point configPath at factory file k+1, so the second button loads factory file 2.
        for (size_t k = 0; k < m_traits.resetButtons.size(); ++k) {
            if (n != ui::ToLower(m_traits.resetButtons[k]))
                continue;
            if (m_traits.resetSetsConfigPath)
                m_settings.configPath = m_settings.factoryFilePath(static_cast<int>(k) + 1);
            requestJob(m_traits.resetJobs[k]);
            return;
        }
        // Key buttons are named profile_key_<code>_<n> and their icons
        // profile_key_icon_<code>_<n>, with n from 1 to keyCount. Trailing text or an n out of
        // range gives 0, and the click is ignored.
        const std::string keyPrefix = "profile_key_" + ui::ToLower(m_traits.code) + "_";
        const std::string iconPrefix = "profile_key_icon_" + ui::ToLower(m_traits.code) + "_";
        int p = 0;
        auto position = [&](const std::string& prefix) {
            if (!n.starts_with(prefix))
                return 0;
            int v = 0;
            auto [ptr, ec] = std::from_chars(n.data() + prefix.size(), n.data() + n.size(), v);
            return ec == std::errc() && ptr == n.data() + n.size() && v >= 1 && v <= m_settings.keyCount ? v
                                                                                                         : 0;
        };
        if ((p = position(keyPrefix))) {
            // A key button drops its hover look before the assignment dialog opens over it.
            onHover(n, false);
            assignKey(p - 1);
        } else if ((p = position(iconPrefix))) {
            assignKey(p - 1);
        }
    }
}

// Sets the mode in the store and redraws the tabs and the key grid at once. When asked, it then
// queues a KeyMode request under job 1 that carries the mode itself.
void MouseSettingsPage::chooseKeyMode(int mode, bool sendJob) {
    m_settings.keyMode = mode;
    resetTabLooks();
    refreshKeyGrid();
    if (sendJob)
        request(1, mouse_request::KeyMode{mode});
}

void MouseSettingsPage::onSelectChanged(ui::CControlUI* sender, const std::string& n) {
    auto is = [&](std::string_view base) { return n == ui::ToLower(name(base)); };
    const bool on = isSelected(sender);
    // The pointer controls see every selection change first and stop the search when the name is
    // theirs.
    if (m_pointerControls.onSelectChanged(n, on))
        return;
    if (int k = numberIn(n, "option_profile", "", 1, m_traits.profileOptions)) {
        // An option group reports the option losing the selection too; only the new one acts.
        if (on)
            chooseKeyMode(k - 1, true);
    } else if (int slot = numberIn(n, "result_fire_continue", "", 1, 3)) {
        // Toggling continuous fire on slot s also copies that slot's count and time boxes into the
        // store. It then sends job 3+s, so slot 1 is job 4 and slot 3 is job 6.
        FireSlotBoxes& boxes = m_settings.fireBoxes[static_cast<size_t>(slot - 1)];
        boxes.continuous = on;
        readFireBoxes(slot);
        requestJob(3 + slot);
    } else if (int level = numberIn(n, "result_dpi", "_check", 1, 7)) {
        // Only the newly checked level acts: it becomes current, and job 2 writes the level table.
        if (!on)
            return;
        m_settings.levels.currentLevel = level;
        m_settings.pendingDpiLevel = -1;
        sendDpiColorNotice();
        requestJob(2);
    } else if (int rate = numberIn(n, "result_report_rate", "", 1, 4)) {
        if (!on)
            return;
        // Report-rate option k stores rate k-1 (option 1 is rate 0) and sends job 7.
        m_settings.reportRate = rate - 1;
        refreshReportRateIcons();
        requestJob(7);
    } else if (is("result_LED_light_all") || is("result_LED_light_half")) {
        if (!on)
            return;
        // The request names the brightness: 1 for full and 0 for half.
        request(kLightingJob, mouse_request::Lighting{.brightness = is("result_LED_light_all") ? 1 : 0});
    } else {
        // A mode whose traits value is negative takes its value from the option's user data,
        // parsed as decimal.
        for (const LedModeOption& mode : m_traits.ledModes) {
            if (n != ui::ToLower(mode.name))
                continue;
            if (on) {
                request(kLightingJob,
                        mouse_request::Lighting{
                            .mode = mode.value >= 0 ? mode.value : parseDecimal(sender->GetUserData())});
            }
            return;
        }
        if (!m_traits.hasKeySwitchModes)
            return;
        for (std::string_view base : kKeySwitchOptionBases) {
            if (!is(base))
                continue;
            // Choosing the back or forward key-switch mode clears the back-key light switch
            // option. Afterwards all eight options are read into the store and job 12 is sent.
            if (on && (is("result_back_key_switch_mode") || is("result_forward_key_switch_mode")))
                m_c.keySwitch[static_cast<size_t>(KeySwitchOption::BackKeyLightSwitch)]->Selected(
                    false, true);  // its own notification sends its own job 12
            readKeySwitchOptions();
            requestJob(12);
            return;
        }
    }
}

void MouseSettingsPage::readKeySwitchOptions() {
    // Copies each option's selected state into the store by index, which follows the order of
    // KeySwitchOption.
    for (size_t i = 0; i < kKeySwitchOptionBases.size(); ++i)
        m_settings.keySwitch[i] = isSelected(m_c.keySwitch[i]);
}

void MouseSettingsPage::onValueChanged(ui::CControlUI* sender, const std::string& n) {
    auto is = [&](std::string_view base) { return n == ui::ToLower(name(base)); };
    // The speed slider sends a lighting request with its value. A level slider instead stores its
    // code, updates the value box as onValueChanging does, marks that level pending and sends job
    // 2.
    const int value = sliderValue(sender);
    if (m_pointerControls.onValueChanged(n, value))
        return;
    if (is("result_mode_speed")) {
        request(kLightingJob, mouse_request::Lighting{.speed = value});
    } else if (int level = numberIn(n, "result_dpi", "_slider", 1, 7)) {
        // A level beyond those the store holds is ignored.
        if (static_cast<size_t>(level) > m_settings.levels.levels.size())
            return;
        m_settings.levels.levels[static_cast<size_t>(level - 1)].code = value;
        onValueChanging(sender, n);
        m_settings.pendingDpiLevel = level;
        requestJob(2);
    }
}

void MouseSettingsPage::onValueChanging(ui::CControlUI* sender, const std::string& n) {
    const int value = sliderValue(sender);
    // These slider names carry no code suffix, and their read-outs are updated only when the
    // layout has them.
    if (n == "led_light") {
        if (m_c.lightReadout)
            m_c.lightReadout->SetText(std::to_string(value));
    } else if (n == "led_speed") {
        if (m_c.speedReadout)
            m_c.speedReadout->SetText(std::to_string(value));
    } else if (int level = numberIn(n, "result_dpi", "_slider", 1, 7)) {
        // The level's box shows the table's text for the slider code. A code the table lacks
        // leaves the box as it was.
        if (const std::string* text = m_dpiValueTable.find(value))
            m_c.levels[static_cast<size_t>(level - 1)].edit->SetText(*text);
    }
}

void MouseSettingsPage::onHover(const std::string& n, bool enter) {
    if (n == ui::ToLower(name("mouse_led_gif_button"))) {
        // Hovering the GIF button plays the lighting animation, and leaving it stops the
        // animation.
        enter ? m_c.ledGif->PlayGif() : m_c.ledGif->StopGif();
        return;
    }
    const std::string prefix = "profile_key_" + ui::ToLower(m_traits.code) + "_";
    if (!n.starts_with(prefix))
        return;
    int p = 0;
    auto [ptr, ec] = std::from_chars(n.data() + prefix.size(), n.data() + n.size(), p);
    // Only key buttons change look on hover, and n must lie in 1..keyIcons.size(). A layout
    // without key icons therefore ignores hover.
    if (ec != std::errc() || ptr != n.data() + n.size() || p < 1 || p > static_cast<int>(m_c.keyIcons.size()))
        return;
    showKeyHoverLook(m_c.keyIcons[static_cast<size_t>(p - 1)], enter);
}

void MouseSettingsPage::onTextChanged(ui::CControlUI* sender, const std::string& n) {
    // Clamps while the user types. A count of 16 or more, or below 0, becomes 15. A time above
    // 4096, or below 0, becomes 4096 (for example, 5000 shows as 4096).
    const int value = parseDecimal(sender->GetText());
    if (numberIn(n, "result_fire_count", "", 1, 3)) {
        if (value >= 16 || value < 0)
            sender->SetText("15");
    } else if (numberIn(n, "result_fire_time", "", 1, 3)) {
        if (value > 4096 || value < 0)
            sender->SetText("4096");
    }
}

void MouseSettingsPage::onKillFocus(ui::CControlUI* sender, const std::string& n) {
    // Leaving a count or time box writes the slot: its boxes go into the store and job 3+slot is
    // sent.
    int slot = numberIn(n, "result_fire_count", "", 1, 3);
    if (slot && parseDecimal(sender->GetText()) == 1) {
        // A single shot is no rapid fire: the box shows the smallest burst and nothing is sent.
        sender->SetText("2");
        return;
    }
    if (!slot)
        slot = numberIn(n, "result_fire_time", "", 1, 3);
    if (!slot)
        return;
    readFireBoxes(slot);
    requestJob(3 + slot);
}

void MouseSettingsPage::readFireBoxes(int slot) {
    FireSlotBoxes& boxes = m_settings.fireBoxes[static_cast<size_t>(slot - 1)];
    const FireSlotControls& controls = m_c.fire[static_cast<size_t>(slot - 1)];
    // The store keeps the box texts exactly as typed. They are turned into numbers only when the
    // job runs.
    boxes.count = controls.count->GetText();
    boxes.time = controls.time->GetText();
}

void MouseSettingsPage::pickLevelColour(int level) {
    if (static_cast<size_t>(level) > m_settings.levels.levels.size() || !m_services.pickColour)
        return;
    // The picker starts from the level's stored red, green and blue. If the user cancels, the
    // store, the swatch and the device stay as they were.
    DpiLevel& l = m_settings.levels.levels[static_cast<size_t>(level - 1)];
    Argb colour =
        MakeArgb(static_cast<uint8_t>(l.red), static_cast<uint8_t>(l.green), static_cast<uint8_t>(l.blue));
    if (!m_services.pickColour(colour))
        return;
    l.red = RedOf(colour);
    l.green = GreenOf(colour);
    l.blue = BlueOf(colour);
    // The swatch is painted opaque, whatever alpha the picker returned.
    m_c.levels[static_cast<size_t>(level - 1)].colour->SetBkColor(0xFF000000u | (colour & 0x00FFFFFFu));
    m_settings.pendingDpiLevel = level;
    requestJob(2);
    // The DPI colour notice concerns only the current level's colour, so changing another level's
    // colour sends no notice.
    if (level == m_settings.levels.currentLevel)
        sendDpiColorNotice();
}

void MouseSettingsPage::sendDpiColorNotice() {
    if (!m_traits.sendsDpiColorNotice)
        return;
    // The job 2 that goes with this notice (sent just before or just after it, in this same
    // handler, so before the job starts) also rewrites the strip entries that follow the DPI
    // colour: one job thread, no race with the level writes.
    m_settings.lightStrip.rewriteDpiEntries = true;
    // The notice goes out without a sender, so every listener in the window receives it.
    m_pm.SendNotify(nullptr, "Change_DPIColor_" + std::string(m_traits.code) + "_Data", 0, 2, true);
}

void MouseSettingsPage::assignKey(int position) {
    KeyMap* map = m_settings.activeKeyMap();
    // No record there (a profile the device does not hold, or a map cut short): nothing to edit.
    if (!map || position < 0 || position >= static_cast<int>(map->size()) || !m_services.assignKey)
        return;
    KeyAssignment& record = (*map)[static_cast<size_t>(position)];
    // The dialog edits the record in place through the context. Only when it reports a change is
    // the grid redrawn and job 3 sent.
    KeyEditContext context = m_shared->keyEditContext(record, &m_owner);
    if (!m_services.assignKey(context))
        return;
    refreshKeyGrid();
    // The job gets the record's own position field, which need not equal the grid index.
    m_settings.pendingPosition = static_cast<int>(record.position);
    requestJob(3);
}

void MouseSettingsPage::clickReportIcon(int k) {
    // Icon k stands for rate k-1. Clicking the icon already shown does nothing; otherwise it acts
    // like the matching report-rate option.
    if (m_settings.reportRate == k - 1)
        return;
    m_settings.reportRate = k - 1;
    refreshReportRateIcons();
    requestJob(7);
}

void MouseSettingsPage::chooseConfigFile(bool save, int job) {
    if (!m_services.askConfigFile)
        return;
    // An empty path, as when the dialog is cancelled, leaves configPath alone and sends no job.
    std::filesystem::path path = m_services.askConfigFile(save);
    if (path.empty())
        return;
    m_settings.configPath = std::move(path);
    requestJob(job);
}
