/*
 * Turns a mouse button's assignment bytes into the text the pages show, looking each text up as an
 * id like "*095" in the current language table. The three-byte M20 families go through one switch;
 * the four-byte families go through another, with a per-family traits record for the few
 * behaviours that differ. Rendering has side effects through the context: kind 6 updates the fire
 * slots and kind 11 records its p3, so the last such button rendered leaves its values there.
 * Unknown kinds and values yield an empty text.
 */
#include "keys/AssignmentText.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <span>

#include "device/FamilyTable.h"
#include "keys/KeyCodes.h"
#include "ui/TextTable.h"

namespace {

// A (p1, p2) pair; p2 < 0 matches any p2.
struct ByteMatch {
    int p1;
    int p2;
};

struct ValueText {
    int p1;
    int text;
};

// How the four-byte families differ (everything else is shared).
struct FourByteTraits {
    Family family;
    bool continuousFromBit7;  // M43 reads bit 0x80; the others "unless high nibble is 1"
    bool matchTime;           // M72 matches count and time; M41, M43 count only and take the time
    int lastDirectPreset;     // kind 11: presets 0..N (and +16 for keep-left) show 100 + preset
    // Kind 11 values outside the direct range, matched on the exact p1 with their text numbers.
    std::span<const ValueText> extraPresets;
    std::span<const ByteMatch> builtInLeftClick;  // kind 16 values that show text 130
};

// M41 p1 6, or 22 (22 - 16 = 6, above 5), falls through to this table and shows text 106.
constexpr ValueText kM41ExtraPresets[] = {{6, 106}, {7, 106}, {22, 106}, {23, 106}};
constexpr ValueText kM43ExtraPresets[] = {{7, 106}, {23, 106}};
// M72's direct range already covers 6, so only p1 143 needs an entry here.
constexpr ValueText kM72ExtraPresets[] = {{143, 131}};
constexpr ByteMatch kM41LeftClick[] = {{7, 0x10}, {1, 0x22}};
constexpr ByteMatch kM43LeftClick[] = {{6, 0xA0}};
// A negative p2 matches any second byte, so on M72 every kind 16 with p1 1 or 0x30 shows the
// built-in left click.
constexpr ByteMatch kM72LeftClick[] = {{1, -1}, {0x30, -1}};

// Families with no entry here give no traits, and FormatAssignment then returns an empty text for
// them.
constexpr FamilyTable<FourByteTraits> kFourByteTraits(kFourByteMice, {
                                                                         {.family = Family::M41,
                                                                          .continuousFromBit7 = false,
                                                                          .matchTime = false,
                                                                          .lastDirectPreset = 5,
                                                                          .extraPresets = kM41ExtraPresets,
                                                                          .builtInLeftClick = kM41LeftClick},
                                                                         {.family = Family::M43,
                                                                          .continuousFromBit7 = true,
                                                                          .matchTime = false,
                                                                          .lastDirectPreset = 5,
                                                                          .extraPresets = kM43ExtraPresets,
                                                                          .builtInLeftClick = kM43LeftClick},
                                                                         {.family = Family::M72,
                                                                          .continuousFromBit7 = false,
                                                                          .matchTime = true,
                                                                          .lastDirectPreset = 6,
                                                                          .extraPresets = kM72ExtraPresets,
                                                                          .builtInLeftClick = kM72LeftClick},
                                                                     });

// %03d pads to three digits, so 95 becomes "*095" and 130 becomes "*130".
std::string textId(int number) {
    char id[8];
    std::snprintf(id, sizeof id, "*%03d", number);
    return id;
}

std::string languageText(int number) {
    return ui::Text(textId(number));
}

// Linear search on the exact value; the first match wins, and no match gives an empty text.
std::string fromTable(int value, std::span<const ValueText> table) {
    for (const ValueText& e : table)
        if (e.p1 == value)
            return languageText(e.text);
    return {};
}

// Lets call sites pass a braced table inline; the list lives until the end of the full expression,
// which outlasts the call.
std::string fromTable(int value, std::initializer_list<ValueText> table) {
    return fromTable(value, std::span<const ValueText>(table.begin(), table.size()));
}

std::string mouseButtonText(uint8_t p1) {
    // Only single-bit values have entries; a combination such as 3 shows nothing.
    return fromTable(p1, {{1, 54}, {2, 55}, {4, 56}, {8, 79}, {16, 78}});
}

std::string consumerText(uint8_t p1, uint8_t p2) {
    // The two bytes form a big-endian usage: p1 0x00 and p2 0xE9 give 0x00E9, which is text *024.
    std::string id = consumerUsageTextId(static_cast<uint16_t>(p1 << 8 | p2));
    return id.empty() ? std::string() : ui::Text(id);
}

std::string macroName(MacroNameLookup* names, uint8_t p1, uint8_t p2) {
    // Without a lookup, macro assignments render as empty text.
    if (!names)
        return {};
    return names->macroName(static_cast<uint16_t>(p1 << 8 | p2)).value_or(std::string());
}

// Kind 6: find the fire slot with the same shot count, set its continuous flag, name it.
std::string fireKeyText(const FourByteTraits& traits, uint8_t p1, uint8_t p2, uint8_t p3, FireSlots* slots) {
    if (!slots)
        return {};
    // The low nibble of p1 is the count code, its high bits carry the continuous flag, and p2 and
    // p3 form a big-endian time.
    const int count = p1 & 0x0F;
    const int time = p2 << 8 | p3;
    for (size_t k = 0; k < slots->size(); ++k) {
        FireSlot& slot = (*slots)[k];
        if (slot.countCode != count)
            continue;
        bool matched;
        // M72 finds the slot by count and time; M41 and M43 find it by count alone and copy the
        // time into the slot before rejecting a zero time, so even an unmatched zero time
        // overwrites it.
        if (traits.matchTime) {
            matched = slot.time == time;
        } else {
            slot.time = time;
            matched = time != 0;
        }
        if (!matched)
            continue;
        // M43 sets continuous when bit 0x80 is set; the others set it unless the high nibble is
        // exactly 1, so p1 0x12 gives 0 and 0x22 gives 1.
        slot.continuous = traits.continuousFromBit7 ? ((p1 & 0x80) ? 1 : 0) : ((p1 >> 4) == 1 ? 0 : 1);
        // Slots 0, 1 and 2 show texts 122, 123 and 124.
        return languageText(122 + static_cast<int>(k));
    }
    return {};
}

std::string presetText(const FourByteTraits& traits, uint8_t p1) {
    // Values of 16 and up are the keep-left variants: p1 19 becomes preset 3 and shows text 103.
    int preset = p1 >= 16 ? p1 - 16 : p1;
    if (preset >= 0 && preset <= traits.lastDirectPreset)
        return languageText(100 + preset);
    return fromTable(p1, traits.extraPresets);
}

bool isBuiltInLeftClick(const FourByteTraits& traits, uint8_t p1, uint8_t p2) {
    for (const ByteMatch& m : traits.builtInLeftClick)
        if (m.p1 == p1 && (m.p2 < 0 || m.p2 == p2))
            return true;
    return false;
}

std::string formatFourByte(const FourByteTraits& traits, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3,
                           AssignmentContext& ctx) {
    switch (kind) {
        case 0:
            return languageText(95);
        case 1:
            return mouseButtonText(p1);
        case 2:
            return keyboardAssignmentText(p1, p2, p3, true);
        case 3:
            return consumerText(p1, p2);
        case 4:
            return fromTable(p1, {{1, 119}, {2, 120}, {3, 121}});
        case 5:
            return languageText(93);
        case 6:
            return fireKeyText(traits, p1, p2, p3, ctx.fireSlots);
        case 7:
            // The mask drops bits 0x08 to 0x40, so 0x81 and 0xF9 both show text 116.
            return fromTable(p1 & 0x87, {{0x80, 115}, {0x81, 116}, {0x82, 127}});
        case 8:
            return fromTable(p1, {{0, 92}, {1, 129}});
        case 9:
            return fromTable(p1, {{0, 89}, {1, 90}, {2, 91}});
        case 10:
            return fromTable(p1, {{0, 125}, {1, 126}});
        case 11:
            // p3 is recorded even when the preset text comes out empty.
            if (ctx.fireMacroValue)
                *ctx.fireMacroValue = p3;
            return presetText(traits, p1);
        case 12:
            return languageText(128);
        case 14:
            return languageText(94);
        case 16:
            // Checked before the macro lookup, so built-in values are never looked up as macro
            // ids.
            if (isBuiltInLeftClick(traits, p1, p2))
                return languageText(130);
            return macroName(ctx.macroNames, p1, p2);
        default:
            return {};
    }
}

std::string formatThreeByte(uint8_t kind, uint8_t p1, uint8_t p2, AssignmentContext& ctx) {
    switch (kind) {
        case 0:
            return languageText(95);
        case 1:
            return mouseButtonText(p1);
        case 2:
            return keyboardAssignmentText(p1, p2, 0, false);
        case 3:
            return consumerText(p1, p2);
        case 5:
            return languageText(89);
        case 7:
            return languageText(90);
        case 8:
            return languageText(91);
        case 9:
            return languageText(92);
        case 10:
            return languageText(93);
        case 6:
        case 14:
            // p1 0 with p2 0xF0 has a text of its own; any other pair is looked up as a macro.
            if (p1 == 0 && p2 == 0xF0)
                return languageText(97);
            return macroName(ctx.macroNames, p1, p2);
        case 12:
            // Fire buffers 1..5 hold presets 0..4, 6 and 7 the stages of preset 5, 8..10 preset 6.
            if (p1 >= 1 && p1 <= 5)
                return languageText(99 + p1);
            if (p1 == 6 || p1 == 7)
                return languageText(105);
            if (p1 >= 8 && p1 <= 10)
                return languageText(106);
            return {};
        case 13:
            return languageText(98);
        case 15:
            return languageText(96);
        case 16:
            return languageText(94);
        default:
            return {};
    }
}

}  // namespace

