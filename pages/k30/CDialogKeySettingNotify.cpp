// CDialogKeySetting: the notification table. User actions change the keyboard store; what
// must reach the keyboard goes through a job ("WRITE_K30DATA"), so nothing here waits for it.
#include "pages/k30/CDialogKeySetting.h"
#include "ui/PaintManager.h"

namespace {

bool isInside(const ui::CControlUI* control, const ui::CControlUI* ancestor) {
    for (; control; control = control->GetParent())
        if (control == ancestor)
            return true;
    return false;
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void CDialogKeySetting::Notify(ui::TNotifyUI& msg) {
    if (!m_buildError.empty() || !m_body)
        return;
    const std::string type = ui::ToLower(msg.sType);
    if (!msg.pSender) {
        onBroadcast(type);
        return;
    }
    // The main window carries the other families' pages too.
    if (!isInside(msg.pSender, this))
        return;
    if (type == "click")
        onClick(msg.pSender);
    else if (type == "selectchanged")
        onSelectChanged(msg.pSender);
    else if (type == "itemselect" && msg.pSender == m_ledType) {
        const int type = m_ledType->GetCurSel();
        if (type >= 0)
            m_store.lighting[m_store.currentProfile == 1 ? 1 : 0][0] = static_cast<uint8_t>(type);
    } else if (type == "valuechanged")
        onValueChanged(msg.pSender, true);
    else if (type == "valuechanging")
        onValueChanged(msg.pSender, false);
}

void CDialogKeySetting::onBroadcast(const std::string& type) {
    const FamilyInfo& k30 = familyInfo(Family::K30);
    if (type == "update_profile") {
        onJobsFinished();
    } else if (type == ui::ToLower(k30.lostNotification)) {
        m_store.connected = false;
        RefreshPage();
    } else if (type == ui::ToLower(k30.readNotification)) {
        m_store.connected = true;
        RefreshPage();
    }
}

void CDialogKeySetting::onClick(ui::CControlUI* sender) {
    const std::string name = ui::ToLower(sender->GetName());
    if (sender->GetParent() == m_keys)
        editKey(upper(sender->GetName()));
    else if (name == "fn_setting")
        editFnLayer();
    else if (name == "macro_manager") {
        if (m_services.openMacroManager)
            m_services.openMacroManager();
    } else if (name == "write_data_k30")
        requestJob(kJobWriteAll);
    else if (name == "reset_data_k30")
        startTransfer(kJobReset);
    else if (name == "save_data_k30")
        chooseImageFile(true);
    else if (name == "import_data_k30")
        chooseImageFile(false);
}

void CDialogKeySetting::onSelectChanged(ui::CControlUI* sender) {
    const auto* option = dynamic_cast<const ui::COptionUI*>(sender);
    if (!option)
        return;
    if (sender == m_sync) {
        // One polarity both ways: ticked is sync byte 1.
        m_store.lighting[m_store.currentProfile == 1 ? 1 : 0][3] = option->IsSelected() ? 1 : 0;
        return;
    }
    for (int profile = 0; profile < 2; ++profile) {
        // The group also reports the option that loses the selection; only the new one acts.
        if (sender != m_profiles[profile] || !option->IsSelected())
            continue;
        m_store.currentProfile = profile;
        RefreshPage();
    }
}

void CDialogKeySetting::onValueChanged(ui::CControlUI* sender, bool released) {
    auto* slider = dynamic_cast<ui::CSliderUI*>(sender);
    ui::CLabelUI* display = sender == m_brightness ? m_brightnessDisplay
                            : sender == m_speed    ? m_speedDisplay
                                                   : nullptr;
    if (!slider || !display)
        return;
    if (!released) {
        // While the thumb moves only the number follows; the store learns the value at release.
        showNumber(display, slider->GetValue());
        return;
    }
    std::array<uint8_t, 4>& led = m_store.lighting[m_store.currentProfile == 1 ? 1 : 0];
    led[sender == m_brightness ? 2 : 1] = static_cast<uint8_t>(slider->GetValue());
    refreshLighting();
}

void CDialogKeySetting::editKey(const std::string& keyName) {
    KeyboardKeyMap& map = m_store.keyMaps[m_store.currentProfile == 1 ? 1 : 0];
    auto found = map.find(keyName);
    // A button without a record is no key.
    if (found == map.end() || !m_services.editKey)
        return;
    if (!m_services.editKey(found->second, false))
        return;
    // The dialog may have moved other keys to new macro slots or combination entries, and a
    // key given the Space bar's code takes the Space bar's look: redraw the whole grid.
    refreshKeyImages();
}

void CDialogKeySetting::editFnLayer() {
    KeyboardKeyMap& fn = m_store.fnMaps[m_store.currentProfile == 1 ? 1 : 0];
    auto first = fn.find(K30Store::fnName(0));
    if (first == fn.end() || !m_services.editKey)
        return;
    if (m_services.editKey(first->second, true))
        refreshKeyImages();
}

void CDialogKeySetting::chooseImageFile(bool save) {
    if (!m_services.askImageFile)
        return;
    std::filesystem::path file = m_services.askImageFile(save);
    if (file.empty())
        return;
    m_transferFile = std::move(file);
    startTransfer(save ? kJobExport : kJobImport);
}
