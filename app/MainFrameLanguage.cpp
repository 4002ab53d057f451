// Switching the language by an option (title, cached texts, fonts and a broadcast) or by
// the combo (texts only).
#include "app/LanguageService.h"
#include "app/MainFrame.h"
#include "assign/CurrentLanguage.h"
#include "ui/Container.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/TextTable.h"

int MainFrame::LanguageOptionCount() const {
    auto* options = dynamic_cast<ui::CContainerUI*>(m_pm.FindControl("language_option"));
    return options ? options->GetCount() : 0;
}

void MainFrame::ApplyLanguage(std::string_view fileName) {
    LanguageService::Obtain(fileName).Load(fileName);
    SetTitle(ui::Text("*088"));
    refreshCachedLanguageTexts();
    m_pm.NeedUpdate();
}

void MainFrame::SwitchLanguageByOption(ui::CControlUI* option) {
    ApplyLanguage(option->GetUserData());
    setCurrentLanguageName(option->GetRawText());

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
    auto* combo = dynamic_cast<ui::CContainerUI*>(m_pm.FindControl("language_combo"));
    auto* owner = dynamic_cast<ui::IListOwnerUI*>(combo);
    if (!combo || !owner)
        return;
    ui::CControlUI* item = combo->GetItemAt(owner->GetCurSel());
    if (!item)
        return;
    LanguageService::Obtain(item->GetUserData()).Load(item->GetUserData());
    setCurrentLanguageName(item->GetRawText());
    m_pm.NeedUpdate();
}