std::string consumerUsageTextId(uint16_t usage) {
    // Only these 17 usages have texts; the id comes from the number, so 0x00E9 gives "*024".
    static constexpr std::array<std::pair<uint16_t, int>, 17> kUsages{{
        {0x00B5, 19},
        {0x00B6, 20},
        {0x00B7, 21},
        {0x00CD, 22},
        {0x00E2, 23},
        {0x00E9, 24},
        {0x00EA, 25},
        {0x018A, 27},
        {0x0192, 28},
        {0x0194, 29},
        {0x0221, 30},
        {0x0223, 31},
        {0x0224, 32},
        {0x0225, 33},
        {0x0226, 34},
        {0x0227, 35},
        {0x022A, 36},
    }};
    for (const auto& [u, text] : kUsages)
        if (u == usage)
            return textId(text);
    return {};
}

std::string keyboardAssignmentText(uint8_t mods, uint8_t key1, uint8_t key2, bool fourByte) {
    // Win+D alone is the "show desktop" function and has a text of its own.
    if (mods == kModWin && key1 == 0x07 && (!fourByte || key2 == 0))
        return languageText(99);
    std::string text;
    if (mods & kModCtrl)
        text += "Ctrl+";
    if (mods & kModShift)
        text += "Shift+";
    if (mods & kModAlt)
        text += "Alt+";
    if (mods & kModWin)
        text += "Win+";
    std::string first = KeyCodeName(key1);
    // With a modifier but no named first key, the trailing "+" is dropped: Ctrl with key 0 gives
    // "Ctrl".
    if (!first.empty()) {
        text += first;
    } else if (!text.empty()) {
        text.pop_back();  // the "+" of the last modifier
    }
    if (fourByte) {
        std::string second = KeyCodeName(key2);
        // A "+" joins the second key only when text precedes it, so a lone second key has no
        // leading "+".
        if (!second.empty())
            text += text.empty() ? second : "+" + second;
    }
    return text;
}

std::string FormatAssignment(Family family, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3,
                             AssignmentContext& context) {
    // The M20 families never reach the traits table, and their switch ignores p3.
    if (isThreeByteFamily(family))
        return formatThreeByte(kind, p1, p2, context);
    // The keyboard's keys carry no assignment of this form.
    const FourByteTraits* traits = kFourByteTraits.find(family);
    return traits ? formatFourByte(*traits, kind, p1, p2, p3, context) : std::string();
}

std::string FormatAssignment(Family family, const KeyAssignment& a, AssignmentContext& context) {
    return FormatAssignment(family, a.kind, a.p1, a.p2, a.p3, context);
}
