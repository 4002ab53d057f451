// Wrapper operations of the M20 and M20_Driver libraries (one export table, two suffixes).
#include <algorithm>

#include "device/DLLFunctionManager.h"
#include "device/NameBuffer.h"

using contract::M20Export;
using contract::u8;

bool DLLFunctionManager::commitM20(Family family) const {
    return m20<M20Export::WriteMCUDevice>(family) == 0;
}

bool DLLFunctionManager::readM20Fire(Family family, int& countCode, int& time) const {
    // Group convention: every call is made; all must succeed.
    const int count = m20<M20Export::Device_Get_Fire_Count>(family, &countCode);
    const int timeResult = m20<M20Export::Device_Get_Fire_Time>(family, &time);
    return count == 0 && timeResult == 0;
}

// Same convention as readM20Fire: the time is written even after a failed count write, so false
// does not mean that nothing reached the library.
bool DLLFunctionManager::writeM20Fire(Family family, int countCode, int time) const {
    const int count = m20<M20Export::Device_Set_Fire_Count>(family, countCode);
    const int timeResult = m20<M20Export::Device_Set_Fire_Time>(family, time);
    return count == 0 && timeResult == 0;
}

// Every export used here is an M20-only row of the M20 table, so the family is fixed to M20. All
// five getters run in the order shown, and specialKeys takes the four values of
// Device_Get_LedSpecialKeys in array order.
bool DLLFunctionManager::readM20Lighting(M20Lighting& l) const {
    const Family f = Family::M20;
    int failures = 0;
    // Each comparison gives a bool that adds as 0 or 1, so failures counts the failed calls; two
    // failed getters leave it at 2 and the result false.
    failures += m20<M20Export::Device_Get_Led_On_Off>(f, &l.ledOff) != 0;
    failures += m20<M20Export::Device_Get_MCULED_Control>(f, &l.brightness) != 0;
    failures += m20<M20Export::Device_Get_MCULED_Current_Mode>(f, &l.mode) != 0;
    failures += m20<M20Export::Device_Get_MCULED_Current_Step>(f, &l.speed) != 0;
    failures += m20<M20Export::Device_Get_LedSpecialKeys>(f, &l.specialKeys[0], &l.specialKeys[1],
                                                          &l.specialKeys[2], &l.specialKeys[3]) != 0;
    return failures == 0;
}

bool DLLFunctionManager::writeM20Lighting(const M20Lighting& l) const {
    const Family f = Family::M20;
    int failures = 0;
    failures += m20<M20Export::Device_Set_Led_On_Off>(f, l.ledOff) != 0;
    failures += m20<M20Export::Device_Set_MCULED_Control>(f, l.brightness) != 0;
    failures += m20<M20Export::Device_Set_MCULED_Current_Mode>(f, l.mode) != 0;
    failures += m20<M20Export::Device_Set_MCULED_Current_Step>(f, l.speed) != 0;
    failures += m20<M20Export::Device_Set_LedSpecialKeys>(f, l.specialKeys[0], l.specialKeys[1],
                                                          l.specialKeys[2], l.specialKeys[3]) != 0;
    return failures == 0;
}

// Positions are fixed, here and in writeM20PressTypes: p[0] is the middle key, p[1] the CPI key
// and p[2] the gun key, all of them M20-only exports.
bool DLLFunctionManager::readM20PressTypes(std::array<int, 3>& p) const {
    const Family f = Family::M20;
    int failures = 0;
    failures += m20<M20Export::Device_Get_MiddleKey_Press_Type>(f, &p[0]) != 0;
    failures += m20<M20Export::Device_Get_CPIKey_Press_Type>(f, &p[1]) != 0;
    failures += m20<M20Export::Device_Get_GunKey_Press_Type>(f, &p[2]) != 0;
    return failures == 0;
}

bool DLLFunctionManager::writeM20PressTypes(const std::array<int, 3>& p) const {
    const Family f = Family::M20;
    int failures = 0;
    failures += m20<M20Export::Device_Set_MiddleKey_Press_Type>(f, p[0]) != 0;
    failures += m20<M20Export::Device_Set_CPIKey_Press_Type>(f, p[1]) != 0;
    failures += m20<M20Export::Device_Set_GunKey_Press_Type>(f, p[2]) != 0;
    return failures == 0;
}

