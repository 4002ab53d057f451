/*
 * Keeps one page's pointer controls and the shared PointerSettings record in step. refresh copies
 * the record into whichever of these controls the page has. Each handler matches the sender by
 * name, updates the record and applies it to the system at once. Control names are the base name
 * plus "_" and the page's code, and they are looked up only below the page's scope.
 */
#include "pages/mouse/PointerControls.h"

#include "ui/Button.h"
#include "ui/Slider.h"

PointerControls::PointerControls(ui::CPaintManagerUI& pm, ui::CControlUI* scope, std::string_view code,
                                 PointerSettings& settings, platform::PointerSystem& system)
    : m_pm(pm), m_scope(scope), m_code(code), m_settings(settings), m_system(system) {}

std::string PointerControls::name(std::string_view base) const {
    return std::string(base) + "_" + m_code;
}

// Senders arrive in lower case, so the composed name is lowered too: base "mouse_system_speed"
// with code "M72" matches "mouse_system_speed_m72".
bool PointerControls::is(const std::string& sender, std::string_view base) const {
    return sender == ui::ToLower(name(base));
}

ui::CControlUI* PointerControls::find(std::string_view base) const {
    return m_pm.FindSubControlByName(m_scope, name(base));
}

int PointerControls::sliderValue(std::string_view base) const {
    const auto* slider = dynamic_cast<const ui::CSliderUI*>(find(base));
    return slider ? slider->GetValue() : 0;
}

// Each control is optional here: a name the page lacks finds nothing and is skipped.
void PointerControls::refresh() {
    if (auto* precision = dynamic_cast<ui::COptionUI*>(find("result_mouse_system_iscontrol")))
        precision->Selected(m_settings.precision != 0, false);
    if (auto* speed = dynamic_cast<ui::CSliderUI*>(find("mouse_system_speed")))
        speed->SetValue(m_settings.speedLevel);
    if (auto* doubleClick = dynamic_cast<ui::CSliderUI*>(find("mouse_system_double_speed")))
        doubleClick->SetValue(m_settings.doubleClickLevel);
    auto* lines = dynamic_cast<ui::CSliderUI*>(find("mouse_system_screen_speed"));
    if (lines) {
        // While a notch scrolls a screen, the lines slider is disabled and keeps what it showed,
        // since the record's line count may be unset then.
        lines->SetEnabled(m_settings.oneScreen == 0);
        if (m_settings.oneScreen == 0)
            lines->SetValue(m_settings.scrollLines);
    }
    if (auto* oneScreen = dynamic_cast<ui::COptionUI*>(find("result_mouse_system_isscreen")))
        oneScreen->Selected(m_settings.oneScreen != 0, false);
}

bool PointerControls::onSelectChanged(const std::string& sender, bool selected) {
    // The record is shared by every mouse page and each slider change is in it already: a box
    // takes nothing from the sliders, which may still show what another page has changed since.
    if (is(sender, "result_mouse_system_iscontrol")) {
        m_settings.precision = selected ? 1 : 0;
    } else if (is(sender, "result_mouse_system_isscreen")) {
        m_settings.oneScreen = selected ? 1 : 0;
        // Read while a notch scrolled a screen, the record holds no line count: the slider's.
        if (!selected && m_settings.scrollLines < 1)
            m_settings.scrollLines = sliderValue("mouse_system_screen_speed");
        // Refreshing enables or disables the lines slider to match the new one-screen state.
        refresh();
    } else {
        return false;
    }
    ApplyPointerSettings(m_settings, m_system);
    return true;
}

bool PointerControls::onValueChanged(const std::string& sender, int value) {
    if (is(sender, "mouse_system_speed"))
        m_settings.speedLevel = value;
    else if (is(sender, "mouse_system_double_speed"))
        m_settings.doubleClickLevel = value;
    else if (is(sender, "mouse_system_screen_speed"))
        m_settings.scrollLines = value;
    else
        return false;
    ApplyPointerSettings(m_settings, m_system);
    return true;
}

bool PointerControls::onClick(const std::string& sender) {
    if (!is(sender, "result_default_mouse_system"))
        return false;
    // The reset changes the record, so refresh shows the restored values.
    ResetPointerSettings(m_settings, m_system);
    refresh();
    return true;
}
