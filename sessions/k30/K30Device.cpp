// The K30 store and the keyboard: read-all, write-all, and whole device images.
#include <algorithm>
#include <fstream>

#include "device/UsbIdentity.h"
#include "keys/KeyCodes.h"
#include "keys/KeyboardMultimedia.h"
#include "macros/NameField.h"
#include "platform/AtomicFile.h"
#include "sessions/k30/K30Store.h"

using contract::K30Export;

namespace {

constexpr size_t kCombinations = 152;  // within a profile image, two bytes per entry
constexpr size_t kFnCodes = 184;
// Slots the write-all offers before the keyboard answers -1; well above its six.
constexpr int kSlotProbeLimit = 64;

}  // namespace

bool K30Store::openDevice() const {
    return m_manager.open(Family::K30, usbIdentity(Family::K30).productId.load()) == 0;
}

bool K30Store::ReadAll() {
    if (!openDevice()) {
        connected = false;
        m_profilesUnread = true;
        return false;
    }
    m_macroReadFailed = false;
    m_profilesUnread = false;
    bool complete = true;
    for (int profile = 0; profile < 2; ++profile) {
        std::array<uint8_t, kProfileImageSize> image{};
        if (m_manager.readK30Profile(profile, image))
            applyProfileImage(profile, image);
        else
            m_profilesUnread = true;
    }
    if (m_profilesUnread) {
        // The store holds keys the keyboard may not have: shown as the keyboard's, the next
        // write-all would put them over its real keys and macros. The page stays disabled
        // until a replug reads the keyboard again.
        connected = false;
        return false;
    }
    for (int profile = 0; profile < 2; ++profile)
        complete = m_manager.readK30Lighting(profile, lighting[static_cast<size_t>(profile)]) && complete;
    int active = 0;
    if (m_manager.k30<K30Export::Device_GetProFileIndex>(&active) == 0)
        currentProfile = active;
    else
        complete = false;
    // A refused read leaves its part as it was; but a keyboard pulled out during the read
    // fails every call from there on, and must not leave its page enabled.
    connected = (complete && !m_macroReadFailed) || openDevice();
    // Slots and entries in the order the keys use them, nothing left over from before.
    rebuildTables();
    if (connected)
        markWritten();
    return connected && complete && !m_macroReadFailed;
}

std::vector<uint8_t> K30Store::writtenForm() const {
    std::vector<uint8_t> form;
    for (int profile = 0; profile < 2; ++profile) {
        const auto image = profileImage(profile);
        form.insert(form.end(), image.begin(), image.end());
        const auto& led = lighting[static_cast<size_t>(profile)];
        form.insert(form.end(), led.begin(), led.end());
    }
    // A key given another macro may keep its slot: the slots' contents count too.
    for (const auto& slot : macroSlots) {
        form.insert(form.end(), slot->name.begin(), slot->name.end());
        form.push_back(0);
        form.insert(form.end(), slot->bytes.begin(), slot->bytes.end());
        form.push_back(static_cast<uint8_t>(slot->bytes.size()));
    }
    return form;
}

bool K30Store::holdsUnwrittenChanges() const {
    return !m_writtenForm.empty() && writtenForm() != m_writtenForm;
}

bool K30Store::reconnectKeepingChanges() {
    if (m_profilesUnread || !openDevice())
        return false;
    connected = true;
    return true;
}

bool K30Store::isMacroSlotCode(uint32_t code) {
    return code >= keyboardMacroSlotCode(0) && code < keyboardMacroSlotCode(kKeyboardMacroSlots);
}

bool K30Store::takeMacroFromSlot(KeyboardKeyRecord& key, int slot) {
    K30Macro macro;
    if (!m_manager.readK30Macro(slot, macro))
        return false;
    MacroRecord record;
    record.name = utf16ToUtf8(macro.name);
    record.bytes.assign(macro.events.begin(), macro.events.end());
    key.displayText = record.name;
    key.kind = KeyboardKeyRecord::kMacro;
    key.code = keyboardMacroSlotCode(slot);
    if (std::optional<int> at = findOrAddMacro(record)) {
        key.macro = macroSlots[static_cast<size_t>(*at)].get();
        key.code = keyboardMacroSlotCode(*at);
    }
    return true;
}

bool K30Store::resolveUnreadMacroKeys() {
    bool resolved = false;
    for (KeyboardKeyMap* map : {&keyMaps[0], &keyMaps[1], &fnMaps[0], &fnMaps[1]}) {
        for (auto& [name, key] : *map) {
            if (!isMacroSlotCode(key.code) || (key.kind == KeyboardKeyRecord::kMacro && key.macro) ||
                !KeyCodeName(static_cast<uint8_t>(key.code)).empty())
                continue;
            // Still unreadable (or the table has no room for it): writing the slots now would
            // empty the one this key plays, so nothing is written.
            if (!takeMacroFromSlot(key, static_cast<int>(key.code - keyboardMacroSlotCode(0))) || !key.macro)
                return false;
            resolved = true;
        }
    }
    if (resolved)
        rebuildTables();
    return true;
}

