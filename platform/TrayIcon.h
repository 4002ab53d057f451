#pragma once
// The program's icon in the notification area, its menu, and the message Explorer sends
// when it starts again (the icons are gone then and must be added again).

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct TrayMenuItem {
    std::string text;  // empty: a separator
    int command = 0;   // what showMenu returns when it is chosen
    bool checked = false;
    bool enabled = true;
    std::vector<TrayMenuItem> submenu;
};

class TrayIcon {
public:
    virtual ~TrayIcon() = default;  // removes the icon
    virtual void setTooltip(const std::string& text) = 0;
    // Adds the icon again after Explorer restarted.
    virtual bool readd() = 0;
};

class TrayArea {
public:
    // The mouse messages the icon's callback carries in its lParam.
    static constexpr unsigned kLeftButtonUp = 0x0202;
    static constexpr unsigned kRightButtonUp = 0x0205;
    static constexpr unsigned kContextMenu = 0x007B;

    virtual ~TrayArea() = default;
    // Adds the program's icon; clicks on it reach `nativeWindow` as `callbackMessage` with
    // the mouse message in lParam. Null when the shell refused (no taskbar).
    virtual std::unique_ptr<TrayIcon> addIcon(void* nativeWindow, unsigned callbackMessage,
                                              const std::string& tooltip) = 0;
    // Shows the menu at the pointer and returns the command chosen, 0 for none. Returns
    // when the menu closes, like every tray menu.
    virtual int showMenu(void* nativeWindow, const std::vector<TrayMenuItem>& items) = 0;
    // The message Explorer broadcasts when its taskbar is created; 0 when there is none.
    virtual unsigned taskbarCreatedMessage() = 0;
};

TrayArea& systemTrayArea();

}  // namespace platform
