/*
 * Tray fake that writes everything into the public fields of FakeTrayArea. addIcon and readd count
 * adds and mark the icon shown, and destroying the icon clears that flag. showMenu logs each menu
 * and returns the pick of the answer callback, or 0 when it is unset.
 */
#include "platform/fake/FakeTrayArea.h"

namespace platform {

namespace {

class FakeTrayIcon final : public TrayIcon {
public:
    explicit FakeTrayIcon(FakeTrayArea& area) : m_area(area) {}
    // The icon refers to its area, which must outlive it.
    ~FakeTrayIcon() override { m_area.iconShown = false; }
    void setTooltip(const std::string& text) override { m_area.tooltip = text; }
    bool readd() override {
        ++m_area.adds;
        m_area.iconShown = true;
        return true;
    }

private:
    FakeTrayArea& m_area;
};

}  // namespace

std::unique_ptr<TrayIcon> FakeTrayArea::addIcon(void*, unsigned message, const std::string& text) {
    callbackMessage = message;
    tooltip = text;
    iconShown = true;
    ++adds;
    return std::make_unique<FakeTrayIcon>(*this);
}

int FakeTrayArea::showMenu(void*, const std::vector<TrayMenuItem>& items) {
    menus.push_back(items);
    return answer ? answer(items) : 0;
}

}  // namespace platform
