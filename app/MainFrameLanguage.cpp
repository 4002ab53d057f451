// Switching the language by an option (title, cached texts, fonts and a broadcast) or by
// the combo (texts only).
#include "app/LanguageService.h"
#include "app/MainFrame.h"
#include "assign/CurrentLanguage.h"
#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/TextTable.h"

int MainFrame::LanguageOptionCount() const {
    return static_cast<int>(m_languageOptionList.size());
}

void MainFrame::ApplyLanguage(std::string_view fileName) {
    LanguageService::Obtain(fileName).Load(fileName);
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
    ApplyLanguage(option->GetUserData());
    RememberLanguage(option->GetUserData());
    setCurrentLanguageName(option->GetRawText());
    ShowLanguageInChoosers(option->GetUserData());

    auto* label = dynamic_cast<ui::CLabelUI*>(option);
    ui::FontDesc chosen = m_pm.Fonts().Get(label ? label->GetFont() : -1);
    ui::FontTable& fonts = m_pm.Fonts();
    fonts.SetDefault(chosen);
    // Fonts of the language options keep their faces so every name stays readable in its
    // own script; every other font takes the chosen language's face.
    for (int j = 0; j < fonts.Count(); ++j) {
        if (m_languageFonts.count(j))
            continue;
        ui::FontDesc font = fonts.Get(j);
        font.face = chosen.face;
        fonts.Set(j, font);
    }
    m_pm.NeedUpdate();
    m_pm.SendNotify(nullptr, "Change_Language_Profile", 0, 0, true);
}

void MainFrame::SwitchLanguageByCombo() {
    ui::CControlUI* item = m_languageCombo->GetItemAt(m_languageCombo->GetCurSel());
    if (!item)
        return;
    LanguageService::Obtain(item->GetUserData()).Load(item->GetUserData());
    RememberLanguage(item->GetUserData());
    setCurrentLanguageName(item->GetRawText());
    ShowLanguageInChoosers(item->GetUserData());
    m_pm.NeedUpdate();
}
