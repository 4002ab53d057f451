#pragma once
// Names of macros as the macro screens compare and make them. Macro names are unique within a
// list without regard to case: the device matches a button's macro by name that way, so
// "burst" beside "Burst" would play the wrong one. Names compare as Windows compares file
// names (platform/FileNameCase.h).

#include <functional>
#include <string>
#include <string_view>

#include "macros/MacroRecord.h"

// Whether two macro names are the same name, letter case aside ("Test" and "test" are one
// name), with the same folding as file names.
bool sameMacroName(std::string_view a, std::string_view b);

// A name for a copy of `name` that `taken` refuses not: "<name> 2", "<name> 3", ..., with
// the name cut (never inside a character) so the whole stays within `maxUnits` UTF-16 units.
std::string freeMacroName(const std::string& name, size_t maxUnits,
                          const std::function<bool(const std::string&)>& taken);

// True when a macro of `list` other than `except` has `name`.
bool macroNameTaken(const MacroList& list, std::string_view name, const MacroRecord* except = nullptr);

// The same over every group of the folder page.
bool macroNameTaken(const MacroGroupMap& groups, std::string_view name, const MacroRecord* except = nullptr);

// True when `incoming` (records about to join) has no two names alike and none taken in
// `existing` (a list, or every group).
bool macroNamesFree(const MacroList& incoming, const MacroList& existing);
bool macroNamesFree(const MacroList& incoming, const MacroGroupMap& existing);
