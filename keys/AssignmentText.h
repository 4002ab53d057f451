#pragma once
#include <cstdint>
#include <string>

#include "device/Family.h"
#include "keys/FireSlot.h"
#include "keys/KeyAssignment.h"
#include "keys/MacroNameLookup.h"

// The five mouse families' buttons carry a KeyAssignment; the M20 series in three bytes.
constexpr bool isThreeByteFamily(Family f) {
    return f == Family::M20 || f == Family::M20_Driver;
}

// What rendering a family's assignments reads and changes besides the bytes. Any pointer may
// be null: the texts that need it are then empty and nothing is remembered.
struct AssignmentContext {
    FireSlots* fireSlots = nullptr;         // four-byte families: matched and updated by kind 6
    int* fireMacroValue = nullptr;          // four-byte families: p3 of the last kind 11 rendered
    MacroNameLookup* macroNames = nullptr;  // device macro list (four-byte) or address map (M20)
};

// The text of an assignment as the settings pages and the key dialog show it, built from
// the current language's texts. Never fails: unknown kinds and values give an empty text.
// Four-byte families reload the continuous flags (M41, M43: also the times) of the fire
// slots from kind 6 and remember the fire macro value of kind 11; that is why rendering all
// buttons of a page is how those states are restored after a read.
std::string FormatAssignment(Family family, const KeyAssignment& a, AssignmentContext& context);
std::string FormatAssignment(Family family, uint8_t kind, uint8_t p1, uint8_t p2, uint8_t p3,
                             AssignmentContext& context);

// Keyboard text of a kind 2 assignment: modifiers, first key and (four-byte form) second key.
std::string keyboardAssignmentText(uint8_t mods, uint8_t key1, uint8_t key2, bool fourByte);

// The language text id of a consumer usage (kind 3), empty when the usage is not offered.
std::string consumerUsageTextId(uint16_t usage);
