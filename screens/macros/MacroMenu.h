#pragma once
// The context menu of the macro lists (window class "MenuWnd"). A right click on a macro
// name list opens "XML\MacroNameMenu.xml", on a content list "XML\MacroContentMenu.xml";
// any other list gets an empty menu. A click on an item posts the item's name as a
// notification to the list that was right-clicked, so that list's page handles it. The menu
// closes on Escape, on a click outside it and when it loses the focus.

#include <string>

#include "ui/WindowImplBase.h"

class CMenuWndEx : public ui::WindowImplBase {
public:
    // Opens a menu for `sender` with its top-left corner at `screenPoint` (moved to stay
    // inside the work area). The window deletes itself when it closes.
    static CMenuWndEx* ShowMenu(ui::WindowImplBase* owner, ui::CControlUI* sender, ui::Point screenPoint);

    // Where a menu of `size` opened at `anchor` goes: at the anchor, moved up (left) so that
    // it ends at the work area's bottom (right) edge when it would pass it, or at the work
    // area's top (left) when it is taller (wider) than the work area.
    static ui::Rect Place(ui::Point anchor, ui::Size size, const ui::Rect& workArea);

    // The layout for a sender name: the name menu, the content menu, or the empty menu.
    static std::string SkinFor(const std::string& senderName);

    std::string GetWindowClassName() const override { return "MenuWnd"; }
    std::string GetSkinFile() const override { return SkinFor(m_senderName); }
    bool IsTransientPopup() const override { return true; }
    // The outer 8 pixels of the menu are its shadow, drawn from the skin's menu background.
    std::string GetShadowImage() const override { return "file='Image\\menu_bk.png' corner='40,8,8,8'"; }
    int GetShadowInset() const override { return 8; }
    void InitWindow() override;
    void Notify(ui::TNotifyUI& msg) override;
    void OnFinalMessage() override { delete this; }

private:
    CMenuWndEx(ui::CControlUI* sender, ui::Point anchor);

    ui::CControlUI* m_sender;
    std::string m_senderName;
    ui::Point m_anchor;
};
