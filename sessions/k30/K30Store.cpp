/*
 * Loads a K30 store's defaults and keeps the macro-slot and combination tables that keys point
 * into. loadDefaults fills both profiles' key and FN maps from the default-data device image, then
 * loads the macro library. findOrAddMacro and findOrAddCombination give out table positions by
 * macro name or combination text. rebuildTables and enterCombination empty the combination table,
 * then rebuildFrom walks the four key maps and sets each key's code to its new slot or entry.
 * macroSlots owns the macro copies and keys hold raw pointers into them, so every macro key is
 * repointed before the old list is freed.
 */
#include "sessions/k30/K30Store.h"

#include <cstdio>
#include <fstream>

#include "keys/KeyCodes.h"
#include "keys/KeyboardMultimedia.h"
#include "macros/MacroFile.h"
#include "platform/Paths.h"

namespace {

// Where a profile's defaults lie in a device image.
constexpr size_t kProfileDefaults[2] = {80, 304};
// Added to a profile's base, so profile 1's FN defaults start at 304 + 184 = 488.
constexpr size_t kFnDefaults = 184;  // within a profile image

// Macros match by name alone, so two records with one name but different bytes share a slot.
bool sameName(const MacroRecord& a, const MacroRecord& b) {
    return a.name == b.name;
}

}  // namespace

// Done, Unreadable and any other value reach the default and give an empty id.
const char* textIdOf(K30FileResult result) {
    switch (result) {
        case K30FileResult::WrongSize:
            return "*800";
        case K30FileResult::NotConnected:
            return "*081";
        case K30FileResult::TransferFailed:
            return "*083";
        default:
            return "";
    }
}

std::string keyboardCombinationText(uint8_t first, uint8_t second) {
    // A first byte in 0x81..0x8F is read as modifier bits, named in Ctrl, Shift, Alt, Win order
    // whatever the bit order, then the second byte's key name follows.
    if (first >= 0x81 && first <= 0x8F) {
        std::string text;
        constexpr std::pair<uint8_t, const char*> kModifiers[] = {
            {kModCtrl, "Ctrl+"}, {kModShift, "Shift+"}, {kModAlt, "Alt+"}, {kModWin, "Win+"}};
        for (const auto& [bit, name] : kModifiers)
            if (first & bit)
                text += name;
        return text + KeyCodeName(second);
    }
    return KeyCodeName(first) + "+" + KeyCodeName(second);
}

K30Store::K30Store(DLLFunctionManager& manager, K30StoreServices services)
    : m_manager(manager), m_services(std::move(services)) {
    // Each default is filled only when the caller left that service empty; macro storage is
    // replaced only when both its root and program folder are empty.
    if (!m_services.clock)
        m_services.clock = &platform::systemClock();
    if (m_services.programFolder.empty())
        m_services.programFolder = platform::programFolderPath();
    if (m_services.macroStorage.root.empty() && m_services.macroStorage.programFolder.empty())
        m_services.macroStorage = systemMacroStorage();
}

K30Store& K30Store::Instance() {
    // Created once on first call and never deleted, so it is not destroyed at exit.
    static K30Store* store = new K30Store(DLLFunctionManager::GetInstance());
    return *store;
}

std::string K30Store::keyName(int index) {
    char name[8];
    // Masking keeps two hex digits: index 10 gives "KB_0A", and the 8-byte buffer holds the five
    // characters plus the terminator.
    std::snprintf(name, sizeof name, "KB_%02X", index & 0xFF);
    return name;
}

std::string K30Store::fnName(int index) {
    // One-based: index 0 gives "FN_1", index 11 gives "FN_12".
    return "FN_" + std::to_string(index + 1);
}

std::filesystem::path K30Store::defaultDataPath() const {
    // Beside the program, whatever the current directory a shortcut starts it in.
    return m_services.programFolder / kDefaultDataFile;
}

bool K30Store::loadDefaults() {
    std::vector<uint8_t> image(kImageSize, 0);
    std::ifstream in(defaultDataPath(), std::ios::binary);
    const bool read = static_cast<bool>(in);
    if (read) {
        in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // Shrinking to gcount makes a short file fail the size check below; a longer file is read
        // only to 2048 bytes and still passes.
        image.resize(static_cast<size_t>(in.gcount()));
    }
    if (read && image.size() == kImageSize) {
        auto makeKey = [](uint8_t code) {
            KeyboardKeyRecord key;
            key.defaultCode = key.code = code;
            key.kind = KeyboardKeyRecord::kKey;
            // FN keys default to multimedia functions, which have no key name.
            key.displayText = KeyCodeName(code);
            // A code becomes multimedia only when it has no key name; with neither text the key
            // stays kKey with empty text.
            if (key.displayText.empty() && !keyboardMultimediaText(code).empty()) {
                key.displayText = keyboardMultimediaText(code);
                key.kind = KeyboardKeyRecord::kMultimedia;
            }
            key.defaultText = key.displayText;
            return key;
        };
        for (int profile = 0; profile < 2; ++profile) {
            const size_t base = kProfileDefaults[profile];
            keyMaps[profile].clear();
            fnMaps[profile].clear();
            // The maps were cleared, so keys beyond keyCount keep nothing; profile 0 key j reads
            // byte 80 + j, at most 231.
            for (int j = 0; j < keyCount && j < 152; ++j)  // key codes end where the combinations start
                keyMaps[profile][keyName(j)] = makeKey(image[base + static_cast<size_t>(j)]);
            for (int i = 0; i < kFnKeys; ++i)
                fnMaps[profile][fnName(i)] = makeKey(image[base + kFnDefaults + static_cast<size_t>(i)]);
        }
    }
    // The macro library loads even when the default data could not be read.
    LoadMacroFile(Family::K30, kMacroFile, macroLibrary, m_services.macroStorage);
    return read && image.size() == kImageSize;
}

