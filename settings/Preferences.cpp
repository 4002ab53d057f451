/*
 * Converts Preferences to INI text and back. encodePreferences writes a General section, a Window
 * section when a place is set, a Default section and one numbered RuleN section per rule; profiles
 * go under family codes as 1-based numbers. readPreferencesText reads the text one line at a time.
 * Each section header points a Setter at the fields of that section, and each key=value line is
 * handed to it; a line the setter refuses is recorded by its number and the read goes on. Window
 * values and rules are collected aside and moved into the result only after the last line, and
 * decodePreferences is the strict wrapper over the same reader.
 */
#include "settings/Preferences.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "device/FamilyRegistry.h"

namespace {

// Section names must match the text between the brackets exactly; kRule is only a prefix, and the
// rule's number follows it.
constexpr std::string_view kWindow = "Window", kGeneral = "General", kDefault = "Default", kRule = "Rule";

}  // namespace

// Two rules count as the same only when every field matches, per-family profiles included.
// Preferences equality relies on this, and so does the merge, where it decides whether a rule
// still exists.
bool sameRule(const ProfileRule& a, const ProfileRule& b) {
    return a.name == b.name && a.exeName == b.exeName && a.exePath == b.exePath && a.folder == b.folder &&
           a.title == b.title && a.windowClass == b.windowClass && a.onlyFullScreen == b.onlyFullScreen &&
           a.keepWhileRunning == b.keepWhileRunning && a.profiles == b.profiles;
}

namespace {

// Values and keys are trimmed with this, so "x = 5" reads like "x=5". Stripping a trailing '\r'
// makes CRLF files read like LF files; other whitespace stays.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Only a whole decimal int is accepted, because from_chars must consume every character without
// error: "12" gives 12, while "12a", "", "+5" or a number beyond int's range give nothing. A
// leading '-' is accepted.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Only the exact texts "1" and "0" are accepted; "true", "yes" or "01" give nothing, so the line
// is skipped.
std::optional<bool> parseBool(std::string_view text) {
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

std::optional<Family> familyOfCode(std::string_view code) {
    for (const FamilyInfo& info : kFamilies)
        if (info.code == code)
            return info.family;
    return std::nullopt;
}

// Families with no profile are left out. The rest are written in kFamilies order, and each stored
// 0-based index becomes the 1-based number of the file: index 2 is written as "=3".
void writeProfiles(std::string& out, const FamilyProfiles& profiles) {
    for (const FamilyInfo& info : kFamilies)
        if (const auto& profile = profiles[familyIndex(info.family)])
            out += std::string(info.code) + "=" + std::to_string(*profile + 1) + "\n";
}

// One "key=value" of a section; false when the value does not fit the key.
using Setter = std::function<bool(std::string_view key, std::string_view value)>;

bool setText(std::string& field, std::string_view value) {
    field = value;
    return true;
}

// When parse rejects the value, the field keeps its earlier value and false is returned, so the
// caller reports the line as skipped.
template <typename T, typename Parse>
bool setParsed(T& field, std::string_view value, Parse parse) {
    auto parsed = parse(value);
    if (!parsed)
        return false;
    field = *parsed;
    return true;
}

// Profile keys are family codes with 1-based profile numbers; other keys are not ours.
bool setProfile(FamilyProfiles& profiles, std::string_view key, std::string_view value, bool& known) {
    // A key that is not a family code is accepted and ignored. This is how unknown keys in Default
    // or in a rule avoid being reported, and `known` is only set for real family codes.
    const std::optional<Family> family = familyOfCode(key);
    if (!family)
        return true;
    known = true;
    const std::optional<int> number = parseInt(value);
    // Numbers 1 to 8 are taken and stored 0-based: "3" stores 2, while "0", "9" or "x" refuse the
    // line.
    if (!number || *number < 1 || *number > 8)
        return false;
    profiles[familyIndex(*family)] = *number - 1;
    return true;
}

bool setWindow(WindowPlace& place, std::string_view key, std::string_view value) {
    // Positions may be any int, negative ones included. A size is stored even when it is not
    // positive, but the line is then refused, and the check after the read loop drops the whole
    // place.
    if (key == "x")
        return setParsed(place.x, value, parseInt);
    if (key == "y")
        return setParsed(place.y, value, parseInt);
    if (key == "width")
        return setParsed(place.width, value, parseInt) && place.width > 0;
    if (key == "height")
        return setParsed(place.height, value, parseInt) && place.height > 0;
    if (key == "maximised")
        return setParsed(place.maximised, value, parseBool);
    // Unknown Window keys are accepted without effect.
    return true;
}

bool setGeneral(Preferences& p, std::string_view key, std::string_view value) {
    if (key == "language")
        return setText(p.language, value);
    if (key == "lastFamily") {
        // A code that is not a known family also clears lastFamily, and the line is then reported
        // as skipped.
        p.lastFamily = familyOfCode(value);
        return p.lastFamily.has_value();
    }
    if (key == "closeToTray")
        return setParsed(p.closeToTray, value, parseBool);
    if (key == "startMinimised")
        return setParsed(p.startMinimised, value, parseBool);
    if (key == "autoSwitch")
        return setParsed(p.autoSwitch, value, parseBool);
    if (key == "locked")
        return setParsed(p.locked, value, parseBool);
    if (key == "websiteAddress")
        return setText(p.websiteAddress, value);
    return true;
}

bool setRule(ProfileRule& rule, std::string_view key, std::string_view value) {
    if (key == "name")
        return setText(rule.name, value);
    if (key == "exe")
        return setText(rule.exeName, value);
    if (key == "path")
        return setText(rule.exePath, value);
    if (key == "folder")
        return setText(rule.folder, value);
    if (key == "title")
        return setText(rule.title, value);
    if (key == "class")
        return setText(rule.windowClass, value);
    if (key == "fullScreen")
        return setParsed(rule.onlyFullScreen, value, parseBool);
    if (key == "keepWhileRunning")
        return setParsed(rule.keepWhileRunning, value, parseBool);
    // Every key not named above is handed on as a possible family code, so unknown keys inside a
    // rule are accepted silently.
    bool known = false;
    return setProfile(rule.profiles, key, value, known);
}

}  // namespace

// Rules are compared one by one in order, so the same rules in a different order make two
// Preferences unequal.
bool Preferences::operator==(const Preferences& other) const {
    // Two absent places are equal; two present places are compared field by field.
    auto sameWindow = [](const std::optional<WindowPlace>& a, const std::optional<WindowPlace>& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height &&
                      a->maximised == b->maximised);
    };
    if (rules.size() != other.rules.size())
        return false;
    for (size_t i = 0; i < rules.size(); ++i)
        if (!sameRule(rules[i], other.rules[i]))
            return false;
    return language == other.language && sameWindow(window, other.window) && lastFamily == other.lastFamily &&
           closeToTray == other.closeToTray && startMinimised == other.startMinimised &&
           autoSwitch == other.autoSwitch && locked == other.locked &&
           websiteAddress == other.websiteAddress && defaultProfiles == other.defaultProfiles;
}

