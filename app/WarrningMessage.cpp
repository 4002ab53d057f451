#include "app/WarrningMessage.h"

namespace {

// Window thread only: the boxes open now, and the notices waiting for them to close.
int g_openBoxes = 0;
std::vector<std::pair<ui::WindowImplBase*, std::string>> g_waitingNotices;

}  // namespace

bool WarrningMessage::Ask(ui::WindowImplBase* owner, std::string_view text) {
    auto* box = new WarrningMessage(owner, text);
    if (!box->Create(owner, "MessageBox", ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete box;
        return false;
    }
    // The box deletes itself when it closes.
    ++g_openBoxes;
    const bool ok = box->ShowModal() == 1;
    if (--g_openBoxes == 0) {
        for (auto& [waitingOwner, waitingText] : std::exchange(g_waitingNotices, {}))
            Tell(waitingOwner, waitingText);
    }
    return ok;
}

void WarrningMessage::Tell(ui::WindowImplBase* owner, std::string_view text) {
    if (g_openBoxes > 0)
        g_waitingNotices.emplace_back(owner, std::string(text));
    else
        Ask(owner, text);
}

void WarrningMessage::BindControls() {
    m_textLabel = Bind<ui::CLabelUI>("label_display");
    m_okButton = Bind<ui::CButtonUI>("btn_ok");
    m_cancelButton = Bind<ui::CButtonUI>("btn_cancel");
    // "btn_colse" is the close button's name in every layout; keep the spelling.
    m_closeButton = Bind<ui::CButtonUI>("btn_colse");
}

void WarrningMessage::InitWindow() {
    ResizeToSkinSize();
    CenterWindow();
    m_textLabel->SetText(m_text);
}

void WarrningMessage::Notify(ui::TNotifyUI& msg) {
    if (msg.sType != "click" || !msg.pSender)
        return;
    if (msg.pSender == m_okButton)
        Close(1);
    else if (msg.pSender == m_cancelButton || msg.pSender == m_closeButton)
        Close(2);
}
