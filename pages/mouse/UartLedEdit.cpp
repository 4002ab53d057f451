// UartLedEdit_M41: building and binding, showing the store, and the notification table.
#include "pages/mouse/UartLedEdit.h"

#include <algorithm>
#include <utility>

#include "device/FamilyRegistry.h"
#include "sessions/mouse/StripEntry.h"
#include "ui/ControlBinder.h"
#include "ui/PaintManager.h"
#include "ui/XmlFile.h"

namespace {

// An option's position here is the direction value that onSelectChanged writes to the entry and
// showEntry reads back; showEntry clamps values above 6 to the last option.
constexpr std::array<std::string_view, 7> kDirectionNames = {
    "left2right", "right2left", "up2down", "down2up", "loop", "left_change_right", "down_change_up"};
// Position is the colour index stored for both the transition and the background colour, so the
// two option rows share one numbering.
constexpr std::array<std::string_view, 8> kColourNames = {"red",  "green",  "blue",  "yellow",
                                                          "cyan", "purple", "white", "orange"};
// Position is the group index that applyStripEffectRule works on; showEntry and onSelectChanged
// show index 6, the voice type group, only while voice control is on.
constexpr std::array<std::string_view, kStripParameterGroups> kGroupNames = {
    "uart_LED_direction_M41", "uart_LED_speed_M41",    "uart_LED_loop_count_corlor_M41",
    "uart_LED_RGB_M41",       "uart_LED_Step_RGB_M41", "uart_LED_transition_bg_color_M41",
    "uart_LED_voice_type_M41"};

// For ("result_led_switch_M41_", 3) this gives "result_led_switch_M41_3".
std::string numbered(std::string_view before, int n, std::string_view after = "") {
    return std::string(before) + std::to_string(n) + std::string(after);
}

// Walks up the parent chain from control; true when it meets ancestor, false once the chain ends,
// and false at once for a null control.
bool isInside(const ui::CControlUI* control, const ui::CControlUI* ancestor) {
    for (; control; control = control->GetParent())
        if (control == ancestor)
            return true;
    return false;
}

// Gives the position of control in the array, or -1; empty slots are skipped, so a null control
// never matches an unbound slot.
template <size_t N, typename T>
int indexOf(const std::array<T*, N>& controls, const ui::CControlUI* control) {
    for (size_t i = 0; i < N; ++i)
        if (controls[i] && controls[i] == control)
            return static_cast<int>(i);
    return -1;
}

// A loop-count box's text as a number: leading digits with an optional minus; none gives -1.
int typedNumber(const std::string& text) {
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    at += negative ? 1 : 0;
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return -1;
    long value = 0;
    // Digits are read up to the first non-digit, and the running value is capped at 100000: "12a"
    // gives 12, "-7" gives -7, "99999999" gives 100000.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 100000L);
    return static_cast<int>(negative ? -value : value);
}

Argb swatchColour(uint8_t r, uint8_t g, uint8_t b) {
    return MakeArgb(r, g, b);
}

}  // namespace

UartLedEdit_M41::UartLedEdit_M41(MouseSettings& settings, UartLedEditServices services)
    : m_settings(settings), m_services(std::move(services)) {}

// The manager holds the editor as a notifier, so the editor must leave that list before it goes.
UartLedEdit_M41::~UartLedEdit_M41() {
    if (m_manager)
        m_manager->RemoveNotifier(this);
}

// ---- building ----

void UartLedEdit_M41::SetManager(ui::CPaintManagerUI* manager, ui::CControlUI* parent) {
    // On a move to another manager, the editor first leaves the old one's notifier list, so the
    // old window's notifications stop reaching it.
    if (m_manager && m_manager != manager)
        m_manager->RemoveNotifier(this);
    CContainerUI::SetManager(manager, parent);
    if (!manager)
        return;
    manager->AddNotifier(this);
    // Built under the first manager only; later moves keep the controls already made.
    if (!m_built)
        build();
}

void UartLedEdit_M41::build() {
    // Built into the page's window, so the editor takes its fonts and default looks.
    m_built = true;
    ui::CDialogBuilder builder;
    ui::BuildResult content = builder.Create(kLayout, this, m_manager);
    // On failure, the error text becomes the container's own text and nothing is bound; Refresh,
    // showEntry and Notify then return at once because m_buildError is set.
    if (!content) {
        m_buildError = content.error;
        SetText("UartLedEdit_M41: " + content.error);
        return;
    }
    Add(content.root);
    bindControls(content.root);
    collectEffects();
}

