// The apply step of the mouse key assignment dialogs (see KeyEditChoice.h).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "screens/keyedit/KeyEditChoice.h"
#include "ui/TextTable.h"

namespace {

constexpr uint8_t kMacroKind4 = 16;

bool sameBytes(const KeyAssignment& a, const KeyAssignment& b) {
    return a.kind == b.kind && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
}

std::optional<uint32_t> listValueOf(const std::string& userData) {
    uint32_t v = 0;
    const char* end = userData.data() + userData.size();
    auto [ptr, ec] = std::from_chars(userData.data(), end, v);
    if (ec != std::errc() || ptr == userData.data())
        return std::nullopt;
    return v;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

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

uint16_t macroKeyOf(const KeyAssignment& a) {
    return static_cast<uint16_t>(a.p1 * 256 + a.p2);
}

// Does the choice itself keep a left click on this button?
bool choiceKeepsLeftClick(const KeyEditContext& context, const KeyEditChoice& choice,
                          const std::optional<KeyAssignment>& builtIn,
                          const std::optional<KeyAssignment>& value) {
    if (choice.tab == KeyEditTab::MouseFunction && choice.item == 0)
        return true;
    return choice.tab == KeyEditTab::Special && context.keyMode == 1 && builtIn && value &&
           sameBytes(*value, *builtIn);
}

bool anotherButtonHoldsLeftClick(const KeyEditContext& context, const std::optional<KeyAssignment>& builtIn) {
    const auto* list = context.keyLists[static_cast<size_t>(std::clamp(context.keyMode, 0, 2))];
    if (!list)
        return false;
    for (const KeyAssignment& a : *list) {
        if (a.position == context.record->position)
            continue;
        if (isLeftClick(a) || (context.keyMode == 1 && builtIn && sameBytes(a, *builtIn)))
            return true;
    }
    return false;
}

void tell(const KeyEditContext& context, ui::WindowImplBase* owner, const char* textId) {
    if (context.showMessage)
        context.showMessage(owner ? owner : context.parent, ui::Text(textId));
}

// The fire key item: its text picks fire key 1 or 2, anything else is fire key 3.
std::optional<KeyAssignment> fireKeyValue(const KeyEditContext& context, const std::string& itemText) {
    if (!context.fireSlots)
        return std::nullopt;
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
            if (traits.threeByte)
                return bytes(2, choice.modifiers, static_cast<uint8_t>(choice.capturedCode & 0xFF));
            return bytes(2, choice.modifiers, static_cast<uint8_t>((choice.capturedCode >> 8) & 0xFF),
                         static_cast<uint8_t>(choice.capturedCode & 0xFF));
        }
        case KeyEditTab::MouseFunction:
            if (choice.item < 0 || !listValue)
                return std::nullopt;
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
            if (equalsIgnoringCase(choice.userData, "FireKey") && !traits.threeByte)
                return fireKeyValue(context, choice.itemText);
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

// Would the macro not fit the upload fields? The four-byte families check before anything
// leaves the device; the M20 series' sync knows what fits its packed memory.
// The limits of one macro as the sync places macros (the M20 series' memory layout decides
// for itself when the macro is placed).
bool tooLargeForDevice(const KeyEditTraits& traits, IMacroDeviceSync& sync, const MacroRecord& macro) {
    if (traits.threeByte)
        return false;
    const MacroRoomLimit breaks = sync.roomFor(macro).breaks;
    return breaks == MacroRoomLimit::Size || breaks == MacroRoomLimit::NameLength;
}

// The macro value a button stores for device number `n` (index or address).
KeyAssignment macroValue(const KeyEditTraits& traits, const MacroRecord& macro, int n) {
    const auto hi = static_cast<uint8_t>((n >> 8) & 0xFF), lo = static_cast<uint8_t>(n & 0xFF);
    if (!traits.threeByte)
        return bytes(kMacroKind4, hi, lo, 0);
    // The M20 series tells a macro whose first byte is 1 by its kind.
    return bytes(!macro.bytes.empty() && macro.bytes[0] == 1 ? 14 : 6, hi, lo);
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

    if (!choiceKeepsLeftClick(context, choice, builtIn, value) &&
        !anotherButtonHoldsLeftClick(context, builtIn)) {
        tell(context, owner, "*183");
        return false;
    }

    if (choice.tab == KeyEditTab::Macro) {
        if (!choice.macro || choice.folderNodeSelected || !context.macroSync)
            return false;
        if (tooLargeForDevice(traits, *context.macroSync, *choice.macro)) {
            tell(context, owner, "*450");
            return false;
        }
    } else if (!value) {
        return false;
    }

    // The lighting switch also sends the light-strip modes of the eight combos.
    if (choice.tab == KeyEditTab::LightingSwitch && context.lightStripVariant && context.ledModeData) {
        *context.ledModeData = choice.ledModes;
        if (context.writeLedModeData)
            context.writeLedModeData(choice.ledModes);
    }

    // The old macro leaves the device first when no other button plays it (the sync counts
    // every list), which also makes room for a new one. Re-choosing the macro the button
    // plays keeps it.
    const bool sameMacro = choice.tab == KeyEditTab::Macro && choice.macro->deviceIndex != -1 &&
                           isMacroValue(traits, *context.record) &&
                           macroKeyOf(*context.record) == choice.macro->deviceIndex;
    if (context.macroSync && isMacroValue(traits, *context.record) && !sameMacro)
        context.macroSync->ReleaseButtonMacro(std::clamp(context.keyMode, 0, 2), context.record->position);

    if (choice.tab == KeyEditTab::Macro) {
        const std::optional<int> placed = context.macroSync->PlaceMacro(*choice.macro);
        if (!placed) {
            // The button plays its old macro, or nothing when the release above took it off
            // the device; the page shows which.
            tell(context, owner, "*080");
            return false;
        }
        value = macroValue(traits, *choice.macro, *placed);
    }
    context.record->kind = value->kind;
    context.record->p1 = value->p1;
    context.record->p2 = value->p2;
    context.record->p3 = traits.threeByte ? 0 : value->p3;
    return true;
}
