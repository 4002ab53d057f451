#include "app/WarrningMessage.h"

bool WarrningMessage::Ask(ui::WindowImplBase* owner, std::string_view text) {
    auto* box = new WarrningMessage(owner, text);
    if (!box->Create(owner, "MessageBox", ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete box;
        return false;
    }
    // The box deletes itself when it closes.
    return box->ShowModal() == 1;
}

void WarrningMessage::InitWindow() {
    ResizeToSkinSize();
    CenterWindow();
    if (ui::CControlUI* label = m_pm.FindControl("label_display"))
        label->SetText(m_text);
}

void WarrningMessage::Notify(ui::TNotifyUI& msg) {
    if (msg.sType != "click" || !msg.pSender)
        return;
    const std::string& name = msg.pSender->GetName();
    if (name == "btn_ok")
        Close(1);
    else if (name == "btn_cancel" || name == "btn_colse")
        Close(2);
}
