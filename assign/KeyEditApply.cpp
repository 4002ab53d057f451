// The apply step of the mouse key assignment dialogs (see KeyEditChoice.h).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "assign/KeyEditChoice.h"
#include "ui/TextTable.h"

namespace {

// The kind byte that marks a macro on four-byte families; three-byte families use kind 6 or 14
// (see isMacroValue).
constexpr uint8_t kMacroKind4 = 16;

// Compares only the four value bytes and ignores position, so two buttons with the same assignment
// compare equal.
bool sameBytes(const KeyAssignment& a, const KeyAssignment& b) {
    return a.kind == b.kind && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
}

// Parses a decimal number from the start of the item's user data. Empty or non-numeric text, or a
// value too large for 32 bits, gives nullopt; trailing characters are accepted, so "12ab" gives
// 12.
std::optional<uint32_t> listValueOf(const std::string& userData) {
    uint32_t v = 0;
    const char* end = userData.data() + userData.size();
    auto [ptr, ec] = std::from_chars(userData.data(), end, v);
    if (ec != std::errc() || ptr == userData.data())
        return std::nullopt;
    return v;
}

// The four-iterator std::equal returns false when the lengths differ.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Position is left at 0. applyKeyEditChoice copies only the four bytes into the record, so the
// record keeps its own position.
KeyAssignment bytes(uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3 = 0) {
    return KeyAssignment{kind, p1, p2, p3, 0};
}

KeyAssignment fromListValue(const KeyEditTraits& traits, uint32_t v) {
    KeyAssignment a;
    if (traits.threeByte)
        assignFromListValue3(a, v);
    else
        assignFromListValue4(a, v);
    return a;
}

bool isLeftClick(const KeyAssignment& a) {
    return a.kind == 1 && a.p1 == 1;
}

bool isMacroValue(const KeyEditTraits& traits, const KeyAssignment& a) {
    return traits.threeByte ? (a.kind == 6 || a.kind == 14) : a.kind == kMacroKind4;
}

// p1 is the high byte and p2 the low byte: p1 2 and p2 5 give 517.
uint16_t macroKeyOf(const KeyAssignment& a) {
    return static_cast<uint16_t>(a.p1 * 256 + a.p2);
}

// Does the choice itself keep a left click on this button?
bool choiceKeepsLeftClick(const KeyEditContext& context, const KeyEditChoice& choice,
                          const std::optional<KeyAssignment>& builtIn,
                          const std::optional<KeyAssignment>& value) {
    // The first mouse-function item keeps the left click. In key mode 1, a special-tab choice
    // whose bytes equal the built-in left click also keeps it.
    if (choice.tab == KeyEditTab::MouseFunction && choice.item == 0)
        return true;
    return choice.tab == KeyEditTab::Special && context.keyMode == 1 && builtIn && value &&
           sameBytes(*value, *builtIn);
}

bool anotherButtonHoldsLeftClick(const KeyEditContext& context, const std::optional<KeyAssignment>& builtIn) {
    // keyMode is clamped to 0..2 before indexing. When that list is null, no other button is
    // counted and the check fails.
    const auto* list = context.keyLists[static_cast<size_t>(std::clamp(context.keyMode, 0, 2))];
    if (!list)
        return false;
    for (const KeyAssignment& a : *list) {
        // Skips the button being edited, matched by position.
        if (a.position == context.record->position)
            continue;
        if (isLeftClick(a) || (context.keyMode == 1 && builtIn && sameBytes(a, *builtIn)))
            return true;
    }
    return false;
}

// The message goes over the dialog when it is given, else over the parent window; with no callback
// the refusal is silent.
void tell(const KeyEditContext& context, ui::WindowImplBase* owner, const char* textId) {
    if (context.showMessage)
        context.showMessage(owner ? owner : context.parent, ui::Text(textId));
}

// The fire key item: its text picks fire key 1 or 2, anything else is fire key 3.
std::optional<KeyAssignment> fireKeyValue(const KeyEditContext& context, const std::string& itemText) {
    if (!context.fireSlots)
        return std::nullopt;
    // p1 takes the slot's count code in its low nibble, with 0x10 always set and 0x80 set when the
    // slot is continuous. p2 and p3 carry the time, high byte first. For example, count code 0x23,
    // continuous, time 0x0150 give p1 0x93, p2 0x01, p3 0x50.
    size_t slot = 2;
    if (itemText == ui::Text("*122"))
        slot = 0;
    else if (itemText == ui::Text("*123"))
        slot = 1;
    const FireSlot& s = (*context.fireSlots)[slot];
    uint8_t p1 = static_cast<uint8_t>((s.countCode & 0x0F) | 0x10);
    if (context.fireContinuous[slot])
        p1 |= 0x80;
    return bytes(6, p1, static_cast<uint8_t>((s.time >> 8) & 0xFF), static_cast<uint8_t>(s.time & 0xFF));
}

// The new value of every tab except the macro tab; nothing when the tab has no choice.
std::optional<KeyAssignment> plainValue(const KeyEditTraits& traits, KeyEditContext& context,
                                        const KeyEditChoice& choice,
                                        const std::optional<KeyAssignment>& builtIn) {
    const std::optional<uint32_t> listValue = listValueOf(choice.userData);
    switch (choice.tab) {
        case KeyEditTab::Keyboard: {
            if (choice.capturedCode == 0 && choice.modifiers == 0)
                return std::nullopt;
            // Key code 0x0104 gives p2 0x04 on three-byte families; on four-byte families it gives
            // p2 0x01 and p3 0x04.
            if (traits.threeByte)
                return bytes(2, choice.modifiers, static_cast<uint8_t>(choice.capturedCode & 0xFF));
            return bytes(2, choice.modifiers, static_cast<uint8_t>((choice.capturedCode >> 8) & 0xFF),
                         static_cast<uint8_t>(choice.capturedCode & 0xFF));
        }
        case KeyEditTab::MouseFunction:
            if (choice.item < 0 || !listValue)
                return std::nullopt;
            // The list value's high byte becomes p1 and its low byte p2: 0x0102 gives p1 1 and p2
            // 2.
            return bytes(1, static_cast<uint8_t>(*listValue >> 8), static_cast<uint8_t>(*listValue & 0xFF));
        case KeyEditTab::Multimedia:
        case KeyEditTab::Web:
            if (choice.item < 0 || !listValue)
                return std::nullopt;
            if (traits.threeByte) {
                KeyAssignment a;
                assignConsumerUsage(a, static_cast<uint16_t>(*listValue));
                return a;
            }
            return fromListValue(traits, *listValue);
        case KeyEditTab::Pc:
            if (choice.item < 0 || !listValue)
                return std::nullopt;
            return fromListValue(traits, *listValue);
        case KeyEditTab::Special:
            if (choice.item < 0)
                return std::nullopt;
            // On three-byte families a "FireKey" item falls through to the numeric user-data path.
            if (equalsIgnoringCase(choice.userData, "FireKey") && !traits.threeByte)
                return fireKeyValue(context, choice.itemText);
            // For a family without a built-in left click this returns nullopt, so the apply ends
            // with false.
            if (equalsIgnoringCase(choice.userData, "BuiltInLeftClick"))
                return builtIn;
            if (!listValue)
                return std::nullopt;
            return fromListValue(traits, *listValue);
        case KeyEditTab::GunPreset: {
            if (choice.item < 0)
                return std::nullopt;
            if (traits.threeByte)
                return listValue ? std::optional(fromListValue(traits, *listValue)) : std::nullopt;
            // Four-byte families: "keep left" adds 16 to p1, and the shared fire macro value goes
            // into p3, cut to one byte.
            const GunPresetCode code =
                gunPresetCode(traits, choice.item, context.lightStripVariant, context.singleStagePresets);
            const bool keepLeft = context.keepLeft && *context.keepLeft;
            const int shared = context.fireMacroValue ? *context.fireMacroValue : 0;
            return bytes(11, static_cast<uint8_t>(code.p1 + (keepLeft ? 16 : 0)), code.stages,
                         static_cast<uint8_t>(shared));
        }
        case KeyEditTab::LightingSwitch:
            if (!listValue)
                return std::nullopt;
            return fromListValue(traits, *listValue);
        case KeyEditTab::Macro:
        case KeyEditTab::None:
            break;
    }
    return std::nullopt;
}

// Is this the only button that plays the record's macro? Every list the family has counts:
// a macro the M41 or M43 plays from its third profile must stay on the device.
bool onlyThisButtonPlays(const KeyEditTraits& traits, const KeyEditContext& context) {
    // The record's own entry counts as a holder when its list is one of the lists, so a count of 1
    // leaves no other player.
    const uint16_t key = macroKeyOf(*context.record);
    int holders = 0;
    for (size_t list = 0; list < context.keyLists.size(); ++list) {
        if (!context.keyLists[list])
            continue;
        for (const KeyAssignment& a : *context.keyLists[list])
            holders += isMacroValue(traits, a) && macroKeyOf(a) == key;
    }
    return holders == 1;
}

// Deletes the macro the record played before (now that nothing plays it); the device sync
// renumbers the later macros and re-points their buttons, this one included.
void cleanUpOldMacro(const KeyEditTraits& traits, KeyEditContext& context, const KeyAssignment& old) {
    if (!context.macroSync)
        return;
    const uint16_t key = macroKeyOf(old);
    MacroRecord gone;
    gone.deviceIndex = key;
    // Four-byte families delete a copy of the device's own record; three-byte families delete by
    // index, with the name from macroNames when present.
    if (!traits.threeByte && context.deviceMacros) {
        const auto found = std::find_if(context.deviceMacros->begin(), context.deviceMacros->end(),
                                        [&](const auto& m) { return m->deviceIndex == key; });
        if (found == context.deviceMacros->end())
            return;  // the device no longer has it
        gone = **found;
    } else if (context.macroNames) {
        gone.name = context.macroNames->macroName(key).value_or("");
    }
    context.macroSync->DeleteDeviceMacro(gone);
}

}  // namespace

