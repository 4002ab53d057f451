#pragma once
// The texts the Profiles screen shows for a rule: what it matches and what each family gets.

#include <string>

#include "rules/ProfileRule.h"

// "game.exe · C:\Games\* · full screen · keeps while running"; empty when no condition is given.
std::string describeConditions(const ProfileRule& rule);
// "M72: Profile 2, K30: Profile 1"; "Leave as is" when the rule leaves every family as it is.
std::string describeProfiles(const FamilyProfiles& profiles);
// One line of the rules list: name, conditions and profiles.
std::string describeRule(const ProfileRule& rule);
// A new rule for a program: named after its file, matching its full path.
ProfileRule ruleForProgram(std::string_view exePath);
