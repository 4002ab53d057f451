#pragma once
// The write jobs whose work is more than one call, used by MouseSettings::RunJob.

#include "sessions/mouse/MouseSettings.h"

// Jobs 4, 5, 6: fire slot `slot` (0..2) takes the count and time typed into its boxes, and
// every fire-key record that carried the slot's previous count follows it.
bool writeFireSlot(MouseSettings& settings, int slot);
