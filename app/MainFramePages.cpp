// The family pages are built lazily: the layout's page tags only make each page's place in
// "tab_switch"; the page shown at start is built before the first paint, the others one per
// idle message after it (the window answers clicks and repaints in between), and the
// start-up read-all starts once the last one is built. A page the user asks for earlier is
// built at once.
#include <utility>

#include "app/AppMessages.h"
#include "app/MainFrame.h"

bool MainFrame::allPagesBuilt() const {
    for (const PageFactory& factory : m_pageFactories)
        if (factory)
            return false;
    return true;
}

void MainFrame::BuildPage(size_t slot) {
    PageFactory factory = std::exchange(m_pageFactories[slot], nullptr);
    ui::CContainerUI* place = m_pageControls[slot];
    if (!factory || !place)
        return;
    // The page builds its layout with this window's paint manager: texts and fonts come in
    // the language chosen by then, as if it had been there when the language changed.
    CreatedPage created = factory(*this);
    if (created.control && place->Add(created.control)) {
        m_pages[slot] = created.page;
        return;
    }
    delete created.control;
    // No page: no place either, so the switcher never shows an empty one.
    m_pageControls[slot] = nullptr;
    m_tabs->Remove(place);
}

bool MainFrame::ShowFamilyPage(size_t slot) {
    if (slot >= kFamilyCount || !m_pageControls[slot])
        return false;
    BuildPage(slot);
    if (!m_pageControls[slot])
        return false;
    m_tabs->SelectItem(m_tabs->GetItemIndex(m_pageControls[slot]));
    return true;
}

void MainFrame::BuildNextPage() {
    if (!GetHost() || m_startReadStarted || m_closing)
        return;
    // A job holds the pages' stores: the building goes on at its end.
    if (isJobRunning()) {
        m_buildAfterJob = true;
        return;
    }
    for (size_t slot = 0; slot < kFamilyCount; ++slot) {
        if (!m_pageFactories[slot])
            continue;
        // The read's progress window comes up with the first of these pages, not when the
        // read starts: a click in the window meanwhile is not lost to it appearing later.
        ShowProgress();
        BuildPage(slot);
        if (!allPagesBuilt()) {
            GetHost()->PostWhenIdle(kMsgBuildNextPage);
            return;
        }
        break;
    }
    // Every page is there: the start-up read covers all of them.
    m_startReadStarted = true;
    StartReadAll();
}