// The local keeps keyMode unchanged when the getter fails; Key_Mode is bound for both M20
// families.
bool DLLFunctionManager::readM20KeyMode(Family family, int& keyMode) const {
    int value = 0;
    if (m20<M20Export::Device_Get_Key_Mode>(family, &value) != 0)
        return false;
    keyMode = value;
    return true;
}

bool DLLFunctionManager::writeM20KeyMode(Family family, int keyMode) const {
    return m20<M20Export::Device_Set_Key_Mode>(family, keyMode) == 0;
}

// Device_WriteLedCPIData is bound only for M20_Driver, hence the fixed family.
bool DLLFunctionManager::writeDriverLighting(const std::array<uint8_t, 4>& r) const {
    return m20<M20Export::Device_WriteLedCPIData>(Family::M20_Driver, r[0], r[1], r[2], r[3]) == 0;
}

// A failed key ends only its own profile. With keyCount 8 and key 5 of profile 0 failing,
// tables[0] holds keys 0 to 4, profile 1 is still read, and the result is false.
bool DLLFunctionManager::readM20KeyTables(Family family, int keyCount,
                                          std::array<std::vector<KeyBytes3>, 2>& tables) const {
    bool complete = true;
    for (int profile = 0; profile < 2; ++profile) {
        tables[profile].clear();
        for (int key = 0; key < keyCount; ++key) {
            KeyBytes3 record{};
            if (m20<M20Export::Device_Get_Pro_File_Data>(family, profile, key, &record[0], &record[1],
                                                         &record[2]) != 0) {
                complete = false;
                break;
            }
            tables[profile].push_back(record);
        }
    }
    return complete;
}

// The key count is each table's size and the key index is the record's position in it. Every
// record is attempted, and any single failure makes the result false.
bool DLLFunctionManager::writeM20KeyTables(Family family,
                                           const std::array<std::vector<KeyBytes3>, 2>& tables) const {
    bool allWritten = true;
    for (int profile = 0; profile < 2; ++profile) {
        for (size_t key = 0; key < tables[profile].size(); ++key) {
            const KeyBytes3& r = tables[profile][key];
            if (m20<M20Export::Device_Set_Pro_File_Data>(family, profile, static_cast<int>(key), r[0], r[1],
                                                         r[2]) != 0)
                allWritten = false;
        }
    }
    return allWritten;
}

bool DLLFunctionManager::readM20Levels(Family family, M20LevelTable& t) const {
    bool allRead = m20<M20Export::Device_Get_CPI_Step>(family, &t.levelCount) == 0;
    // The call sits left of && so that it runs even when the step read failed; with allRead first,
    // short-circuiting would skip it.
    allRead = m20<M20Export::Device_Get_Current_CPI>(family, &t.currentLevel) == 0 && allRead;
    // All seven levels are read whatever levelCount says. The value export counts the level from 0
    // but the colour export counts it from 1, so level 0 reads colour 1. A failure returns false
    // at once and leaves the later entries untouched.
    for (int level = 0; level < 7; ++level) {
        DpiLevel& entry = t.levels[level];
        u8 red = 0, green = 0, blue = 0;
        if (m20<M20Export::Device_Get_CPI_Value>(family, &entry.code, level) != 0 ||
            m20<M20Export::Device_Get_CPI_RGB>(family, &red, &green, &blue, level + 1) != 0)
            return false;
        entry.red = red;
        entry.green = green;
        entry.blue = blue;
    }
    return allRead;
}

