// What the main window remembers between runs: the language, its place and size, and
// showing itself again from the tray.
#include <filesystem>

#include "app/MainFrame.h"
#include "pages/profiles/ProfilesPage.h"
#include "platform/Desktop.h"
#include "settings/LanguageChoice.h"
#include "settings/WindowPlacement.h"
#include "ui/Button.h"
#include "ui/PaintManager.h"

std::string MainFrame::StartLanguageFile() const {
    const std::filesystem::path languages = ui::CPaintManagerUI::GetResourcePath() / "Languages";
    return chooseStartLanguage(m_automation->preferences().language, platform::displayLanguageTag(),
                               [&languages](const std::string& name) {
                                   std::error_code error;
                                   return std::filesystem::is_regular_file(languages / name, error);
                               });
}

void MainFrame::ApplyStartLanguage() {
    const std::string file = StartLanguageFile();
    const bool firstOption = !m_languageOptionList.empty() && m_languageOptionList.front() &&
                             m_languageOptionList.front()->GetUserData() == file;
    for (ui::COptionUI* option : m_languageOptionList) {
        // Another language than the first takes its option's font too, as when clicked.
        if (option && option->GetUserData() == file && !firstOption) {
            SwitchLanguageByOption(option);
            return;
        }
    }
    ApplyLanguage(file);
    ShowLanguageInChoosers(file);
}

void MainFrame::RememberLanguage(const std::string& fileName) {
    if (m_automation->preferences().language == fileName)
        return;
    m_automation->preferences().language = fileName;
    m_automation->save();
}

void MainFrame::RestorePlace() {
    const std::optional<WindowPlace> saved = m_automation->preferences().window;
    if (!saved || !GetHost())
        return;
    const std::vector<platform::ScreenRect> monitors = platform::monitorWorkAreas();
    const WindowPlace place = placeOnScreen(*saved, monitors);
    GetHost()->Move({place.x, place.y, place.x + place.width, place.y + place.height});
    if (place.maximised)
        platform::moveWindowTo(GetHost()->NativeHandle(), place);
}

void MainFrame::RememberPlace() {
    if (!GetHost())
        return;
    std::optional<WindowPlace> place = platform::windowPlaceOf(GetHost()->NativeHandle());
    if (!place) {
        const ui::Rect r = GetHost()->GetWindowRect();
        place = WindowPlace{r.left, r.top, r.Width(), r.Height(), false};
    }
    if (place->width <= 0 || place->height <= 0)
        return;
    m_automation->preferences().window = place;
    m_automation->save();
}

void MainFrame::BringToFront() {
    ShowWindow(true, true);
    // Out of the taskbar too, when it was minimised there: placed again as it was.
    void* window = GetHost() ? GetHost()->NativeHandle() : nullptr;
    if (const std::optional<WindowPlace> place = platform::windowPlaceOf(window))
        platform::moveWindowTo(window, *place);
    // A file dialog or message box left open when the window was minimised is what waits for
    // the user: shown again over it (Wine leaves it hidden), or the window looks idle while a
    // dialog's loop still runs.
    platform::bringOpenDialogForward(window);
}

void MainFrame::ApplyLock(StartRequest::Lock lock) {
    if (lock != StartRequest::Lock::Keep)
        m_automation->setLocked(lock == StartRequest::Lock::Lock);
}

void MainFrame::ReceiveStartRequest(const StartRequest& request) {
    ApplyLock(request.lock);
    // The user started the program again to see it. A lock from a script, or the login
    // entry's "minimised", leaves the window where it is.
    if (request.plain())
        BringToFront();
}

bool MainFrame::ReceiveHandOver(std::string_view text) {
    const std::optional<StartRequest> request = decodeStartRequest(text);
    if (request)
        ReceiveStartRequest(*request);
    return request.has_value();
}

void MainFrame::Exit() {
    m_exiting = true;
    RequestClose(1);
}

void MainFrame::ShowProfilesScreen(bool show) {
    if (!m_profilesPage)
        return;
    if (show) {
        m_profilesPage->refresh();
        m_tabs->SelectItem(m_tabs->GetItemIndex(m_profilesPage));
        return;
    }
    const int family = m_deviceCombo->GetCurSel();
    if (family >= 0 && static_cast<size_t>(family) < kFamilyCount)
        ShowFamilyPage(static_cast<size_t>(family));
}
