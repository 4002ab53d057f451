#pragma once
// The program's own box for the held-changes question: the text, then "Write", "Discard"
// and a third button that keeps the changes (the cross in the corner answers like it).

#include <string>

#include "app/HeldChanges.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/WindowImplBase.h"

class HeldChangesQuestion : public ui::WindowImplBase {
public:
    // Shows the question over `owner` and waits for the answer.
    static HeldChangesChoice Ask(ui::WindowImplBase* owner, HeldChangesMoment moment, std::string_view text);

    std::string GetWindowClassName() const override { return "MessageBox"; }
    std::string GetSkinFile() const override { return "XML\\HeldChanges.xml"; }
    void BindControls() override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

private:
    HeldChangesQuestion(HeldChangesMoment moment, std::string_view text) : m_moment(moment), m_text(text) {}
    HeldChangesMoment m_moment;
    std::string m_text;
    ui::CLabelUI* m_textLabel = nullptr;
    ui::CButtonUI* m_writeButton = nullptr;
    ui::CButtonUI* m_discardButton = nullptr;
    ui::CButtonUI* m_stayButton = nullptr;
    ui::CButtonUI* m_closeButton = nullptr;
};