void UartLedEdit_M41::bindControls(ui::CControlUI* root) {
    ui::ControlBinder binder(root);
    for (int k = 1; k <= 8; ++k) {
        m_modes[k - 1] = binder.Bind<ui::COptionUI>(numbered("result_uart_led_mode_M41_", k));
        m_effects[k - 1] = binder.Bind<ui::CComboUI>(numbered("result_led_switch_M41_", k));
    }
    m_currentEffect = binder.Bind<ui::CLabelUI>("current_uart_led_mode_M41");
    for (size_t i = 0; i < kGroupNames.size(); ++i)
        m_groups[i] = binder.Bind<ui::CContainerUI>(kGroupNames[i]);
    m_transitionBox = binder.Bind<ui::CContainerUI>("uart_LED_transition_color_M41");
    m_backgroundBox = binder.Bind<ui::CContainerUI>("uart_LED_bg_color_M41");
    for (size_t i = 0; i < kDirectionNames.size(); ++i)
        m_directions[i] = binder.Bind<ui::COptionUI>("result_uart_LED_direction_" +
                                                     std::string(kDirectionNames[i]) + "_M41");
    m_speed = binder.Bind<ui::CSliderUI>("result_uart_mode_speed_M41");
    m_directionLoops = binder.Bind<ui::CEditUI>("result_uart_LED_loop_count_direction_M41");
    m_colourLoops = binder.Bind<ui::CEditUI>("result_uart_LED_loop_count_color_M41");
    m_coloursInUse = binder.Bind<ui::CCheckBoxUI>("result_uart_LED_transition_bg_color_enable_M41");
    for (size_t i = 0; i < kColourNames.size(); ++i) {
        m_transitionColours[i] =
            binder.Bind<ui::COptionUI>("result_uart_LED_transition_" + std::string(kColourNames[i]) + "_M41");
        m_backgroundColours[i] =
            binder.Bind<ui::COptionUI>("result_uart_LED_bg_" + std::string(kColourNames[i]) + "_M41");
    }
    m_freeColour = binder.Bind<ui::CButtonUI>("result_uart_RGB_M41");
    m_steppedColour = binder.Bind<ui::CButtonUI>("result_uart_Step_RGB_M41");
    m_rhythm = binder.Bind<ui::COptionUI>("result_uart_LED_voice_rhythm_M41");
    m_classic = binder.Bind<ui::COptionUI>("result_uart_LED_voice_classic_M41");
    m_voiceEnable = binder.Bind<ui::CCheckBoxUI>("uart_LED_voice_enable_setting_M41");
    m_testEnable = binder.Bind<ui::CCheckBoxUI>("uart_LED_test_enable_setting_M41");
    m_voiceLevel = binder.Bind<ui::CSliderUI>("uart_LED_voice_level_setting_M41");
    m_voiceLevelText = binder.Bind<ui::CLabelUI>("uart_LED_voice_level_display_M41");
    m_power = binder.Bind<ui::CCheckBoxUI>("uart_LED_power_on_off_M41");
    // When the binder reports a failure, the error is kept, so Refresh, showEntry and Notify do
    // nothing rather than reach controls left null.
    if (!binder.Ok()) {
        m_buildError = std::string(kLayout) + ": " + binder.Describe();
        if (m_services.debugOutput)
            m_services.debugOutput(m_buildError + "\n");
    }
}

void UartLedEdit_M41::collectEffects() {
    // The first mode's combo lists the effects; the others get copies, and each effect's
    // user data is its rule text.
    ui::CComboUI* first = m_effects[0];
    if (!first)
        return;
    // Effect i of the first combo is effect i everywhere: its rule lands at m_rules[i], and every
    // other combo gets a copy at position i. A combo position therefore names the same effect and
    // entry in every mode.
    for (int i = 0; i < first->GetCount(); ++i) {
        ui::CControlUI* item = first->GetItemAt(i);
        m_rules.push_back(item->GetUserData());
        for (size_t k = 1; k < m_effects.size(); ++k) {
            if (!m_effects[k])
                continue;
            auto* copy = new ui::CListLabelElementUI;
            copy->SetText(item->GetRawText());  // language references stay live
            copy->SetVisible(item->IsOwnVisible());
            m_effects[k]->Add(copy);
        }
    }
}

// ---- showing the store ----

StripBytes& UartLedEdit_M41::entry() {
    // The current effect index is also the entry index. An index outside the entry list gets a
    // zeroed scratch entry, and anything written to it is lost at the next call, which zeroes it
    // again.
    const int index = m_settings.lightStrip.currentEntry;
    auto& entries = m_settings.lightStrip.strip.entries;
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        m_noEntry = {};
        return m_noEntry;
    }
    return entries[static_cast<size_t>(index)];
}

