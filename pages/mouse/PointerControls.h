#pragma once
// The four Windows pointer settings as every mouse page shows them: the precision check box,
// the speed and double-click sliders, the one-screen check box and the lines slider (disabled
// while a notch scrolls a screen), and the button that puts them back. Each change is applied
// to the system at once. The control names carry the page's family code:
// "mouse_system_speed_M72".

#include <string>
#include <string_view>

#include "settings/PointerSettings.h"
#include "ui/PaintManager.h"

class PointerControls {
public:
    // `scope` is the page whose controls these are; `code` their name suffix.
    PointerControls(ui::CPaintManagerUI& pm, ui::CControlUI* scope, std::string_view code,
                    PointerSettings& settings, platform::PointerSystem& system);

    // Shows the record; the pages call it whenever they are shown, as another page may have
    // changed it meanwhile.
    void refresh();
    // A notification of the page ("selectchanged", "valuechanged", "click"), sender name in
    // lower case; true when it was one of the pointer controls.
    bool onSelectChanged(const std::string& sender, bool selected);
    bool onValueChanged(const std::string& sender, int value);
    bool onClick(const std::string& sender);

private:
    std::string name(std::string_view base) const;
    bool is(const std::string& sender, std::string_view base) const;
    ui::CControlUI* find(std::string_view base) const;
    int sliderValue(std::string_view base) const;

    ui::CPaintManagerUI& m_pm;
    ui::CControlUI* m_scope;
    std::string m_code;
    PointerSettings& m_settings;
    platform::PointerSystem& m_system;
};