// The General keys are written even at their default values. lastFamily and Window are written
// only when set, which matches the reader leaving those optionals empty when their keys are
// missing.
std::string encodePreferences(const Preferences& p) {
    auto flag = [](bool on) { return on ? "1" : "0"; };
    std::string out = "; Talvoran preferences\n[General]\n";
    out += "language=" + p.language + "\n";
    if (p.lastFamily)
        out += "lastFamily=" + std::string(familyInfo(*p.lastFamily).code) + "\n";
    out += std::string("closeToTray=") + flag(p.closeToTray) + "\nstartMinimised=" + flag(p.startMinimised) +
           "\nautoSwitch=" + flag(p.autoSwitch) + "\nlocked=" + flag(p.locked) +
           "\nwebsiteAddress=" + p.websiteAddress + "\n";
    if (p.window) {
        const WindowPlace& w = *p.window;
        out += "[Window]\nx=" + std::to_string(w.x) + "\ny=" + std::to_string(w.y) +
               "\nwidth=" + std::to_string(w.width) + "\nheight=" + std::to_string(w.height) +
               "\nmaximised=" + flag(w.maximised) + "\n";
    }
    out += "[Default]\n";
    writeProfiles(out, p.defaultProfiles);
    for (size_t i = 0; i < p.rules.size(); ++i) {
        const ProfileRule& r = p.rules[i];
        // Rules are numbered from 1 in vector order, and the reader sorts by that number, so their
        // order survives writing and reading back.
        out += "[Rule" + std::to_string(i + 1) + "]\n";
        out += "name=" + r.name + "\nexe=" + r.exeName + "\npath=" + r.exePath + "\nfolder=" + r.folder +
               "\ntitle=" + r.title + "\nclass=" + r.windowClass + "\nfullScreen=" + flag(r.onlyFullScreen) +
               "\nkeepWhileRunning=" + flag(r.keepWhileRunning) + "\n";
        writeProfiles(out, r.profiles);
    }
    return out;
}

