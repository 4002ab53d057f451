#pragma once
// The M72's key-switch modes: which buttons switch the key mode or the light, kept in p3 of
// their key records and in combination records 2 and 4.

#include "sessions/mouse/MouseSettings.h"

// Job 12: derives the key-switch bytes of the key maps and the two combination records from
// the options, deselects the options the rules exclude (reported in `result`), and writes the
// combination records. The key maps change in memory only.
bool writeKeySwitchModes(MouseSettings& settings, JobResult& result);

// The options the page shows selected after a read, as the key maps and the combination
// records say. The page only selects these; it never deselects an option on a refresh.
KeySwitchOptions keySwitchOptionsToSelect(const MouseSettings& settings);
