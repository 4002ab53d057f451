#pragma once
#include "ui/WindowImplBase.h"

// The small window shown while a device job runs. It shows its skin, handles no input and
// closes itself on the job-finished message. It does not disable the main window.
class ReadProgress : public ui::WindowImplBase {
public:
    explicit ReadProgress(ui::WindowImplBase* owner) : m_owner(owner) {}
    std::string GetWindowClassName() const override { return "ReadProgress"; }
    std::string GetSkinFile() const override { return "XML\\ProgressBox.xml"; }
    void InitWindow() override;
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) override;
    void OnFinalMessage() override { delete this; }

private:
    ui::WindowImplBase* m_owner;
};