PreferencesReading readPreferencesText(std::string_view text) {
    PreferencesReading reading;
    Preferences& p = reading.preferences;
    // Rules are numbered sections, kept in the order of their numbers; a number given twice
    // keeps both rules, in file order.
    std::map<int, std::vector<ProfileRule>> rules;
    // Window keys are gathered here rather than in p.window, because a place is kept only once
    // both sizes have turned out positive.
    WindowPlace window;
    // Holds the line number of the last [Window] header, or 0 when there is none. It is used to
    // report a place that was dropped for lack of a size.
    int windowLine = 0;
    const Setter ignore = [](std::string_view, std::string_view) { return true; };
    const Setter refuse = [](std::string_view, std::string_view) { return false; };
    Setter setter = refuse;  // a key before any section belongs nowhere
    int number = 0;
    while (!text.empty()) {
        ++number;
        // The last line needs no newline. number counts every line, blank and comment lines
        // included, so reported numbers match what an editor shows.
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // The keys of a section whose header cannot be read belong nowhere: each is skipped.
            setter = refuse;
            // A header such as "[General" with no closing bracket is reported. Its keys then meet
            // `refuse` and are reported too.
            if (line.back() != ']') {
                reading.skippedLines.push_back(number);
                continue;
            }
            // The name inside the brackets is not trimmed, so "[ General ]" matches no known
            // section and falls to `ignore`.
            const std::string_view section = line.substr(1, line.size() - 2);
            if (section == kWindow) {
                windowLine = number;
                setter = [&window](std::string_view k, std::string_view v) {
                    return setWindow(window, k, v);
                };
            } else if (section == kGeneral) {
                setter = [&p](std::string_view k, std::string_view v) { return setGeneral(p, k, v); };
            } else if (section == kDefault) {
                setter = [&p](std::string_view k, std::string_view v) {
                    bool known = false;
                    return setProfile(p.defaultProfiles, k, v, known);
                };
            } else if (section.starts_with(kRule)) {
                // "[Rule3]" gives 3. "[Rule]", "[RuleX]", "[Rule0]" and "[Rule-2]" are reported,
                // and their keys are refused.
                const std::optional<int> ruleNumber = parseInt(section.substr(kRule.size()));
                if (!ruleNumber || *ruleNumber < 1) {
                    reading.skippedLines.push_back(number);
                    continue;
                }
                // A std::map element stays in place when other numbers are inserted. The setter
                // therefore holds the vector and an index, not a pointer to the rule, because a
                // later rule with the same number may reallocate the vector.
                std::vector<ProfileRule>& numbered = rules[*ruleNumber];
                numbered.emplace_back();
                setter = [&numbered, index = numbered.size() - 1](std::string_view k, std::string_view v) {
                    return setRule(numbered[index], k, v);
                };
            } else {
                // Keys of an unknown section are accepted and counted in takenLines, though
                // nothing is stored.
                setter = ignore;  // a section of a later version
            }
            continue;
        }
        // A line with no '=' or with an empty key ("=5") is reported. Otherwise the trimmed key
        // and value go to the current section's setter.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0 ||
            !setter(trim(line.substr(0, equals)), trim(line.substr(equals + 1)))) {
            reading.skippedLines.push_back(number);
            continue;
        }
        // The count includes unknown keys and lines of ignored sections, because their setters
        // return true.
        ++reading.takenLines;
    }
    // A [Window] section whose width or height never came out positive is dropped as a whole, and
    // only its header line is reported.
    if (windowLine != 0) {
        if (window.width > 0 && window.height > 0)
            p.window = window;
        else
            reading.skippedLines.push_back(windowLine);  // a place without its size
    }
    // Sorting puts the window's header line, which is added last, back into place among the other
    // numbers.
    std::sort(reading.skippedLines.begin(), reading.skippedLines.end());
    // The map walks the rule numbers in ascending order, so "[Rule5]" written before "[Rule2]"
    // still ends up second. Rules sharing a number stay in file order.
    for (auto& [ruleNumber, numbered] : rules)
        for (ProfileRule& rule : numbered)
            p.rules.push_back(std::move(rule));
    return reading;
}

std::optional<Preferences> decodePreferences(std::string_view text) {
    PreferencesReading reading = readPreferencesText(text);
    if (!reading.skippedLines.empty())
        return std::nullopt;
    return std::move(reading.preferences);
}
