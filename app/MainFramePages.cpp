// The family pages are views of their families' device sides, built lazily: the layout's
// page tags make each family's device side and its page's place in "tab_switch"; the page
// shown at start is built before the first paint, any other the first time it is shown. The
// start-up read works on the device sides after the first paint, built pages or not.
#include <utility>

#include "app/AppMessages.h"
#include "app/MainFrame.h"

void MainFrame::BuildPage(size_t slot) {
    PageFactory factory = std::exchange(m_pageFactories[slot], nullptr);
    ui::CContainerUI* place = m_pageControls[slot];
    if (!factory || !place)
        return;
    // The page builds its layout with this window's paint manager: texts and fonts come in
    // the language chosen by then, as if it had been there when the language changed.
    CreatedPage created = factory(*this);
    if (created.control && created.page && place->Add(created.control)) {
        m_pages[slot] = created.page;
        countBuiltPage();
        // The store may have been read long before: the page shows it now.
        created.page->showStore();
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
    // A running request may be reading or writing this family's store, which a page binding
    // its layout sets up: the page is built at the requests' end, its place shown meanwhile.
    if (!isJobRunning())
        BuildPage(slot);
    else if (m_pageFactories[slot])
        m_buildAfterJob = slot;
    if (!m_pageControls[slot])
        return false;
    m_tabs->SelectItem(m_tabs->GetItemIndex(m_pageControls[slot]));
    return true;
}

void MainFrame::BuildDeferredPage() {
    if (std::optional<size_t> slot = std::exchange(m_buildAfterJob, std::nullopt); slot && !m_closing)
        BuildPage(*slot);
}

void MainFrame::StartUpRead() {
    if (!GetHost() || m_startReadStarted || m_closing)
        return;
    m_startReadStarted = true;
    StartReadAll();
}
