/*
 * Native tray area that does nothing. addIcon gives nullptr, so callers must cope with having no
 * icon. Menus return 0, meaning nothing was chosen, and there is no taskbar-created message (0).
 */
#include "platform/TrayIcon.h"

namespace platform {

namespace {

// Natively there is no notification area.
class PosixTrayArea final : public TrayArea {
public:
    std::unique_ptr<TrayIcon> addIcon(void*, unsigned, const std::string&) override { return nullptr; }
    int showMenu(void*, const std::vector<TrayMenuItem>&) override { return 0; }
    unsigned taskbarCreatedMessage() override { return 0; }
};

}  // namespace

TrayArea& systemTrayArea() {
    static PosixTrayArea area;
    return area;
}

}  // namespace platform
