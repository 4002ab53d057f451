/*
 * Judges a foreground window against profile rules. It uses ASCII-case-blind wildcard matching, a
 * folder test on the exe path and file-name extraction. ruleMatches combines the given conditions
 * of one rule, and findMatchingRule returns the first rule in list order that holds.
 */
#include "rules/ProfileRule.h"

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

bool wildcardMatch(std::string_view pattern, std::string_view text) {
    // Greedy matching with one backtrack point: the last '*' seen absorbs one more
    // character each time the rest fails. Linear in practice, never recursive.
    size_t p = 0, t = 0;
    // starAt is the pattern position of the last '*' seen, and resumeAt is the text position that
    // star has absorbed up to. Example: pattern "a*c" and text "abbc". The 'c' fails at text
    // positions 1 and 2, each failure moves resumeAt on by one, and it matches at 3.
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
            ++p;
            ++t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest, so "foo*" matches "foo".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool pathIsInFolder(std::string_view path, std::string_view folder) {
    while (!folder.empty() && isSeparator(folder.back()))
        folder.remove_suffix(1);
    // A separator must follow the folder part, so "C:\Games" does not contain "C:\GamesOld\x.exe".
    // A folder made only of separators matches nothing.
    if (folder.empty() || path.size() <= folder.size() || !isSeparator(path[folder.size()]))
        return false;
    for (size_t i = 0; i < folder.size(); ++i) {
        const bool same =
            isSeparator(folder[i]) ? isSeparator(path[i]) : lowerAscii(folder[i]) == lowerAscii(path[i]);
        if (!same)
            return false;
    }
    return true;
}

std::string_view fileNameOf(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    // A path without a separator is all file name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool ruleMatches(const ProfileRule& rule, const ForegroundWindow& window) {
    bool anyCondition = false;
    // An empty condition passes without counting. A given one sets anyCondition and runs its test.
    auto check = [&anyCondition](const std::string& condition, auto&& holds) {
        if (condition.empty())
            return true;
        anyCondition = true;
        return holds();
    };
    // Without an exe path (a process we may not open) the exe conditions cannot hold.
    const bool matched =
        check(rule.exeName,
              [&] {
                  return !window.exePath.empty() && wildcardMatch(rule.exeName, fileNameOf(window.exePath));
              }) &&
        check(rule.exePath,
              [&] { return !window.exePath.empty() && wildcardMatch(rule.exePath, window.exePath); }) &&
        check(rule.folder, [&] { return pathIsInFolder(window.exePath, rule.folder); }) &&
        check(rule.title, [&] { return wildcardMatch(rule.title, window.title); }) &&
        check(rule.windowClass, [&] { return wildcardMatch(rule.windowClass, window.windowClass); });
    // A rule with no conditions never matches, even one set only to onlyFullScreen.
    return anyCondition && matched && (!rule.onlyFullScreen || window.fullScreen);
}

std::optional<size_t> findMatchingRule(const std::vector<ProfileRule>& rules,
                                       const ForegroundWindow& window) {
    for (size_t i = 0; i < rules.size(); ++i)
        if (ruleMatches(rules[i], window))
            return i;
    return std::nullopt;
}
