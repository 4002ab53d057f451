#pragma once
#include <string>
#include <utility>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/WindowImplBase.h"

// The program's own modal message box: a text, OK and cancel (and a close button that
// answers like cancel).
class WarrningMessage : public ui::WindowImplBase {
public:
    // Shows `text` over `owner` and waits; true when the user chose OK.
    static bool Ask(ui::WindowImplBase* owner, std::string_view text);
    // A notice that needs no answer: shown at once, or, while another box is open, right after
    // it closes (boxes one at a time, in order, never stacked).
    static void Tell(ui::WindowImplBase* owner, std::string_view text);

    std::string GetWindowClassName() const override { return "MessageBox"; }
    std::string GetSkinFile() const override { return "XML\\MessageBox.xml"; }
    void BindControls() override;
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

private:
    WarrningMessage(ui::WindowImplBase* owner, std::string_view text) : m_owner(owner), m_text(text) {}
    ui::WindowImplBase* m_owner;
    std::string m_text;
    ui::CLabelUI* m_textLabel = nullptr;
    ui::CButtonUI* m_okButton = nullptr;
    ui::CButtonUI* m_cancelButton = nullptr;
    ui::CButtonUI* m_closeButton = nullptr;
};