void UartLedEdit_M41::Refresh() {
    // An error from building or binding stops this before any bound control is used.
    if (!m_buildError.empty())
        return;
    const LightStripData& strip = m_settings.lightStrip;
    const int mode = m_settings.lighting.mode;
    // A mode outside 0 to 7 selects no mode option, and shown below stays -1.
    if (mode >= 0 && mode < 8)
        m_modes[static_cast<size_t>(mode)]->Selected(true, false);
    for (size_t k = 0; k < m_effects.size(); ++k)
        m_effects[k]->SelectItem(strip.modeData[k], false, false);
    const int shown = mode >= 0 && mode < 8 ? m_effects[static_cast<size_t>(mode)]->GetCurSel() : -1;
    // The shown mode's combo selection becomes the current entry, and -1 for no selection is
    // raised to 0. For mode 2 with item 5 selected in its combo, entry 5 is shown.
    m_settings.lightStrip.currentEntry = std::max(shown, 0);
    showEffectName();
    // voiceControl holds the level at 0, the voice switch at 1 and the test switch at 2; the label
    // reads the slider back rather than the stored byte.
    m_voiceLevel->SetValue(strip.voiceControl[0]);
    m_voiceLevelText->SetText(std::to_string(m_voiceLevel->GetValue()));
    m_voiceEnable->SetCheck(strip.voiceControl[1] != 0, false);
    m_testEnable->SetCheck(strip.voiceControl[2] != 0, false);
    showEntry();
}

// Names the item at the current entry in the current mode's combo; an out-of-range mode or an
// index with no item leaves the label empty.
void UartLedEdit_M41::showEffectName() {
    const int index = m_settings.lightStrip.currentEntry;
    const int mode = m_settings.lighting.mode;
    ui::CControlUI* item =
        mode >= 0 && mode < 8 ? m_effects[static_cast<size_t>(mode)]->GetItemAt(index) : nullptr;
    m_currentEffect->SetText(item ? item->GetRawText() : std::string());
}

void UartLedEdit_M41::enableColourChoice(bool enabled) {
    m_transitionBox->SetEnabled(enabled);
    m_backgroundBox->SetEnabled(enabled);
}

void UartLedEdit_M41::showEntry() {
    if (!m_buildError.empty())
        return;
    // An effect index past the rule list gets empty rule text; applyStripEffectRule then shows or
    // hides the parameter groups from whatever that text yields.
    const size_t effect = static_cast<size_t>(m_settings.lightStrip.currentEntry);
    applyStripEffectRule(parseStripEffectRule(effect < m_rules.size() ? m_rules[effect] : std::string()),
                         m_groups);
    NeedUpdate();

    const StripBytes& e = entry();
    // Direction values above 6 select the last option, as only seven exist.
    m_directions[static_cast<size_t>(std::min(strip::direction(e), 6))]->Selected(true, false);
    m_speed->SetValue(strip::speed(e));
    m_directionLoops->SetText(std::to_string(strip::directionLoops(e)));
    m_colourLoops->SetText(std::to_string(strip::colourLoops(e)));
    const bool inUse = strip::coloursInUse(e);
    m_coloursInUse->SetCheck(inUse, false);
    enableColourChoice(inUse);
    // The colour options are reselected only while the colours are in use; otherwise they keep
    // their last choice, disabled.
    if (inUse) {
        m_transitionColours[static_cast<size_t>(strip::transitionColour(e))]->Selected(true, false);
        m_backgroundColours[static_cast<size_t>(strip::backgroundColour(e))]->Selected(true, false);
    }
    m_freeColour->SetBkColor(swatchColour(e[0], e[1], e[2]));
    const auto stepped = strip::steppedColour(e);
    m_steppedColour->SetBkColor(swatchColour(stepped[0], stepped[1], stepped[2]));
    // Whether the voice group shows follows the store-wide voice switch, not the entry; the rhythm
    // or classic choice does come from the entry.
    const bool voice = m_settings.lightStrip.voiceControl[1] != 0;
    m_groups[6]->SetVisible(voice);
    if (voice)
        (strip::rhythm(e) ? m_rhythm : m_classic)->Selected(true, false);
    m_power->SetCheck(m_settings.lightStrip.strip.power != 0, false);
}

void UartLedEdit_M41::requestJob(int job) {
    // The job owns the store until it ends: the page root stays disabled meanwhile, and the
    // page enables it again when the main window reports the job's end.
    if (ui::CControlUI* root = m_manager->FindControl("device_Mouse_M41_page"))
        root->SetEnabled(false);
    // The job number goes as the first parameter of the M41 family's write notification.
    m_manager->SendNotify(nullptr, familyInfo(Family::M41).writeNotification, static_cast<uintptr_t>(job), 0,
                          true);
}

