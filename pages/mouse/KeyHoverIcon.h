#pragma once
// The small icon beside a key-grid button lights while the pointer is over the button: its
// normal and hot images change places, and its user data ("MouseEnter" / "MouseLeave") says
// which look it shows, so that a second enter or leave in a row changes nothing.

#include "ui/Button.h"

void showKeyHoverLook(ui::CButtonUI* icon, bool entered);