std::optional<int> K30Store::findOrAddMacro(const MacroRecord& macro) {
    // An existing slot of the same name is returned even if its stream is over 144 bytes; the
    // limits apply only to a new slot.
    for (size_t slot = 0; slot < macroSlots.size(); ++slot)
        if (sameName(*macroSlots[slot], macro))
            return static_cast<int>(slot);
    // A longer stream would be cut on the keyboard and play something else.
    if (macroSlots.size() >= kKeyboardMacroSlots || macro.bytes.size() > kMacroEventBytes)
        return std::nullopt;
    macroSlots.push_back(std::make_unique<MacroRecord>(macro));
    return static_cast<int>(macroSlots.size() - 1);
}

MacroRoom K30Store::macroRoomFor(const MacroRecord& macro) const {
    MacroRoom room = measureMacro(macro, kMacroEventBytes, DLLFunctionManager::macroNameUnits(Family::K30));
    room.macroLimit = kKeyboardMacroSlots;
    for (const auto& slot : macroSlots) {
        // Skipping its own slot keeps a macro that is already stored from counting against itself.
        if (sameName(*slot, macro))
            continue;  // its own slot
        ++room.storedMacros;
        room.memoryUsed += slot->bytes.size();
    }
    room.memoryNeeded = room.bytes;
    // TableFull is set only when the macro would otherwise fit and six other macros are already
    // stored.
    if (room.fits() && room.storedMacros >= kKeyboardMacroSlots)
        room.breaks = MacroRoomLimit::TableFull;
    return room;
}

std::optional<int> K30Store::findOrAddCombination(const std::string& text, uint16_t value) {
    // A matching text returns its entry with its old value; the value passed in is ignored.
    for (size_t entry = 0; entry < combinations.size(); ++entry)
        if (combinations[entry].text == text)
            return static_cast<int>(entry);
    if (combinations.size() >= kKeyboardCombinationSlots)
        return std::nullopt;
    combinations.push_back({text, value});
    return static_cast<int>(combinations.size() - 1);
}

void K30Store::rebuildTables() {
    // Clearing after the move makes the table empty, since a moved-from vector's contents are
    // unspecified.
    const std::vector<KeyboardCombination> old = std::move(combinations);
    combinations.clear();
    rebuildFrom(old);
}

void K30Store::enterCombination(KeyboardKeyRecord& key, const std::string& text, uint16_t value) {
    const std::vector<KeyboardCombination> old = std::move(combinations);
    // The new combination holds entry 0 before the rebuild, so keys showing the same text find it
    // there and the others follow in map order.
    combinations = {{text, value}};
    key.kind = KeyboardKeyRecord::kCombination;
    key.code = keyboardCombinationSlotCode(0);
    key.macro = nullptr;
    key.displayText = text;
    rebuildFrom(old);
}

void K30Store::rebuildFrom(const std::vector<KeyboardCombination>& oldCombinations) {
    // The old slots stay alive to the end, so key.macro pointers into them remain valid while
    // findOrAddMacro copies them.
    MacroList oldSlots = std::move(macroSlots);
    macroSlots.clear();
    // The value a combination key had: the old entry its code names when that entry still
    // carries its text, otherwise any old entry of that text.
    auto oldValueOf = [&](const KeyboardKeyRecord& key) -> std::optional<uint16_t> {
        // A code below entry 0's wraps to a large size_t and fails the bound check, falling back
        // to the search by text.
        const size_t byCode = key.code - keyboardCombinationSlotCode(0);
        if (byCode < oldCombinations.size() && oldCombinations[byCode].text == key.displayText)
            return oldCombinations[byCode].value;
        for (const KeyboardCombination& c : oldCombinations)
            if (c.text == key.displayText)
                return c.value;
        return std::nullopt;
    };
    auto rebuild = [&](KeyboardKeyMap& map) {
        for (auto& [name, key] : map) {
            if (key.kind == KeyboardKeyRecord::kMacro && key.macro) {
                if (std::optional<int> slot = findOrAddMacro(*key.macro)) {
                    key.code = keyboardMacroSlotCode(*slot);
                    // The key now points at the new slot's copy, not at the old list that is freed
                    // on return.
                    key.macro = macroSlots[static_cast<size_t>(*slot)].get();
                } else {
                    // No slot left for it: the key must not keep pointing at a dropped copy.
                    key = {key.defaultCode, key.defaultCode, KeyboardKeyRecord::kKey,
                           nullptr,         key.defaultText, key.defaultText};
                }
            } else if (key.kind == KeyboardKeyRecord::kCombination) {
                std::optional<int> entry;
                for (size_t i = 0; i < combinations.size() && !entry; ++i)
                    if (combinations[i].text == key.displayText)
                        entry = static_cast<int>(i);
                // With no entry found anywhere, the key's code stays as it was.
                if (!entry)
                    if (std::optional<uint16_t> value = oldValueOf(key))
                        entry = findOrAddCombination(key.displayText, *value);
                if (entry)
                    key.code = keyboardCombinationSlotCode(*entry);
            }
        }
    };
    // This order fixes numbering: the first macro met among profile 0's keys gets slot 0.
    rebuild(keyMaps[0]);
    rebuild(keyMaps[1]);
    rebuild(fnMaps[0]);
    rebuild(fnMaps[1]);
    // oldSlots goes here: no key points into it any more.
}