// ---- notifications ----

void UartLedEdit_M41::Notify(ui::TNotifyUI& msg) {
    if (!msg.pSender) {
        // After any job or read the store may hold news (an import, entries 16 and 21 after a
        // DPI colour change).
        if (ui::EqualsIgnoreCase(msg.sType, "Update_Profile") && m_settings.variant != 0)
            Refresh();
        return;
    }
    // The editor receives the whole window's notifications, so only senders inside it count, and
    // none count while the build has failed.
    if (!m_buildError.empty() || !isInside(msg.pSender, this))
        return;
    if (m_services.debugOutput)
        m_services.debugOutput(msg.pSender->GetName() + "-" + msg.sType + ";\n");
    const std::string& type = msg.sType;
    // valuechanging only mirrors the voice level in its label; valuechanged stores the value and
    // sends a job.
    if (type == "click")
        onClick(msg.pSender);
    else if (type == "selectchanged")
        onSelectChanged(msg.pSender);
    else if (type == "itemselect")
        onItemSelect(msg.pSender);
    else if (type == "valuechanged" && msg.pSender == m_speed) {
        strip::setSpeed(entry(), m_speed->GetValue());
        requestJob(12);
    } else if (type == "valuechanged" && msg.pSender == m_voiceLevel) {
        // The voice level is store-wide, not per entry, so it goes out with job 13 rather than 12.
        m_settings.lightStrip.voiceControl[0] = static_cast<uint8_t>(m_voiceLevel->GetValue());
        m_voiceLevelText->SetText(std::to_string(m_voiceLevel->GetValue()));
        requestJob(13);
    } else if (type == "valuechanging" && msg.pSender == m_voiceLevel)
        m_voiceLevelText->SetText(std::to_string(m_voiceLevel->GetValue()));
    else if (type == "textchanged")
        onTextChanged(msg.pSender);
    else if (type == "killfocus")
        onKillFocus(msg.pSender);
}

void UartLedEdit_M41::onClick(ui::CControlUI* sender) {
    if (sender == m_freeColour)
        pickFreeColour();
    else if (sender == m_steppedColour)
        pickSteppedColour();
}

// The free colour sits in the entry's first three bytes. When there is no picker or the user
// cancels, the entry is untouched and no job is sent.
void UartLedEdit_M41::pickFreeColour() {
    StripBytes& e = entry();
    Argb colour = swatchColour(e[0], e[1], e[2]);
    if (!m_services.pickColour || !m_services.pickColour(colour))
        return;
    e = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    m_freeColour->SetBkColor(swatchColour(e[0], e[1], e[2]));
    requestJob(12);
}

