/*
 * Implements the window base. Create asks the process-wide window system for a host and lets it
 * make the native window. The host then calls back: OnHostCreated builds the skin, binds controls
 * and runs InitWindow; OnHostFirstLayout sends "windowinit"; OnHostMessage handles each message;
 * OnHostDestroyed runs last. The public operations forward to the host and do nothing (or return
 * -1, 0, false or an empty title) while there is none, which is the case before Create and after
 * it failed.
 */
#include "ui/WindowImplBase.h"

#include "ui/StartupStage.h"

namespace ui {
namespace {
// Null until SetWindowSystem runs; Create fails with "no window system" while it is.
IWindowSystem* g_windowSystem = nullptr;
}

void SetWindowSystem(IWindowSystem* system) {
    g_windowSystem = system;
}
IWindowSystem* GetWindowSystem() {
    return g_windowSystem;
}

WindowImplBase::WindowImplBase() {
    // Escape goes through the virtual OnEscape, so a subclass overriding it changes what the paint
    // manager does with the key.
    m_pm.SetEscapeHandler([this] { return OnEscape(); });
}

bool WindowImplBase::OnEscape() {
    // A plain window that is neither modal nor a pop-up leaves Escape to its controls: false means
    // the key was not taken.
    if (!m_modal && !IsTransientPopup())
        return false;
    Close(2);
    return true;
}

WindowImplBase::~WindowImplBase() {
    // Covers windows whose host never reached OnHostDestroyed, such as one whose Create failed.
    m_pm.RemoveNotifier(this);
}

void WindowImplBase::Notify(TNotifyUI&) {}

CControlUI* WindowImplBase::CreateControl(std::string_view) {
    return nullptr;
}

intptr_t WindowImplBase::HandleCustomMessage(unsigned, uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

// m_owner is set before the host is made, so it is in place while the host creates the native
// window.
bool WindowImplBase::Create(WindowImplBase* owner, std::string_view title, unsigned style, const Rect& rc) {
    IWindowSystem* system = GetWindowSystem();
    if (!system) {
        m_buildError = "no window system";
        return false;
    }
    m_owner = owner;
    m_host = system->CreateHost(*this);
    if (!m_host || !m_host->Create(owner, std::string(title), style, rc)) {
        // OnHostCreated runs inside m_host->Create, so a skin or binding error recorded there is
        // kept rather than replaced by this generic one; resetting m_host turns every later
        // operation into a no-op.
        if (m_buildError.empty())
            m_buildError = "the window could not be created";
        m_host.reset();
        return false;
    }
    return true;
}

bool WindowImplBase::OnHostCreated() {
    RecordStartupStage("created");
    CDialogBuilder builder;
    std::filesystem::path folder = GetSkinFolder();
    BuildResult built;
    // With no skin folder the file name goes to the builder unchanged; otherwise the folder
    // becomes the paint manager's skin folder and the file is resolved against it.
    if (folder.empty()) {
        built = builder.Create(GetSkinFile(), this, &m_pm);
    } else {
        m_pm.SetSkinFolder(folder);
        built = builder.CreateFromFile(m_pm.ResolveImagePath(GetSkinFile()), this, &m_pm);
    }
    if (!built) {
        m_buildError = built.error;
        return false;
    }
    m_binder = ControlBinder(built.root);
    BindControls();
    // Binding is checked after the whole tree is built, so the message names every missing or
    // mistyped control; the root is not yet attached to the paint manager, so it is deleted here.
    if (!m_binder.Ok()) {
        m_buildError = GetSkinFile() + ": " + m_binder.Describe();
        delete built.root;
        return false;
    }
    // The tree is attached and the window registered as notifier before InitWindow, so InitWindow
    // finds its controls and the notifications it causes reach Notify.
    m_pm.AttachDialog(built.root);
    m_pm.AddNotifier(this);
    InitWindow();
    return true;
}

void WindowImplBase::OnHostFirstLayout() {
    // The host may report a first layout many times (the headless host does so on every show and
    // lookup); only the first sends "windowinit".
    if (m_windowInitSent)
        return;
    m_windowInitSent = true;
    m_pm.SendNotify(m_pm.GetRoot(), "windowinit");
}

intptr_t WindowImplBase::OnHostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) {
    handled = false;
    return HandleCustomMessage(msg, wParam, lParam, handled);
}

void WindowImplBase::OnHostDestroyed() {
    // Cleared before OnFinalMessage, because that call may delete the window.
    m_modal = false;
    m_pm.RemoveNotifier(this);
    OnFinalMessage();
}

void WindowImplBase::ShowWindow(bool show, bool activate) {
    if (m_host)
        m_host->Show(show, activate);
}

int WindowImplBase::ShowModal() {
    if (!m_host)
        return -1;
    // The window may delete itself before the loop returns: touch no member afterwards.
    m_modal = true;
    return m_host->ShowModal();
}

void WindowImplBase::Close(int result) {
    if (m_host)
        m_host->Close(result);
}

void WindowImplBase::CenterWindow() {
    if (m_host)
        m_host->Center();
}

void WindowImplBase::ResizeToSkinSize() {
    if (!m_host)
        return;
    Size size = m_pm.GetInitSize();
    // A skin without a positive width and height leaves the window as it is.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    Rect rc = m_host->GetWindowRect();
    int scale = CPaintManagerUI::GetScale();
    // The skin size is passed through Scale at the paint manager's current scale.
    m_host->Move({rc.left, rc.top, rc.left + Scale(size.cx, scale), rc.top + Scale(size.cy, scale)});
}

void WindowImplBase::SetTitle(std::string_view title) {
    if (m_host)
        m_host->SetTitle(std::string(title));
}

std::string WindowImplBase::GetTitle() const {
    return m_host ? m_host->GetTitle() : std::string();
}

bool WindowImplBase::PostMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return m_host && m_host->PostMessage(msg, wParam, lParam);
}

intptr_t WindowImplBase::SendMessage(unsigned msg, uintptr_t wParam, intptr_t lParam) {
    return m_host ? m_host->SendMessage(msg, wParam, lParam) : 0;
}

}  // namespace ui
