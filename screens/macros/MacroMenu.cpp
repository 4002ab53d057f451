/*
 * Picks the context menu's layout from the name of the list that was right-clicked, opens the
 * window at the click point and forwards item clicks back to that list. ShowMenu creates the
 * window with an empty rectangle at the point; InitWindow then takes the skin's size and moves the
 * window with Place, which runs fit once per axis. Notify passes only the item names in kItems to
 * the sender's manager, then closes the menu.
 */
#include "screens/macros/MacroMenu.h"

#include <algorithm>
#include <array>

#include "ui/PaintManager.h"

namespace {

constexpr std::array<std::string_view, 6> kNameLists = {"listex",
                                                        "Macro_Info_list_M72",
                                                        "Macro_Info_list_M43",
                                                        "Macro_Info_list_M41",
                                                        "Macro_Info_list_M20",
                                                        "Macro_Info_list_M20_Driver"};
constexpr std::array<std::string_view, 6> kContentLists = {"listex1",
                                                           "Macro_Content_list_M72",
                                                           "Macro_Content_list_M43",
                                                           "Macro_Content_list_M41",
                                                           "Macro_Content_list_M20",
                                                           "Macro_Content_list_M20_Driver"};
// Only item clicks whose sender has one of these names are passed on; any other click leaves the
// menu open.
constexpr std::array<std::string_view, 12> kItems = {
    "menu_Name_New",       "menu_Name_ChangeName", "menu_Name_New_File",      "menu_Name_Delete",
    "menu_Name_Export",    "menu_Name_Import",     "menu_Name_Export_Single", "menu_Name_Import_Single",
    "menu_Name_Duplicate", "menu_Name_Move",       "menu_Content_Edit",       "menu_Content_Delete"};

// Pushes one dimension back inside [low, high).
int fit(int start, int length, int low, int high) {
    if (start + length <= high)
        return start;
    return length < high - low ? high - length : low;
}

}  // namespace

std::string CMenuWndEx::SkinFor(const std::string& senderName) {
    // The keyboard's list moves its macros only as a whole list.
    if (senderName == "listex")
        return "XML\\MacroNameMenuKeyboard.xml";
    if (std::find(kNameLists.begin(), kNameLists.end(), senderName) != kNameLists.end())
        return "XML\\MacroNameMenu.xml";
    if (std::find(kContentLists.begin(), kContentLists.end(), senderName) != kContentLists.end())
        return "XML\\MacroContentMenu.xml";
    // A null sender has an empty name and so gets the empty menu.
    return "XML\\MacroEmptyMenu.xml";
}

ui::Rect CMenuWndEx::Place(ui::Point anchor, ui::Size size, const ui::Rect& workArea) {
    const int left = fit(anchor.x, size.cx, workArea.left, workArea.right);
    const int top = fit(anchor.y, size.cy, workArea.top, workArea.bottom);
    return {left, top, left + size.cx, top + size.cy};
}

CMenuWndEx::CMenuWndEx(ui::CControlUI* sender, ui::Point anchor)
    : m_sender(sender), m_senderName(sender ? sender->GetName() : ""), m_anchor(anchor) {}

CMenuWndEx* CMenuWndEx::ShowMenu(ui::WindowImplBase* owner, ui::CControlUI* sender, ui::Point screenPoint) {
    auto* menu = new CMenuWndEx(sender, screenPoint);
    const unsigned style = ui::kStylePopup | ui::kStyleToolWindow;
    // The empty rectangle only places the window; its size comes from the skin in InitWindow.
    if (!menu->Create(owner, "MenuWnd", style,
                      {screenPoint.x, screenPoint.y, screenPoint.x, screenPoint.y})) {
        delete menu;
        return nullptr;
    }
    menu->ShowWindow(true, true);
    return menu;
}

void CMenuWndEx::InitWindow() {
    // The window must first take its skin's size, so that the rectangle read next gives the size
    // Place fits into the work area.
    ResizeToSkinSize();
    const ui::Rect now = GetHost()->GetWindowRect();
    const ui::Size size{now.Width(), now.Height()};
    ui::IWindowSystem* system = ui::GetWindowSystem();
    // Without a window system a fixed area at the origin stands in.
    const ui::Rect work = system ? system->WorkAreaAt(m_anchor) : ui::Rect{0, 0, 1920, 1040};
    GetHost()->Move(Place(m_anchor, size, work));
}

void CMenuWndEx::Notify(ui::TNotifyUI& msg) {
    if (msg.sType != "itemclick" || !msg.pSender)
        return;
    const std::string& name = msg.pSender->GetName();
    if (std::find(kItems.begin(), kItems.end(), name) == kItems.end())
        return;
    // The page of the list handles the item, after the menu has gone.
    if (m_sender && m_sender->GetManager())
        m_sender->GetManager()->SendNotify(m_sender, name, 0, 0, true);
    Close(1);
}
