/*
 * Parses a light-strip effect's rule text into one record per parameter group, then sets the
 * visibility of each group's children from that record. The parsed StripEffectRule is the only
 * state passed from the parse step to the apply step.
 */
#include "pages/mouse/UartLedRules.h"

#include <algorithm>

namespace {

// The pieces of `text` that end with `end`; text after the last `end` is ignored.
std::vector<std::string> piecesEndedBy(std::string_view text, char end) {
    // Example: "a;b" gives {"a"}; an empty text, or one without `end`, gives no pieces.
    std::vector<std::string> pieces;
    for (size_t at = text.find(end); at != std::string_view::npos; at = text.find(end)) {
        pieces.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    return pieces;
}

// Erases every occurrence of `word`, searching again from the start after each erase.
std::string without(std::string text, std::string_view word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word))
        text.erase(at, word.size());
    return text;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

StripEffectRule parseStripEffectRule(std::string_view text) {
    StripEffectRule rule;
    const std::vector<std::string> parts = piecesEndedBy(text, ';');
    // Any other count leaves `valid` false, which applyStripEffectRule turns into hiding every
    // child.
    if (parts.size() != kStripParameterGroups)
        return rule;
    rule.valid = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        StripGroupRule& group = rule.groups[i];
        if (parts[i].find("all-") != std::string::npos) {
            group.showAll = parts[i].find("-true") != std::string::npos;
            continue;
        }
        group.byNames = true;
        std::string compact = parts[i];
        // Trace: "a, b,-true.c,-false." compacts to "a,b,-true.c,-false.". Split on '.' it gives
        // "a,b,-true" and "c,-false", which yield show {a,b} and hide {c}. A later piece of the
        // same kind replaces the list rather than adding to it.
        compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
        for (const std::string& piece : piecesEndedBy(compact, '.')) {
            if (piece.find("-true") != std::string::npos)
                group.show = piecesEndedBy(without(piece, "-true"), ',');
            else if (piece.find("-false") != std::string::npos)
                group.hide = piecesEndedBy(without(piece, "-false"), ',');
        }
    }
    return rule;
}

void applyStripEffectRule(const StripEffectRule& rule,
                          const std::array<ui::CContainerUI*, kStripParameterGroups>& groups) {
    for (size_t i = 0; i < groups.size(); ++i) {
        ui::CContainerUI* group = groups[i];
        if (!group)
            continue;
        const StripGroupRule& part = rule.groups[i];
        for (int c = 0; c < group->GetCount(); ++c) {
            ui::CControlUI* child = group->GetItemAt(c);
            if (!rule.valid || !part.byNames) {
                child->SetVisible(rule.valid && part.showAll);
                continue;
            }
            // Hide is applied after show, so a name in both lists ends up hidden; children named
            // in neither keep their visibility.
            if (contains(part.show, child->GetUserData()))
                child->SetVisible(true);
            if (contains(part.hide, child->GetUserData()))
                child->SetVisible(false);
        }
    }
}
