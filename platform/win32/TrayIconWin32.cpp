/*
 * Puts the program's icon in the notification area and shows its right-click menu. The single
 * Win32TrayArea creates a Win32TrayIcon, which keeps one NOTIFYICONDATAW record for its whole
 * life. Adding, retitling and re-adding all send that same record, and destroying the icon removes
 * it. Menus are built from TrayMenuItem lists, shown at the cursor and destroyed before the chosen
 * command is returned. Shell32's notify call is looked up on first use; without it, every notify
 * call reports failure.
 */
#include <windows.h>
// The shell after windows.h.
#include <shellapi.h>

#include <cstring>

#include "platform/TrayIcon.h"
#include "platform/win32/LateLibrary.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

constexpr UINT kIconId = 1;
constexpr int kIconResource = 1;  // the program's icon in its resources

// The shell's notification-area call, looked up when the first icon is made.
BOOL notifyIcon(DWORD message, NOTIFYICONDATAW* data) {
    using Notify = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    static const Notify notify = win32::lateEntry<Notify>(L"shell32.dll", "Shell_NotifyIconW");
    return notify ? notify(message, data) : FALSE;
}

void copyTip(NOTIFYICONDATAW& data, const std::string& text) {
    const std::wstring wide = win32::widen(text);
    // szTip has a fixed number of wide characters, and one is kept for the terminator. A longer
    // tooltip is cut, not rejected.
    const size_t n = std::min(wide.size(), std::size(data.szTip) - 1);
    std::memcpy(data.szTip, wide.data(), n * sizeof(wchar_t));
    data.szTip[n] = L'\0';
}

class Win32TrayIcon final : public TrayIcon {
public:
    Win32TrayIcon(HWND window, UINT callbackMessage, const std::string& tooltip) {
        m_data.cbSize = sizeof(m_data);
        m_data.hWnd = window;
        m_data.uID = kIconId;
        m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        m_data.uCallbackMessage = callbackMessage;
        m_data.hIcon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        // Without an icon in the program's resources, the stock application icon is shown instead.
        if (!m_data.hIcon)
            m_data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        copyTip(m_data, tooltip);
    }
    ~Win32TrayIcon() override {
        notifyIcon(NIM_DELETE, &m_data);
        if (m_data.hIcon)
            DestroyIcon(m_data.hIcon);  // harmless for the shared system icon
    }
    bool add() { return notifyIcon(NIM_ADD, &m_data) != FALSE; }
    void setTooltip(const std::string& text) override {
        copyTip(m_data, text);
        notifyIcon(NIM_MODIFY, &m_data);
    }
    // The shell forgets the icon when the taskbar restarts. Re-adding sends the unchanged record
    // once the message from taskbarCreatedMessage arrives.
    bool readd() override { return add(); }

private:
    NOTIFYICONDATAW m_data{};
};

HMENU buildMenu(const std::vector<TrayMenuItem>& items) {
    HMENU menu = CreatePopupMenu();
    for (const TrayMenuItem& item : items) {
        // An item with empty text becomes a separator; its command, flags and submenu are ignored.
        if (item.text.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item.checked ? MF_CHECKED : 0) | (item.enabled ? 0 : MF_GRAYED);
        UINT_PTR id = static_cast<UINT_PTR>(item.command);
        if (!item.submenu.empty()) {
            flags |= MF_POPUP;
            // With MF_POPUP the id slot carries the submenu handle. The submenu then belongs to
            // this menu and is destroyed with it.
            id = reinterpret_cast<UINT_PTR>(buildMenu(item.submenu));
        }
        AppendMenuW(menu, flags, id, win32::widen(item.text).c_str());
    }
    return menu;
}

class Win32TrayArea final : public TrayArea {
public:
    std::unique_ptr<TrayIcon> addIcon(void* nativeWindow, unsigned callbackMessage,
                                      const std::string& tooltip) override {
        auto icon =
            std::make_unique<Win32TrayIcon>(static_cast<HWND>(nativeWindow), callbackMessage, tooltip);
        // When the shell refuses the icon, the object is dropped here, and its destructor still
        // sends NIM_DELETE and frees the icon.
        if (!icon->add())
            return nullptr;
        return icon;
    }
    int showMenu(void* nativeWindow, const std::vector<TrayMenuItem>& items) override {
        HWND window = static_cast<HWND>(nativeWindow);
        HMENU menu = buildMenu(items);
        POINT at{};
        GetCursorPos(&at);
        // The menu closes when the user clicks elsewhere only if our window is in front.
        SetForegroundWindow(window);
        // TPM_RETURNCMD returns the chosen command, or 0 when the menu is dismissed. TPM_NONOTIFY
        // keeps the choice from also arriving as a message.
        const int chosen = static_cast<int>(TrackPopupMenu(
            menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr));
        PostMessageW(window, WM_NULL, 0, 0);
        DestroyMenu(menu);  // destroys the submenus with it
        return chosen;
    }
    unsigned taskbarCreatedMessage() override {
        // The id is registered once per process; every process that registers the same name gets
        // the same id.
        static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
        return message;
    }
};

}  // namespace

TrayArea& systemTrayArea() {
    static Win32TrayArea area;
    return area;
}

}  // namespace platform
