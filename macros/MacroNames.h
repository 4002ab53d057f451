#pragma once
// Names of macros as the macro screens compare and make them.

#include <functional>
#include <string>

// Whether two macro names are the same name, letter case aside ("Test" and "test" are one
// name; letters outside ASCII are compared as they are).
bool sameMacroName(const std::string& a, const std::string& b);

// A name for a copy of `name` that `taken` refuses not: "<name> 2", "<name> 3", ..., with
// the name cut (never inside a character) so the whole stays within `maxUnits` UTF-16 units.
std::string freeMacroName(const std::string& name, size_t maxUnits,
                          const std::function<bool(const std::string&)>& taken);
