/*
 * Swaps a key icon's normal and hot images, and keeps the current look in its user data so that a
 * repeated enter or leave does nothing.
 */
#include "pages/mouse/KeyHoverIcon.h"

void showKeyHoverLook(ui::CButtonUI* icon, bool entered) {
    if (!icon)
        return;
    const std::string_view look = entered ? "MouseEnter" : "MouseLeave";
    if (icon->GetUserData() == look)
        return;
    const ui::ImageDesc normal = icon->GetNormalImage();
    icon->SetNormalImage(icon->GetHotImage());
    icon->SetHotImage(normal);
    icon->SetUserData(look);
}
