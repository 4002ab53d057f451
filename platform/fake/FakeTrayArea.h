#pragma once
#include <functional>

#include "platform/TrayIcon.h"

namespace platform {

// The notification area for tests: records the icon and every menu shown, and answers a
// menu with the command the test chose.
class FakeTrayArea final : public TrayArea {
public:
    std::unique_ptr<TrayIcon> addIcon(void* nativeWindow, unsigned callbackMessage,
                                      const std::string& tooltip) override;
    int showMenu(void* nativeWindow, const std::vector<TrayMenuItem>& items) override;
    unsigned taskbarCreatedMessage() override { return kTaskbarCreated; }

    static constexpr unsigned kTaskbarCreated = 0xC123;
    bool iconShown = false;
    int adds = 0;
    unsigned callbackMessage = 0;
    std::string tooltip;
    std::vector<std::vector<TrayMenuItem>> menus;  // every menu shown, oldest first
    // Picks the answer to a menu; returns 0 (nothing chosen) when unset.
    std::function<int(const std::vector<TrayMenuItem>&)> answer;
};

}  // namespace platform
