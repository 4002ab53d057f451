#pragma once
// The rule text an effect of the light-strip editor carries in its user data: which parameter
// controls the effect offers. Seven parts, one per parameter group, each ended by ";":
//
//   "all-true;"                            every child of the group shown
//   "all-false;"                           every child hidden
//   "a,b,-true.c,-false.;"                 children whose user data is a or b shown, c hidden,
//                                          the others left as they are
//
// Any other number of parts hides every child of every group, so a malformed rule never
// offers controls that mean nothing for the effect.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Container.h"

inline constexpr size_t kStripParameterGroups = 7;

struct StripGroupRule {
    bool byNames = false;  // false: `showAll` applies to every child
    bool showAll = false;
    std::vector<std::string> show;
    std::vector<std::string> hide;
};

struct StripEffectRule {
    bool valid = false;  // seven parts
    std::array<StripGroupRule, kStripParameterGroups> groups;
};

StripEffectRule parseStripEffectRule(std::string_view text);

// Shows and hides the children of the seven groups (in the editor's order; a null group is
// skipped) as the rule says.
void applyStripEffectRule(const StripEffectRule& rule,
                          const std::array<ui::CContainerUI*, kStripParameterGroups>& groups);