bool applyKeyEditChoice(const KeyEditTraits& traits, KeyEditContext& context, const KeyEditChoice& choice,
                        ui::WindowImplBase* owner) {
    if (!context.record)
        return false;
    const std::optional<KeyAssignment> builtIn = builtInLeftClickOf(traits, context.lightStripVariant);

    std::optional<KeyAssignment> value;
    if (choice.tab != KeyEditTab::Macro)
        value = plainValue(traits, context, choice, builtIn);

    // The left-click rule is checked before any macro is placed on the device, so a refusal writes
    // nothing.
    if (!choiceKeepsLeftClick(context, choice, builtIn, value) &&
        !anotherButtonHoldsLeftClick(context, builtIn)) {
        tell(context, owner, "*183");
        return false;
    }

    if (choice.tab == KeyEditTab::Macro) {
        if (!choice.macro || choice.folderNodeSelected || !context.macroSync)
            return false;
        const MacroPlacement placed = context.macroSync->PlaceMacro(*choice.macro);
        switch (placed.outcome) {
            case MacroPlacement::Outcome::Placed:
                // Placement gives the bytes; p3 is zeroed for three-byte families.
                value = bytes(placed.kind, placed.p1, placed.p2, traits.threeByte ? 0 : placed.p3);
                break;
            case MacroPlacement::Outcome::TooLarge:
                tell(context, owner, "*450");
                return false;
            case MacroPlacement::Outcome::NoRoom:
                tell(context, owner, "*080");
                return false;
            case MacroPlacement::Outcome::DeviceFailed:
                // A device failure ends the apply without a message.
                return false;
        }
    }
    if (!value)
        return false;

    // The lighting switch also sends the light-strip modes of the eight combos.
    if (choice.tab == KeyEditTab::LightingSwitch && context.lightStripVariant && context.ledModeData) {
        *context.ledModeData = choice.ledModes;
        if (context.writeLedModeData)
            context.writeLedModeData(choice.ledModes);
    }

    // The old value and the clean-up decision are taken before the record is overwritten, because
    // onlyThisButtonPlays reads the old macro key from the record.
    const KeyAssignment old = *context.record;
    const bool cleanUp = isMacroValue(traits, old) && !sameBytes(old, *value) &&
                         !(choice.tab == KeyEditTab::Macro && choice.folderNodeSelected) &&
                         onlyThisButtonPlays(traits, context);
    context.record->kind = value->kind;
    context.record->p1 = value->p1;
    context.record->p2 = value->p2;
    // Only the four bytes change; the record keeps its position.
    context.record->p3 = traits.threeByte ? 0 : value->p3;
    // The old macro is deleted after the record holds its new value, so when the sync re-points
    // buttons it sees this button's new assignment.
    if (cleanUp)
        cleanUpOldMacro(traits, context, old);
    return true;
}
