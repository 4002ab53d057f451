#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "ui/ControlBinder.h"
#include "ui/DialogBuilder.h"
#include "ui/Event.h"
#include "ui/PaintManager.h"
#include "ui/WindowHost.h"

namespace ui {

// The base of every window and dialog: a native window (from the window system) whose
// content is built from a skin layout, with the window as the listener of its controls'
// notifications and the builder's callback for custom tags.
//
// Life of a window: Create() makes the native window and builds the skin; BindControls()
// binds the controls the window keeps (a required one missing or of another kind makes
// Create fail, naming every such control); InitWindow() runs once the controls exist; "windowinit" is sent
// when the window is first laid out; Close(result) ends it and OnFinalMessage() runs last (dialogs made with
// new delete themselves there).
class WindowImplBase : public INotifyUI, public IDialogBuilderCallback {
public:
    WindowImplBase();
    ~WindowImplBase() override;
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    // Identity and skin
    virtual std::string GetWindowClassName() const = 0;
    // Folder of the skin: empty for the toolkit's resource path, else an absolute folder.
    virtual std::filesystem::path GetSkinFolder() const { return {}; }
    virtual std::string GetSkinFile() const = 0;

    // Hooks
    // Binds each control the window uses with Bind / BindOptional, before InitWindow.
    virtual void BindControls() {}
    virtual void InitWindow() {}
    void Notify(TNotifyUI& msg) override;
    CControlUI* CreateControl(std::string_view tag) override;
    // Every window message reaches this first; set `handled` to keep it from the base.
    virtual intptr_t HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual void OnFinalMessage() {}
    // A transient pop-up (a menu) closes itself with result 2 when the user clicks outside
    // it, switches to another window or presses Escape.
    virtual bool IsTransientPopup() const { return false; }
    // Escape reached the window: a modal dialog or a transient pop-up closes with result 2
    // (cancel). Returns whether the key was taken.
    virtual bool OnEscape();
    // Shown by ShowModal and not yet closed.
    bool IsModal() const { return m_modal; }
    // A window with a drop shadow drawn from a skin image: the image is drawn (nine-grid) in a
    // layered window behind this one, and the outer `GetShadowInset()` pixels of this window
    // are left to it. Empty: no shadow.
    virtual std::string GetShadowImage() const { return {}; }
    virtual int GetShadowInset() const { return 0; }

    // Operations
    bool Create(WindowImplBase* owner, std::string_view title, unsigned style, const Rect& rc);
    void ShowWindow(bool show = true, bool activate = true);
    int ShowModal();
    void Close(int result = 1);
    void CenterWindow();
    // Sizes the window to the skin's "size" at the current scale, keeping its top-left.
    void ResizeToSkinSize();
    void SetTitle(std::string_view title);
    std::string GetTitle() const;
    bool PostMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    intptr_t SendMessage(unsigned msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    WindowImplBase* GetOwner() const { return m_owner; }
    IWindowHost* GetHost() const { return m_host.get(); }
    CPaintManagerUI& GetPaintManager() { return m_pm; }
    // Why building the skin failed, when Create returned false.
    const std::string& GetBuildError() const { return m_buildError; }
    // The controls BindControls asked for that the layout lacks or holds as another kind.
    const std::vector<BindingProblem>& GetBindingProblems() const { return m_binder.Problems(); }

    // Called by the host
    // Builds the skin into the paint manager; false (with GetBuildError) when it cannot.
    bool OnHostCreated();
    // First layout: sends "windowinit" once.
    void OnHostFirstLayout();
    intptr_t OnHostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled);
    void OnHostDestroyed();

protected:
    // For BindControls: the control `name` of this window's layout as a T.
    template <class T>
    T* Bind(std::string_view name) {
        return m_binder.Bind<T>(name);
    }
    template <class T>
    T* BindOptional(std::string_view name) {
        return m_binder.BindOptional<T>(name);
    }

    CPaintManagerUI m_pm;

private:
    ControlBinder m_binder;
    std::unique_ptr<IWindowHost> m_host;
    WindowImplBase* m_owner = nullptr;
    std::string m_buildError;
    bool m_windowInitSent = false;
    bool m_modal = false;
};

}  // namespace ui