// Unlike the read, this stops at the first failure: a failed step or current-level write means no
// level is written. Levels use the same split as readM20Levels, with the value index from 0 and
// the colour index from 1.
bool DLLFunctionManager::writeM20Levels(Family family, const M20LevelTable& t) const {
    if (m20<M20Export::Device_Set_CPI_Step>(family, t.levelCount) != 0 ||
        m20<M20Export::Device_Set_Current_CPI>(family, t.currentLevel) != 0)
        return false;
    for (int level = 0; level < 7; ++level) {
        const DpiLevel& entry = t.levels[level];
        if (m20<M20Export::Device_Set_CPI_Value>(family, entry.code, level) != 0 ||
            m20<M20Export::Device_Set_CPI_RGB>(family, static_cast<u8>(entry.red),
                                               static_cast<u8>(entry.green), static_cast<u8>(entry.blue),
                                               level + 1) != 0)
            return false;
    }
    return true;
}

// All four reads use the fixed M20 family and run for the key even after a failure. The key is the
// second argument except for Device_Get_Fire_RGB, which takes it last, and the command buffer goes
// with its full length of 24.
bool DLLFunctionManager::readM20FireBuffer(int key, M20FireBuffer& b) const {
    const Family f = Family::M20;
    int failures = 0;
    failures += m20<M20Export::Device_Get_Fire_Macro_Data>(f, key, &b.macroValues[0], &b.macroValues[1],
                                                           &b.macroValues[2]) != 0;
    failures += m20<M20Export::Device_Get_Fire_RGB>(f, &b.red, &b.green, &b.blue, key) != 0;
    failures +=
        m20<M20Export::Device_Get_Fire_YAxis>(f, key, reinterpret_cast<contract::i8*>(&b.yAxisOffset)) != 0;
    failures += m20<M20Export::Device_Get_Fire_Buffer>(f, key, b.commands.data(),
                                                       static_cast<int>(b.commands.size())) != 0;
    return failures == 0;
}

// A null buffer means nothing to write and returns true with no call. Only the colour and command
// bytes are sent; macroValues and yAxisOffset are not written here.
bool DLLFunctionManager::writeM20FireBuffer(int key, const M20FireBuffer* b) const {
    if (!b)
        return true;
    const Family f = Family::M20;
    int failures = 0;
    failures += m20<M20Export::Device_Set_Fire_RGB>(f, b->red, b->green, b->blue, key) != 0;
    failures += m20<M20Export::Device_Set_Fire_Buffer>(f, key, b->commands.data(),
                                                       static_cast<int>(b->commands.size())) != 0;
    return failures == 0;
}

// The name is read into kM20MacroNameReadSize bytes but decoded big-endian over only the first
// kM20MacroNameSize, and deviceIndex is simply the address that was read.
bool DLLFunctionManager::readM20Macro(Family family, int address, DeviceMacro& macro) const {
    const bool driver = family == Family::M20_Driver;
    std::array<uint8_t, contract::kM20MacroNameReadSize> name{};
    std::vector<uint8_t> events(
        driver ? contract::kDriverMacroEventReadSize : contract::kM20MacroEventReadSize, 0);
    if (m20<M20Export::Device_Get_Macro_Buffer>(family, address, name.data(), events.data()) != 0)
        return false;
    macro.name = readBigEndianName(name.data(), contract::kM20MacroNameSize);
    // The stream's header says how many of the buffer's bytes are the macro's.
    const size_t length = std::min<size_t>(
        static_cast<size_t>(contract::m20MacroStreamLength(driver, events.data())), events.size());
    macro.data.assign(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(length));
    macro.deviceIndex = address;
    return true;
}

// Ignores the library's result. Data is cut to macroDataLimit or zero-padded up to it, so the
// export always gets a full buffer; the limit uses the write sizes, not the read sizes that
// readM20Macro uses.
void DLLFunctionManager::writeM20Macro(Family family, int address, const DeviceMacro& macro) const {
    std::array<uint8_t, contract::kM20MacroNameSize> name{};
    writeBigEndianName(macro.name, name.data(), name.size());
    const size_t bufferSize = macroDataLimit(family);
    std::vector<uint8_t> events(bufferSize, 0);
    std::copy_n(macro.data.begin(), std::min(macro.data.size(), bufferSize), events.begin());
    m20<M20Export::Device_Set_Macro_Buffer>(family, address, name.data(), events.data());
}
