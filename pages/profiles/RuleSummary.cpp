/*
 * Builds the texts the Profiles screen shows for a rule, and makes a new rule from a program path.
 * All joining goes through append, which skips empty parts.
 */
#include "pages/profiles/RuleSummary.h"

#include "device/FamilyRegistry.h"
#include "ui/TextTable.h"

namespace {

constexpr std::string_view kSeparator = "  ·  ";

// The separator goes only between non-empty parts, so "a", "", "b" gives "a  ·  b".
void append(std::string& out, std::string_view part) {
    if (part.empty())
        return;
    if (!out.empty())
        out += kSeparator;
    out += part;
}

}  // namespace

std::string describeConditions(const ProfileRule& rule) {
    std::string out;
    for (const std::string* condition :
         {&rule.exeName, &rule.exePath, &rule.folder, &rule.title, &rule.windowClass})
        append(out, *condition);
    // With no condition the flags are not listed either, so the result stays empty.
    if (out.empty())
        return out;
    if (rule.onlyFullScreen)
        append(out, ui::Text("*739"));
    if (rule.keepWhileRunning)
        append(out, ui::Text("*740"));
    return out;
}

std::string describeProfiles(const FamilyProfiles& profiles) {
    std::string out;
    for (const FamilyInfo& info : kFamilies) {
        if (const std::optional<int>& profile = profiles[familyIndex(info.family)]) {
            if (!out.empty())
                out += ", ";
            // Profiles are stored from 0 and shown from 1: a stored 1 is shown as number 2.
            out += std::string(info.code) + ": " + ui::Text("*724") + " " + std::to_string(*profile + 1);
        }
    }
    return out.empty() ? ui::Text("*741") : out;
}

std::string describeRule(const ProfileRule& rule) {
    std::string out = rule.name;
    append(out, describeConditions(rule));
    out += "  »  ";
    out += describeProfiles(rule.profiles);
    return out;
}

ProfileRule ruleForProgram(std::string_view exePath) {
    std::string_view name = fileNameOf(exePath);
    // The extension is cut only when the dot is not the first character: "game.exe" gives "game",
    // while ".hidden" stays whole.
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    ProfileRule rule;
    rule.name = name;
    rule.exePath = exePath;
    return rule;
}
