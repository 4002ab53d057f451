// Wrapper operations of the K30 keyboard library.
#include "device/DLLFunctionManager.h"
#include "device/NameBuffer.h"

using contract::K30Export;

bool DLLFunctionManager::readK30Lighting(int mode, std::array<uint8_t, 4>& record) const {
    return k30<K30Export::Device_GetLedData>(mode, &record[0], &record[1], &record[2], &record[3]) == 0;
}

bool DLLFunctionManager::writeK30Lighting(int mode, const std::array<uint8_t, 4>& record) const {
    // The keyboard does not confirm lighting writes; the result is not used.
    k30<K30Export::Device_WriteLedData>(mode, record[0], record[1], record[2], record[3]);
    return true;
}

bool DLLFunctionManager::writeK30Macros(const std::vector<K30Macro>& slots) const {
    bool allWritten = true;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        std::array<uint8_t, contract::kK30MacroNameSize> name{};
        writeBigEndianName(slots[slot].name, name.data(), name.size());
        const int result = k30<K30Export::Device_WriteMacroData>(static_cast<int>(slot), name.data(),
                                                                 slots[slot].events.data());
        if (result == -1)
            return false;  // the keyboard has no further slot
        if (result != 0)
            allWritten = false;
    }
    return allWritten;
}

bool DLLFunctionManager::readK30Macro(int slot, K30Macro& macro) const {
    std::array<uint8_t, contract::kK30MacroNameSize + 2> name{};  // room for a terminator
    std::array<uint8_t, contract::kK30MacroEventSize> events{};
    if (k30<K30Export::Device_GetMacroData>(slot, name.data(), events.data()) != 0)
        return false;
    // The keyboard returns names ready to show: no byte swap.
    macro.name = readLittleEndianName(name.data(), contract::kK30MacroNameSize);
    macro.events = events;
    return true;
}

bool DLLFunctionManager::readK30Profile(int profile, std::array<uint8_t, 216>& image) const {
    return k30<K30Export::Device_GetProFileData>(profile, image.data()) == 0;
}

bool DLLFunctionManager::writeK30Profile(int profile, const std::array<uint8_t, 216>& image) const {
    return k30<K30Export::Device_WriteProFileData>(profile, image.data()) == 0;
}
