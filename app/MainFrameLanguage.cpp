// Switching the language by an option or by the combo: both switch every text at once.
#include <set>

#include "app/LanguageService.h"
#include "app/MainFrame.h"
#include "keys/CurrentLanguage.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/TextTable.h"

int MainFrame::LanguageOptionCount() const {
    return static_cast<int>(m_languageOptionList.size());
}

namespace {

// A damaged or cut language file changes no text (at start the table is still empty, so the
// window would show bare ids, later the previous language would stay under the new name):
// English stands in for it, whichever chooser picked it.
void loadLanguageOrEnglish(std::string_view fileName) {
    constexpr std::string_view kFallback = "English.xml";
    if (!LanguageService::Obtain(fileName).Load(fileName) && fileName != kFallback)
        LanguageService::Obtain(fileName).Load(kFallback);
}

}  // namespace

void MainFrame::ApplyLanguage(std::string_view fileName) {
    loadLanguageOrEnglish(fileName);
    SetTitle(ui::Text("*088"));
    refreshCachedLanguageTexts();
    m_pm.NeedUpdate();
}

// Shows the same language in the other chooser, quietly, so the two never disagree.
void MainFrame::ShowLanguageInChoosers(const std::string& fileName) {
    for (int i = 0; i < m_languageCombo->GetCount(); ++i)
        if (m_languageCombo->GetItemAt(i)->GetUserData() == fileName)
            m_languageCombo->SelectItem(i, false, false);
    for (ui::COptionUI* option : m_languageOptionList)
        if (option && option->GetUserData() == fileName)
            option->Selected(true, false);
}

void MainFrame::SwitchLanguageByOption(ui::CControlUI* option) {
    SwitchLanguage(option->GetUserData(), option->GetRawText());
}

// Both choosers switch the same way: the texts, the title, the cached texts, the fonts, the
// other chooser, and a broadcast for the pages' own texts (key grids, macro texts).
void MainFrame::SwitchLanguage(const std::string& fileName, const std::string& shownName) {
    ApplyLanguage(fileName);
    RememberLanguage(fileName);
    setCurrentLanguageName(shownName);
    ShowLanguageInChoosers(fileName);
    // The option of the language carries the font that covers its script.
    for (ui::COptionUI* option : m_languageOptionList)
        if (option && option->GetUserData() == fileName) {
            ApplyLanguageFont(option);
            break;
        }
    m_pm.NeedUpdate();
    m_pm.SendNotify(nullptr, "Change_Language_Profile", 0, 0, true);
}

// The window's fonts take the face of the language option's font, which the skin picks to
// cover that language's script. Fonts of the language options keep their faces so every
// name stays readable in its own script. Windows built later take the same face.
void MainFrame::ApplyLanguageFont(ui::CControlUI* option) {
    auto* label = dynamic_cast<ui::CLabelUI*>(option);
    ui::FontTable& fonts = m_pm.Fonts();
    ui::FontDesc chosen = fonts.Get(label ? label->GetFont() : -1);
    std::set<int> keep;
    for (const auto& entry : m_languageFonts)
        keep.insert(entry.first);
    fonts.SetDefault(chosen);
    fonts.ApplyLanguageFace(chosen.face, keep);
    ui::CPaintManagerUI::SetLanguageFace(chosen.face, keep);
}

void MainFrame::SwitchLanguageByCombo() {
    if (ui::CControlUI* item = m_languageCombo->GetItemAt(m_languageCombo->GetCurSel()))
        SwitchLanguage(item->GetUserData(), item->GetRawText());
}