bool K30Store::classify(KeyboardKeyRecord& key, uint8_t code,
                        const std::array<uint8_t, kProfileImageSize>& image) {
    // The classes in this order; the first that gives a text wins.
    if (std::string name = KeyCodeName(code); !name.empty()) {
        key.displayText = name;
        key.kind = KeyboardKeyRecord::kKey;
        key.macro = nullptr;
        key.code = code;
        return true;
    }
    if (code >= keyboardCombinationSlotCode(0) &&
        code < keyboardCombinationSlotCode(kKeyboardCombinationSlots)) {
        const size_t at = kCombinations + 2 * (code - keyboardCombinationSlotCode(0));
        const std::string text = keyboardCombinationText(image[at], image[at + 1]);
        if (!text.empty() && text != "+") {
            key.displayText = text;
            key.kind = KeyboardKeyRecord::kCombination;
            key.macro = nullptr;
            // Keep the combination where the write-all will send it again.
            const auto value = static_cast<uint16_t>(image[at] << 8 | image[at + 1]);
            if (std::optional<int> entry = findOrAddCombination(text, value))
                code = static_cast<uint8_t>(keyboardCombinationSlotCode(*entry));
            key.code = code;
            return true;
        }
    }
    if (isMacroSlotCode(code)) {
        if (takeMacroFromSlot(key, static_cast<int>(code - keyboardMacroSlotCode(0))))
            return true;
        // The keyboard answers a refused read as it answers an empty slot. The key keeps the
        // slot's code and no macro; the write-all asks for that slot again before it writes.
        m_macroReadFailed = true;
    }
    if (std::string text = keyboardMultimediaText(code); !text.empty()) {
        key.displayText = text;
        key.kind = KeyboardKeyRecord::kMultimedia;
        key.macro = nullptr;
        key.code = code;
        return true;
    }
    return false;
}

void K30Store::applyProfileImage(int profile, const std::array<uint8_t, kProfileImageSize>& image) {
    KeyboardKeyMap& keys = keyMaps[static_cast<size_t>(profile)];
    for (int j = 0; j < keyCount && j < static_cast<int>(kCombinations); ++j) {
        auto it = keys.find(keyName(j));
        if (it == keys.end())
            continue;
        const uint8_t code = image[static_cast<size_t>(j)];
        if (!classify(it->second, code, image))
            it->second.code = code;  // no text: text and kind stay, the code is the device's
    }
    KeyboardKeyMap& fn = fnMaps[static_cast<size_t>(profile)];
    for (int i = 0; i < kFnKeys; ++i) {
        auto it = fn.find(fnName(i));
        if (it == fn.end())
            continue;
        const uint8_t code = image[kFnCodes + static_cast<size_t>(i)];
        // An FN key still on its default keeps whatever the store holds for it.
        if (code == it->second.defaultCode)
            continue;
        if (!classify(it->second, code, image))
            it->second.code = code;
    }
}

std::array<uint8_t, K30Store::kProfileImageSize> K30Store::profileImage(int profile) const {
    std::array<uint8_t, kProfileImageSize> image{};
    const KeyboardKeyMap& keys = keyMaps[static_cast<size_t>(profile)];
    for (int j = 0; j < keyCount && j < static_cast<int>(kCombinations); ++j)
        if (auto it = keys.find(keyName(j)); it != keys.end())
            image[static_cast<size_t>(j)] = static_cast<uint8_t>(it->second.code);
    for (size_t k = 0; k < combinations.size() && k < kKeyboardCombinationSlots; ++k) {
        image[kCombinations + 2 * k] = static_cast<uint8_t>(combinations[k].value >> 8);
        image[kCombinations + 2 * k + 1] = static_cast<uint8_t>(combinations[k].value);
    }
    const KeyboardKeyMap& fn = fnMaps[static_cast<size_t>(profile)];
    for (int i = 0; i < kFnKeys; ++i)
        if (auto it = fn.find(fnName(i)); it != fn.end())
            image[kFnCodes + static_cast<size_t>(i)] = static_cast<uint8_t>(it->second.code);
    return image;
}

void K30Store::refreshMacroSlots() {
    // A slot holds a copy of a macro of the list, taken when a key was given it; the macro may
    // have been recorded again in the manager since. Matched by name, as the list's names are
    // unique; a macro that no longer fits a slot keeps what the slot had.
    for (const auto& slot : macroSlots)
        for (const auto& macro : macroLibrary)
            if (macro->name == slot->name && macro->bytes.size() <= kMacroEventBytes)
                slot->bytes = macro->bytes;
}

