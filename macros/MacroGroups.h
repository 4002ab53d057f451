#pragma once
#include <string_view>

#include "macros/MacroFamily.h"
#include "macros/MacroRecord.h"
#include "macros/MacroRoot.h"

// Fills the macro folder page's groups from MacroRoot\<folderName>\*.hex, one group per file
// keyed by its file name. When that folder does not exist yet it is created and seeded with
// the group files beside the program (existing files are never overwritten).
void LoadMacroGroups(Family family, std::string_view folderName, MacroGroupMap& groups,
                     const MacroStorage& storage = systemMacroStorage());
