#include "app/HeldChangesQuestion.h"

namespace {

// The box's results; anything else (the window went another way) keeps the changes.
constexpr int kWrite = 1;
constexpr int kDiscard = 3;

}  // namespace

HeldChangesChoice HeldChangesQuestion::Ask(ui::WindowImplBase* owner, HeldChangesMoment moment,
                                           std::string_view text) {
    auto* box = new HeldChangesQuestion(moment, text);
    if (!box->Create(owner, "MessageBox", ui::kStylePopup | ui::kStyleToolWindow, {0, 0, 0, 0})) {
        delete box;
        return HeldChangesChoice::Stay;  // nothing is lost for a box that could not be shown
    }
    // The box deletes itself when it closes.
    const int answer = box->ShowModal();
    return answer == kWrite     ? HeldChangesChoice::Write
           : answer == kDiscard ? HeldChangesChoice::Discard
                                : HeldChangesChoice::Stay;
}

void HeldChangesQuestion::BindControls() {
    m_textLabel = Bind<ui::CLabelUI>("label_display");
    m_writeButton = Bind<ui::CButtonUI>("btn_write");
    m_discardButton = Bind<ui::CButtonUI>("btn_discard");
    m_stayButton = Bind<ui::CButtonUI>("btn_stay");
    m_closeButton = Bind<ui::CButtonUI>("btn_colse");
}

void HeldChangesQuestion::InitWindow() {
    ResizeToSkinSize();
    CenterWindow();
    m_textLabel->SetText(m_text);
    m_stayButton->SetText(heldChangesStayText(m_moment));
}

void HeldChangesQuestion::Notify(ui::TNotifyUI& msg) {
    if (msg.sType != "click" || !msg.pSender)
        return;
    if (msg.pSender == m_writeButton)
        Close(kWrite);
    else if (msg.pSender == m_discardButton)
        Close(kDiscard);
    else if (msg.pSender == m_stayButton || msg.pSender == m_closeButton)
        Close(2);
}
