#pragma once
// The look of a mouse page's tab row: every tab shows its normal image in font 3; the tab of
// the shown section shows its hot image as its normal one, in font 4 and the hot text colour.
// The colours are those of the first profile tab as the layout gives them.

#include <vector>

#include "ui/Button.h"

class TabLooks {
public:
    // Remembers the images of `tab` (skipped when null) so that they can be restored.
    void add(ui::CButtonUI* tab);
    // The text colours every tab returns to, and the one the selected tab takes.
    void takeColoursFrom(const ui::CButtonUI* tab);

    void reset();
    // Shows `tab` selected; a button that is not one of the tabs is left alone.
    void showSelected(ui::CButtonUI* tab);
    bool empty() const { return m_tabs.empty(); }

private:
    struct Look {
        ui::CButtonUI* tab = nullptr;
        ui::ImageDesc normal, hot;
    };
    std::vector<Look> m_tabs;
    ui::Color m_textColor = 0;
    ui::Color m_hotTextColor = 0;
};