bool K30Store::writeMacroSlots() const {
    for (int slot = 0; slot < kSlotProbeLimit; ++slot) {
        // Slots past the table are written empty, so the keyboard keeps no stale macro.
        std::vector<uint8_t> name(contract::kK30MacroNameSize, 0);
        std::array<uint8_t, kMacroEventBytes> events{};
        if (slot < static_cast<int>(macroSlots.size())) {
            const MacroRecord& macro = *macroSlots[static_cast<size_t>(slot)];
            // Cut to the field without splitting a character; already big-endian.
            name = encodeNameField(macro.name, contract::kK30MacroNameSize);
            std::copy_n(macro.bytes.begin(), std::min(macro.bytes.size(), events.size()), events.begin());
        }
        const int result = m_manager.k30<K30Export::Device_WriteMacroData>(slot, name.data(), events.data());
        if (result == -1)
            return slot >= static_cast<int>(macroSlots.size());  // the keyboard has no further slot
        if (result != 0)
            return false;
    }
    return true;
}

bool K30Store::holdImage() {
    // While a refused write is still staged, a read would return it: the older image stays.
    if (m_stagedLeft)
        return m_heldImage.size() == kImageSize;
    std::vector<uint8_t> image(kImageSize, 0);
    if (m_manager.k30<K30Export::Device_ReadEEPromData>(image.data()) != 0)
        return false;
    m_heldImage = std::move(image);
    return true;
}

void K30Store::takeBackStagedWrites() {
    m_stagedLeft = m_heldImage.size() != kImageSize ||
                   m_manager.k30<K30Export::Device_WriteEEpromData>(m_heldImage.data()) != 0;
}

K30FileResult K30Store::RunJob() {
    if (m_profilesUnread || !openDevice())
        return K30FileResult::NotConnected;
    // A key whose macro the read-all could not read still points at that macro's slot.
    if (!resolveUnreadMacroKeys())
        return K30FileResult::TransferFailed;
    // Without what the keyboard holds, a refusal could not be taken back: nothing is written.
    if (!holdImage())
        return K30FileResult::TransferFailed;
    // The keyboard keeps the writes aside until the reload: stopping at the first refusal
    // and writing back what it held leaves it playing the whole configuration it had, never
    // a mix of old and new, now or after a later reload.
    bool written = true;
    for (int profile = 0; profile < 2 && written; ++profile)
        written = m_manager.writeK30Profile(profile, profileImage(profile));
    written = written && m_manager.k30<K30Export::Device_WriteProFileIndex>(currentProfile) == 0;
    refreshMacroSlots();
    written = written && writeMacroSlots();
    // The keyboard does not confirm lighting writes.
    for (int profile = 0; profile < 2 && written; ++profile)
        m_manager.writeK30Lighting(profile, lighting[static_cast<size_t>(profile)]);
    written = written && m_manager.k30<K30Export::Device_ReloadDevice>() == 0;
    if (!written) {
        takeBackStagedWrites();
        return K30FileResult::TransferFailed;
    }
    m_stagedLeft = false;  // the whole configuration replaced whatever was staged
    markWritten();
    return K30FileResult::Done;
}

K30FileResult K30Store::importImage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return K30FileResult::Unreadable;
    std::vector<uint8_t> image(kImageSize + 1, 0);
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (in.bad())
        return K30FileResult::Unreadable;
    if (static_cast<size_t>(in.gcount()) != kImageSize)
        return K30FileResult::WrongSize;  // a cut or padded image would corrupt the keyboard
    if (!openDevice())
        return K30FileResult::NotConnected;
    if (!holdImage())
        return K30FileResult::TransferFailed;
    // Reloaded only once the whole image is there: a refused image is never played.
    const bool written = m_manager.k30<K30Export::Device_WriteEEpromData>(image.data()) == 0 &&
                         m_manager.k30<K30Export::Device_ReloadDevice>() == 0;
    m_services.clock->sleepMs(kTransferSettleMs);
    if (!written) {
        takeBackStagedWrites();
        return K30FileResult::TransferFailed;
    }
    m_stagedLeft = false;
    // The keyboard took the image; a read-back it refused leaves the page showing the old.
    return ReadAll() ? K30FileResult::Done : K30FileResult::TransferFailed;
}

bool K30Store::switchProfile(int profile) {
    if (!openDevice())
        return false;
    if (m_stagedLeft) {
        takeBackStagedWrites();
        if (m_stagedLeft)
            return false;
    }
    // The keyboard takes the index once it reloads, as after every write.
    return m_manager.k30<K30Export::Device_WriteProFileIndex>(profile) == 0 &&
           m_manager.k30<K30Export::Device_ReloadDevice>() == 0;
}

K30FileResult K30Store::exportImage(const std::filesystem::path& file) {
    if (!openDevice())
        return K30FileResult::NotConnected;
    std::vector<uint8_t> image(kImageSize, 0);
    const int read = m_manager.k30<K30Export::Device_ReadEEPromData>(image.data());
    m_services.clock->sleepMs(kTransferSettleMs);
    if (read != 0 || !platform::writeFileAtomically(file, image))
        return K30FileResult::TransferFailed;
    return K30FileResult::Done;
}
