/*
 * Builds the key dialog's markup text for a key record, where the record's kind chooses the prefix
 * placed before its display text.
 */
#include "keys/KeyboardKeyRecord.h"

std::string KeyboardKeyText(const KeyboardKeyRecord& key) {
    switch (key.kind) {
        case KeyboardKeyRecord::kKey:
        case KeyboardKeyRecord::kMultimedia:
        case KeyboardKeyRecord::kCombination:
            return "%{9} " + key.displayText;
        case KeyboardKeyRecord::kMacro:
            return "%{9} %{39}--" + key.displayText;
        default:
            return {};
    }
}
