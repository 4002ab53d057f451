#pragma once
// Which values the fire key editor accepts. A value out of range is replaced in its edit by
// the bound; the replacement is itself checked again, so the cascade ends inside the range.
//
// Movements and corrections are stored as signed bytes: besides the upper bounds a value
// and its partner must keep together (value + partner <= 127), both are held to -128..127,
// so a stored byte never wraps.

#include <optional>

#include "screens/keyedit/FireKeyEditTraits.h"

// The value that replaces `value`, or nothing when it is accepted. `partner` is the other half
// of a sum: the correction of a movement, the movement of a correction (M20: the offset of
// the Y-axis value and the other way round).
std::optional<int> fireReplacement(FireField field, bool m20, int value, int partner);

// Reads an edit's text as a number: an optional sign and digits, nothing else. Nothing for
// text that is not (yet) a number, such as "" or "-". Huge numbers saturate.
std::optional<int> parseFireNumber(const std::string& text);
