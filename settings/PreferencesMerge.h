#pragma once
// Two copies of the program on one portable folder each hold the preferences they read. Before
// a copy writes, it reads the file again; when the other copy wrote meanwhile, the three are
// merged so neither overwrites the other's rules unseen.

#include "settings/Preferences.h"

// `base` is what this copy last read or wrote, `ours` what it holds now, `theirs` what the file
// holds now. A value this copy changed is ours, any other theirs. Rules: theirs, less the ones
// this copy deleted or changed, plus the ones it added or changed (at their place in ours).
Preferences mergePreferences(const Preferences& base, const Preferences& ours, const Preferences& theirs);
