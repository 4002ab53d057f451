#pragma once
// Macro names are unique within a list without regard to case: the device matches a button's
// macro by name that way, so "burst" beside "Burst" would play the wrong one. Names compare
// as Windows compares file names (platform/FileNameCase.h).

#include <string_view>

#include "macros/MacroRecord.h"

// True when a macro of `list` other than `except` has `name`.
bool macroNameTaken(const MacroList& list, std::string_view name, const MacroRecord* except = nullptr);

// The same over every group of the folder page.
bool macroNameTaken(const MacroGroupMap& groups, std::string_view name, const MacroRecord* except = nullptr);

// True when `incoming` (records about to join) has no two names alike and none taken in
// `existing` (a list, or every group).
bool macroNamesFree(const MacroList& incoming, const MacroList& existing);
bool macroNamesFree(const MacroList& incoming, const MacroGroupMap& existing);
