/*
 * Dresses a page's tab row: reset returns every added tab to its recorded normal image, plain font
 * and text colour, and showSelected then marks one tab.
 */
#include "pages/mouse/TabLooks.h"

namespace {
constexpr int kTabFont = 3;
constexpr int kSelectedTabFont = 4;
}  // namespace

void TabLooks::add(ui::CButtonUI* tab) {
    if (tab)
        m_tabs.push_back({tab, tab->GetNormalImage(), tab->GetHotImage()});
}

void TabLooks::takeColoursFrom(const ui::CButtonUI* tab) {
    if (!tab)
        return;
    m_textColor = tab->GetTextColor();
    m_hotTextColor = tab->GetHotTextColor();
}

void TabLooks::reset() {
    for (Look& look : m_tabs) {
        look.tab->SetNormalImage(look.normal);
        look.tab->SetFont(kTabFont);
        look.tab->SetTextColor(m_textColor);
    }
}

void TabLooks::showSelected(ui::CButtonUI* tab) {
    for (Look& look : m_tabs) {
        if (look.tab != tab)
            continue;
        // The hot image becomes the normal one, so the selected tab keeps its hovered look until
        // reset puts the recorded image back.
        tab->SetNormalImage(look.hot);
        tab->SetFont(kSelectedTabFont);
        tab->SetTextColor(m_hotTextColor);
    }
}
