#pragma once
#include <functional>

#include "ui/WindowImplBase.h"

// The small window shown while a device job runs. It shows its skin, handles no input and
// closes itself on the job-finished message. It does not disable the main window. `onGone`
// tells the owner when the window is gone, however it went (Windows destroys owned windows
// with their owner).
class ReadProgress : public ui::WindowImplBase {
public:
    ReadProgress(ui::WindowImplBase* owner, std::function<void(ReadProgress*)> onGone)
        : m_owner(owner), m_onGone(std::move(onGone)) {}
    // The owner is going first: nobody is told.
    void ForgetOwner() {
        m_owner = nullptr;
        m_onGone = nullptr;
    }
    std::string GetWindowClassName() const override { return "ReadProgress"; }
    std::string GetSkinFile() const override { return "XML\\ProgressBox.xml"; }
    void InitWindow() override;
    intptr_t HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) override;
    void OnFinalMessage() override {
        if (m_onGone)
            m_onGone(this);
        delete this;
    }

private:
    ui::WindowImplBase* m_owner;
    std::function<void(ReadProgress*)> m_onGone;
};
