// Wrapper operations of the M41, M43 and M72 libraries (one export table, three suffixes).
#include <algorithm>
#include <cctype>

#include "device/DLLFunctionManager.h"
#include "device/NameBuffer.h"

using contract::MouseExport;
using contract::u8;

namespace {

// Compares without regard to case by upper-casing each character of kind. The four-iterator
// std::equal also requires equal lengths, so "rgb" and "Rgb" match but "RGBW" and an empty kind do
// not. The cast to unsigned char keeps std::toupper defined for negative char values.
bool isRgbKind(std::string_view kind) {
    constexpr std::string_view kRgb = "RGB";
    return std::equal(kind.begin(), kind.end(), kRgb.begin(), kRgb.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The enumerator's value is its row position in the mouse export table, counted from 0:
// Device_Get_LED_Breath_Rate gives 23 and Device_Set_LED_Breath_Rate gives 24. The breath-lighting
// wrappers pass it to callAs where the call shape differs by family.
int slotOf(MouseExport e) {
    return static_cast<int>(e);
}

}  // namespace

// The local keeps keyMode unchanged when the getter fails; readReportRate follows the same
// pattern.
bool DLLFunctionManager::readKeyMode(Family family, int& keyMode) const {
    int value = 0;
    if (mouse<MouseExport::Devcie_Get_Key_Mode>(family, &value) != 0)
        return false;
    keyMode = value;
    return true;
}

bool DLLFunctionManager::writeKeyMode(Family family, int keyMode) const {
    return mouse<MouseExport::Devcie_Set_Key_Mode>(family, keyMode) == 0;
}

bool DLLFunctionManager::readReportRate(Family family, int& rate) const {
    int value = 0;
    if (mouse<MouseExport::Devcie_Get_Report_Rate>(family, &value) != 0)
        return false;
    rate = value;
    return true;
}

bool DLLFunctionManager::writeReportRate(Family family, int rate) const {
    return mouse<MouseExport::Devcie_Set_Report_Rate>(family, rate) == 0;
}

// The current level and the level count are both read even if one of them fails. The list is
// cleared, then filled with exactly seven levels, each indexed from 0 in both exports. A failure
// returns false at once, so a failure at level 3 leaves levels 0 to 2 in the table.
bool DLLFunctionManager::readLevels(Family family, LevelTable& table) const {
    const bool current = mouse<MouseExport::Device_Get_Current_CPI_Gear>(family, &table.currentLevel) == 0;
    const bool count = mouse<MouseExport::Device_Get_Number_CPI>(family, &table.levelCount) == 0;
    table.levels.clear();
    for (int level = 0; level < 7; ++level) {
        DpiLevel entry;
        u8 red = 0, green = 0, blue = 0;
        if (mouse<MouseExport::Device_Get_CPI_Value>(family, level, &entry.code) != 0 ||
            mouse<MouseExport::Device_Get_CPI_Color>(family, level, &red, &green, &blue) != 0)
            return false;
        entry.red = red;
        entry.green = green;
        entry.blue = blue;
        table.levels.push_back(entry);
    }
    return current && count;
}

// Always writes the current level and the count first, and level -1 stops there. Otherwise level
// is 1-based and must lie within table.levels: level 3 writes levels[2] as library index 2. An
// out-of-range level returns false after the first two writes have already been made. Each call
// stays left of && so it runs even after an earlier failure.
bool DLLFunctionManager::writeLevels(Family family, const LevelTable& table, int level) const {
    bool allWritten = mouse<MouseExport::Device_Set_Current_CPI_Gear>(family, table.currentLevel) == 0;
    allWritten = mouse<MouseExport::Device_Set_Number_CPI>(family, table.levelCount) == 0 && allWritten;
    if (level == -1)
        return allWritten;
    if (level < 1 || level > static_cast<int>(table.levels.size()))
        return false;
    const DpiLevel& entry = table.levels[level - 1];
    allWritten = mouse<MouseExport::Device_Set_CPI_Value>(family, level - 1, entry.code) == 0 && allWritten;
    allWritten = mouse<MouseExport::Device_Set_CPI_Color>(family, level - 1, static_cast<u8>(entry.red),
                                                          static_cast<u8>(entry.green),
                                                          static_cast<u8>(entry.blue)) == 0 &&
                 allWritten;
    return allWritten;
}

// A null record is refused with false, unlike the M20 fire-buffer write, which treats null as
// success. Profile and key count from 0 here and are passed counted from 1, so profile 0, key 4
// reaches the library as 1 and 5.
bool DLLFunctionManager::writeKeyAssignment(Family family, int profile, int key, const KeyBytes* r) const {
    if (!r)
        return false;
    return mouse<MouseExport::Devcie_Set_Macro_Key>(family, profile + 1, key + 1, (*r)[0], (*r)[1], (*r)[2],
                                                    (*r)[3]) == 0;
}

// Uses the same 1-based conversion as writeKeyAssignment. Stops at the first failed key, so
// records then holds only the keys before it.
bool DLLFunctionManager::readKeyAssignments(Family family, int profile, int keyCount,
                                            std::vector<KeyBytes>& records) const {
    records.clear();
    for (int key = 0; key < keyCount; ++key) {
        KeyBytes r{};
        if (mouse<MouseExport::Devcie_Get_Macro_Key>(family, profile + 1, key + 1, &r[0], &r[1], &r[2],
                                                     &r[3]) != 0)
            return false;
        records.push_back(r);
    }
    return true;
}

// M72 uses its own name and data sizes; every other family takes the M41/M43 sizes. Positions 0,
// 1, 2 and onward are read until the getter returns non-zero, so the first failure marks the end
// of the list, and the method returns true even when no macro was read.
bool DLLFunctionManager::readMacros(Family family, std::vector<DeviceMacro>& macros) const {
    const size_t nameSize =
        family == Family::M72 ? contract::kMacroNameSize : contract::kM41M43MacroNameReadSize;
    const size_t dataSize =
        family == Family::M72 ? contract::kM72MacroDataSize : contract::kM41M43MacroDataSize;
    macros.clear();
    for (int position = 0;; ++position) {
        std::vector<uint8_t> name(nameSize, 0), data(dataSize, 0);
        int deviceIndex = -1, length = 0;
        if (mouse<MouseExport::Device_Get_Macro_Data>(family, position, name.data(), data.data(),
                                                      &deviceIndex, &length) != 0)
            break;
        DeviceMacro macro;
        macro.name = readBigEndianName(name.data(), name.size());
        // A negative length keeps no bytes, and a length above dataSize keeps dataSize bytes, so
        // the copy never runs past the buffer.
        const size_t kept = std::clamp<size_t>(static_cast<size_t>(std::max(length, 0)), 0, dataSize);
        macro.data.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(kept));
        macro.deviceIndex = deviceIndex;
        macros.push_back(std::move(macro));
    }
    return true;
}

// Byte limit of a family's macro event data: writeMacro refuses longer data, while writeM20Macro
// cuts it. A family value outside the listed cases gives 0.
size_t DLLFunctionManager::macroDataLimit(Family family) {
    switch (family) {
        case Family::M72:
            return contract::kM72MacroDataSize;
        case Family::M41:
        case Family::M43:
            return contract::kM41M43MacroDataSize;
        case Family::M20:
            return contract::kM20MacroEventWriteSize;
        case Family::M20_Driver:
            return contract::kDriverMacroEventWriteSize;
        case Family::K30:
            return contract::kK30MacroEventSize;
    }
    return 0;
}

// Name buffer bytes halved, which is the number of char16_t units that a name of that family can
// fill.
size_t DLLFunctionManager::macroNameUnits(Family family) {
    switch (family) {
        case Family::M72:
        case Family::M41:
        case Family::M43:
            return contract::kMacroNameSize / 2;
        case Family::M20:
        case Family::M20_Driver:
            return contract::kM20MacroNameSize / 2;
        case Family::K30:
            return contract::kK30MacroNameSize / 2;
    }
    return 0;
}

// Data longer than the family's limit is refused before any library call, while an exact fit is
// accepted. Shorter data is zero-padded to the full limit, and the real length goes to the library
// as its own argument. The name buffer has kMacroNameSize bytes for every family.
bool DLLFunctionManager::writeMacro(Family family, int index, const DeviceMacro& macro) const {
    std::array<uint8_t, contract::kMacroNameSize> name{};
    writeBigEndianName(macro.name, name.data(), name.size());
    const size_t dataSize = macroDataLimit(family);
    if (macro.data.size() > dataSize)
        return false;
    std::vector<uint8_t> data(dataSize, 0);
    std::copy(macro.data.begin(), macro.data.end(), data.begin());
    return mouse<MouseExport::Device_Set_Macro_Data>(family, index, name.data(), data.data(),
                                                     static_cast<int>(macro.data.size())) == 0;
}

// Deletion is the same Device_Set_Macro_Data export called with null name and data and a length of
// 0. The casts give the null arguments a pointer type rather than std::nullptr_t.
bool DLLFunctionManager::deleteMacro(Family family, int position) const {
    return mouse<MouseExport::Device_Set_Macro_Data>(family, position, static_cast<const u8*>(nullptr),
                                                     static_cast<const u8*>(nullptr), 0) == 0;
}

// Addresses the macro by the index the library reports in readMacros rather than by list position,
// and writes only the big-endian name.
bool DLLFunctionManager::renameMacro(Family family, int deviceIndex, std::u16string_view newName) const {
    std::array<uint8_t, contract::kMacroNameSize> name{};
    writeBigEndianName(newName, name.data(), name.size());
    return mouse<MouseExport::Device_Set_Macro_Name>(family, deviceIndex, name.data()) == 0;
}

bool DLLFunctionManager::readFireSlot(Family family, int slot, int& countCode, int& time) const {
    return mouse<MouseExport::Device_Get_Fire_Key_Data>(family, slot, &countCode, &time) == 0;
}

bool DLLFunctionManager::writeFireSlot(Family family, int slot, int countCode, int time) const {
    return mouse<MouseExport::Device_Set_Fire_Key_Data>(family, slot, countCode, time) == 0;
}

bool DLLFunctionManager::readFireMacro(Family family, int index, FireMacroBuffer& b) const {
    return mouse<MouseExport::Device_Get_Fire_Macro_Data>(
               family, index, b.commands.data(), reinterpret_cast<contract::i8*>(&b.xCorrection),
               reinterpret_cast<contract::i8*>(&b.yCorrection), &b.red, &b.green, &b.blue) == 0;
}

bool DLLFunctionManager::writeFireMacro(Family family, int index, const FireMacroBuffer& b) const {
    return mouse<MouseExport::Device_Set_Fire_Macro_Data>(
               family, index, b.commands.data(), static_cast<contract::i8>(b.xCorrection),
               static_cast<contract::i8>(b.yCorrection), b.red, b.green, b.blue) == 0;
}

// The rate getter's shape differs by family, so it is called through callAs with the row's slot.
// M72 gets speed, brightness and a flag that is 0 for an RGB kind and 1 otherwise; M41 gets speed
// and brightness; any other family gets speed only and leaves brightness as it was. kind matters
// only on M72 and strip only on M41.
bool DLLFunctionManager::readBreathLighting(Family family, BreathLighting& l, std::string_view kind,
                                            M41Strip* strip) const {
    const int rateSlot = slotOf(MouseExport::Device_Get_LED_Breath_Rate);
    int result = kEmptySlot;
    switch (family) {
        case Family::M72:
            result = callAs<contract::FnGetBreathRateM72>(family, rateSlot, &l.speed, &l.brightness,
                                                          isRgbKind(kind) ? 0 : 1);
            break;
        case Family::M41:
            result = callAs<contract::FnGetBreathRateM41>(family, rateSlot, &l.speed, &l.brightness);
            break;
        default:
            result = callAs<contract::FnGetBreathRateM43>(family, rateSlot, &l.speed);
            break;
    }
    // Families other than M41 stop at a failed rate read without reading the mode; M41 instead
    // attempts every read and reports false if any of them failed.
    if (family != Family::M41) {
        if (result != 0)
            return false;
        return mouse<MouseExport::Device_Get_LED_Breath_Mode>(family, &l.mode) == 0;
    }
    bool allRead = result == 0;
    allRead = mouse<MouseExport::Device_Get_LED_Breath_Mode>(family, &l.mode) == 0 && allRead;
    // The strip is read only when a pointer is given: each entry in turn, then the LED power. A
    // failed entry is zeroed and does not stop the loop.
    if (strip) {
        for (int index = 0; index < contract::kStripEntries; ++index) {
            auto& entry = strip->entries[index];
            if (!readStripEntry(index, entry)) {
                entry = {0, 0, 0};
                allRead = false;
            }
        }
        allRead = readLedPower(strip->power) && allRead;
    }
    return allRead;
}

// Uses the same per-family rate shapes and RGB flag as readBreathLighting. The mode is written
// even if the rate write failed, and the strip is not written here.
bool DLLFunctionManager::writeBreathLighting(Family family, const BreathLighting& l,
                                             std::string_view kind) const {
    const int rateSlot = slotOf(MouseExport::Device_Set_LED_Breath_Rate);
    int result = kEmptySlot;
    switch (family) {
        case Family::M72:
            result = callAs<contract::FnSetBreathRateM72>(family, rateSlot, l.speed, l.brightness,
                                                          isRgbKind(kind) ? 0 : 1);
            break;
        case Family::M41:
            result = callAs<contract::FnSetBreathRateM41>(family, rateSlot, l.speed, l.brightness);
            break;
        default:
            result = callAs<contract::FnSetBreathRateM43>(family, rateSlot, l.speed);
            break;
    }
    const int mode = mouse<MouseExport::Device_Set_LED_Breath_Mode>(family, l.mode);
    return result == 0 && mode == 0;
}

bool DLLFunctionManager::readStripEntry(int index, std::array<uint8_t, 3>& e) const {
    return mouse<MouseExport::Devcie_Get_Uart_Led_Data>(Family::M41, index, &e[0], &e[1], &e[2]) == 0;
}

bool DLLFunctionManager::writeStripEntry(int index, const std::array<uint8_t, 3>& e) const {
    return mouse<MouseExport::Devcie_Set_Uart_Led_Data>(Family::M41, index, e[0], e[1], e[2]) == 0;
}

bool DLLFunctionManager::readLedPower(int& power) const {
    return mouse<MouseExport::Devcie_Get_LED_Power>(Family::M41, &power) == 0;
}

// The combo-key exports exist only for M72. Records 2 and 4 are the only indices used; both calls
// always run, and the result needs both to succeed. writeComboKeys mirrors this.
bool DLLFunctionManager::readComboKeys(std::array<uint8_t, 4>& r2, std::array<uint8_t, 4>& r4) const {
    const int first =
        mouse<MouseExport::Devcie_Get_Combo_Key>(Family::M72, 2, &r2[0], &r2[1], &r2[2], &r2[3]);
    const int second =
        mouse<MouseExport::Devcie_Get_Combo_Key>(Family::M72, 4, &r4[0], &r4[1], &r4[2], &r4[3]);
    return first == 0 && second == 0;
}

bool DLLFunctionManager::writeComboKeys(const std::array<uint8_t, 4>& r2,
                                        const std::array<uint8_t, 4>& r4) const {
    const int first = mouse<MouseExport::Devcie_Set_Combo_Key>(Family::M72, 2, r2[0], r2[1], r2[2], r2[3]);
    const int second = mouse<MouseExport::Devcie_Set_Combo_Key>(Family::M72, 4, r4[0], r4[1], r4[2], r4[3]);
    return first == 0 && second == 0;
}