void UartLedEdit_M41::pickSteppedColour() {
    StripBytes& e = entry();
    const auto shown = strip::steppedColour(e);
    Argb colour = swatchColour(shown[0], shown[1], shown[2]);
    if (!m_services.pickColour || !m_services.pickColour(colour))
        return;
    strip::setSteppedColour(e, RedOf(colour), GreenOf(colour), BlueOf(colour));
    m_steppedColour->SetBkColor(swatchColour(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    requestJob(12);
}

// Check boxes pass the option cast too. They are handled first and count in both states, while the
// option groups below react only to the option just selected.
void UartLedEdit_M41::onSelectChanged(ui::CControlUI* sender) {
    auto* option = dynamic_cast<ui::COptionUI*>(sender);
    if (!option)
        return;
    const bool on = option->IsSelected();
    LightStripData& strip = m_settings.lightStrip;
    // Turning colours on reselects the stored transition and background options, as showEntry
    // does, so the enabled rows show the entry's values.
    if (sender == m_coloursInUse) {
        strip::setColoursInUse(entry(), on);
        requestJob(12);
        enableColourChoice(on);
        if (on) {
            m_transitionColours[static_cast<size_t>(strip::transitionColour(entry()))]->Selected(true, false);
            m_backgroundColours[static_cast<size_t>(strip::backgroundColour(entry()))]->Selected(true, false);
        }
    } else if (sender == m_voiceEnable) {
        strip.voiceControl[1] = on ? 1 : 0;
        // Showing the voice group selects rhythm or classic from the entry, so the group appears
        // with the entry's choice.
        m_groups[6]->SetVisible(on);
        if (on)
            (strip::rhythm(entry()) ? m_rhythm : m_classic)->Selected(true, false);
        requestJob(13);
    } else if (sender == m_testEnable) {
        strip.voiceControl[2] = on ? 1 : 0;
        requestJob(13);
    } else if (sender == m_power) {
        strip.strip.power = on ? 1 : 0;
        requestJob(14);
    } else if (!on) {
        // The rest are option groups: only the newly chosen option counts.
    } else if (int k = indexOf(m_modes, sender); k >= 0) {
        m_settings.lighting.mode = k;
        strip.currentEntry = std::max(m_effects[static_cast<size_t>(k)]->GetCurSel(), 0);
        showEffectName();
        requestJob(8);
        showEntry();
    } else if (int d = indexOf(m_directions, sender); d >= 0) {
        strip::setDirection(entry(), d);
        requestJob(12);
    } else if (int t = indexOf(m_transitionColours, sender); t >= 0) {
        chooseColour(t, true);
    } else if (int b = indexOf(m_backgroundColours, sender); b >= 0) {
        chooseColour(b, false);
    } else if (sender == m_rhythm || sender == m_classic) {
        strip::setRhythm(entry(), sender == m_rhythm);
        requestJob(12);
    }
}

void UartLedEdit_M41::chooseColour(int colour, bool transition) {
    StripBytes& e = entry();
    // The transition and the background colour must differ while both are offered: the
    // device shows nothing for an effect whose two colours are the same.
    ui::CContainerUI* otherBox = transition ? m_backgroundBox : m_transitionBox;
    const int other = transition ? strip::backgroundColour(e) : strip::transitionColour(e);
    // This is checked only while the other row is visible. With the background on red (0), picking
    // red for the transition reselects the previous transition option and writes nothing.
    if (otherBox->IsVisible() && colour == other) {
        const int previous = transition ? strip::transitionColour(e) : strip::backgroundColour(e);
        auto& options = transition ? m_transitionColours : m_backgroundColours;
        options[static_cast<size_t>(previous)]->Selected(true, false);
        return;
    }
    if (transition)
        strip::setTransitionColour(e, colour);
    else
        strip::setBackgroundColour(e, colour);
    requestJob(12);
}

// Only one of the eight effect combos counts, and a cleared selection (-1) is ignored.
void UartLedEdit_M41::onItemSelect(ui::CControlUI* sender) {
    const int k = indexOf(m_effects, sender);
    if (k < 0)
        return;
    const int chosen = m_effects[static_cast<size_t>(k)]->GetCurSel();
    if (chosen < 0)
        return;
    LightStripData& strip = m_settings.lightStrip;
    // Only the shown mode's combo changes the shown entry; a choice in another mode's combo just
    // records that mode's effect.
    if (k == m_settings.lighting.mode) {
        strip.currentEntry = chosen;
        showEffectName();
        showEntry();
    }
    // Every mode's choice is stored, and the whole effect table goes out as the page's private job
    // 102.
    strip.modeData[static_cast<size_t>(k)] = static_cast<uint8_t>(chosen);
    requestJob(kJobWriteModeData);
}

void UartLedEdit_M41::onTextChanged(ui::CControlUI* sender) {
    // Only the two loop-count boxes have a limit; any other sender gets 0 and is ignored.
    const int limit = sender == m_directionLoops ? strip::kMaxDirectionLoops
                      : sender == m_colourLoops  ? strip::kMaxColourLoops
                                                 : 0;
    if (!limit)
        return;
    const int n = typedNumber(sender->GetText());
    // Empty text and a lone "-" are left alone so typing can go on. A value over the limit, a
    // negative number or text that is not a number becomes the limit: "abc" and "-5" both show the
    // limit, while "0" shows "1".
    if (n > limit || (n < 0 && !sender->GetText().empty() && sender->GetText() != "-"))
        sender->SetText(std::to_string(limit));
    else if (n == 0)
        sender->SetText("1");
}

void UartLedEdit_M41::onKillFocus(ui::CControlUI* sender) {
    // The count is committed only when focus leaves a loop box, and an unchanged count sends no
    // job.
    const bool direction = sender == m_directionLoops;
    if (!direction && sender != m_colourLoops)
        return;
    StripBytes& e = entry();
    const int stored = direction ? strip::directionLoops(e) : strip::colourLoops(e);
    const int n = typedNumber(sender->GetText());
    if (n < 1) {
        // Nothing usable typed: the box shows the stored count again.
        sender->SetText(std::to_string(stored));
        return;
    }
    if (n == stored)
        return;
    if (direction)
        strip::setDirectionLoops(e, n);
    else
        strip::setColourLoops(e, n);
    requestJob(12);
}
