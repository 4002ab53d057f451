// Exports of the M20 library that M20_Driver does not have; included by M20Exports.cpp
// inside its M20 branch (FN, NAME and the helpers come from there).

#define M20_BYTE_FIELD(getter, setter, offset, low, high)                 \
    SIM_EXPORT int FN(getter)(int* value) {                               \
        return sim::getByteField(NAME(getter), offset, value);            \
    }                                                                     \
    SIM_EXPORT int FN(setter)(int value) {                                \
        return sim::setByteField(NAME(setter), offset, value, low, high); \
    }

namespace {

// Start of fire buffer `index`, found by stepping kFireBufferSize bytes per buffer from
// kFireBuffers (index 2 gives kFireBuffers + 2 * kFireBufferSize). Inside a buffer the code below
// uses byte 0 for the Y-axis offset, bytes 1 to 3 for colour, bytes 4 to 6 for macro values and
// bytes from 8 for commands. There is no range check here, so callers test validFire first.
int fireOffset(int index) {
    return L::kFireBuffers + index * L::kFireBufferSize;
}
// Accepts 0 through kFireBufferCount - 1, and rejects negative indexes.
bool validFire(int index) {
    return index >= 0 && index < L::kFireBufferCount;
}

}  // namespace

// Under Commit access this refuses a blank device and returns kFailure; otherwise it calls
// commitLocked and reports 0, so nothing is committed while the device is blank.
SIM_EXPORT int FN(WriteFireData)() {
    return device().call(NAME(WriteFireData), Access::Commit, [](Bytes&) {
        if (device().blankLocked())
            return kFailure;
        device().commitLocked();
        return 0;
    });
}

// Reads raw bytes by address through the shared sim::getByAddress helper.
SIM_EXPORT int FN(Device_Get_Data_By_Addr)(int address, u8* buffer, int size) {
    return sim::getByAddress(NAME(Device_Get_Data_By_Addr), address, buffer, size);
}

// Both out pointers are checked before either is written, so a null one leaves the other
// untouched. The key mode and current level come from single bytes of the image.
SIM_EXPORT int FN(Device_Get_Change_Data)(int* keyMode, int* level) {
    return device().call(NAME(Device_Get_Change_Data), Access::Get, [&](Bytes& image) {
        if (!keyMode || !level)
            return kFailure;
        *keyMode = sim::getU8(image, L::kKeyMode);
        *level = sim::getU8(image, L::kCurrentLevel);
        return 0;
    });
}

// A no-op call under Open access runs first, and a nonzero result returns kFailure before any
// callback is stored. The callback is then registered outside that call.
SIM_EXPORT int FN(Device_SetCallBack)(contract::StatusCallback callback, void* context) {
    if (device().call(NAME(Device_SetCallBack), Access::Open, [](Bytes&) { return 0; }) != 0)
        return kFailure;
    return device().setStatusCallback(callback, context);
}

// VID and PID are 16-bit word fields at kVid and kPid, handled by the shared word helpers.
SIM_EXPORT int FN(Device_Get_DeviceVID)(int* vid) {
    return sim::getWordField(NAME(Device_Get_DeviceVID), L::kVid, vid);
}
SIM_EXPORT int FN(Device_Set_DeviceVID)(int vid) {
    return sim::setWordField(NAME(Device_Set_DeviceVID), L::kVid, vid);
}
SIM_EXPORT int FN(Device_Get_DevicePID)(int* pid) {
    return sim::getWordField(NAME(Device_Get_DevicePID), L::kPid, pid);
}
SIM_EXPORT int FN(Device_Set_DevicePID)(int pid) {
    return sim::setWordField(NAME(Device_Set_DevicePID), L::kPid, pid);
}

// Lighting. The four special-key switches share their bytes with the single switches.
M20_BYTE_FIELD(Device_Get_Led_Type, Device_Set_Led_Type, L::kLedType, 0, 255)
M20_BYTE_FIELD(Device_Get_Led_On_Off, Device_Set_Led_On_Off, L::kLedOff, 0, 1)
M20_BYTE_FIELD(Device_Get_Led_B4CPI_On_Off, Device_Set_Led_B4CPI_On_Off, L::kSpecialKeys, 0, 1)
M20_BYTE_FIELD(Device_Get_Led_LCPI_On_Off, Device_Set_Led_LCPI_On_Off, L::kSpecialKeys + 1, 0, 1)
M20_BYTE_FIELD(Device_Get_Led_FireFn_On_Off, Device_Set_Led_FireFn_On_Off, L::kSpecialKeys + 2, 0, 1)
M20_BYTE_FIELD(Device_Get_Save_KeyMode_On_Off, Device_Set_Save_KeyMode_On_Off, L::kSpecialKeys + 3, 0, 1)
M20_BYTE_FIELD(Device_Get_MCULED_Control, Device_Set_MCULED_Control, L::kBrightness, 0, 1)
M20_BYTE_FIELD(Device_Get_MCULED_Count, Device_Set_MCULED_Count, L::kMcuLedCount, 0, 255)
M20_BYTE_FIELD(Device_Get_MCULED_Current_Mode, Device_Set_MCULED_Current_Mode, L::kLedMode, 1, 7)
M20_BYTE_FIELD(Device_Get_RB_Current_Mode, Device_Set_RB_Current_Mode, L::kRbMode, 0, 255)
M20_BYTE_FIELD(Device_Get_MCULED_Current_Step, Device_Set_MCULED_Current_Step, L::kLedSpeed, 0, 255)
M20_BYTE_FIELD(Device_Get_MCU_LED_Source, Device_Set_MCU_LED_Source, L::kMcuLedSource, 0, 255)

SIM_EXPORT int FN(Device_Get_LedSpecialKeys)(int* b4cpi, int* lcpi, int* fireFn, int* saveKey) {
    // Reads the same four bytes that the four single special-key byte fields above expose, in one
    // call. All four pointers are checked before any is written.
    return device().call(NAME(Device_Get_LedSpecialKeys), Access::Get, [&](Bytes& image) {
        if (!b4cpi || !lcpi || !fireFn || !saveKey)
            return kFailure;
        *b4cpi = image[L::kSpecialKeys];
        *lcpi = image[L::kSpecialKeys + 1];
        *fireFn = image[L::kSpecialKeys + 2];
        *saveKey = image[L::kSpecialKeys + 3];
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_LedSpecialKeys)(int b4cpi, int lcpi, int fireFn, int saveKey) {
    return device().call(NAME(Device_Set_LedSpecialKeys), Access::Set, [&](Bytes& image) {
        // All four values must be 0 or 1 before any byte is written. For example (1, 0, 2, 1)
        // fails at i = 2 and leaves the image unchanged.
        const int values[4] = {b4cpi, lcpi, fireFn, saveKey};
        for (int i = 0; i < 4; ++i) {
            if (values[i] < 0 || values[i] > 1)
                return kFailure;
        }
        // Writes kSpecialKeys + 0..3, in the same order as the getter reads them.
        for (int i = 0; i < 4; ++i)
            image[L::kSpecialKeys + i] = static_cast<u8>(values[i]);
        return 0;
    });
}

// Keys and sensor.
M20_BYTE_FIELD(Device_Get_Key_Count, Device_Set_Key_Count, L::kKeyCount, 0, L::kMaxKeys)
M20_BYTE_FIELD(Device_Get_MiddleKey_Press_Type, Device_Set_MiddleKey_Press_Type, L::kPressTypes, 0, 1)
M20_BYTE_FIELD(Device_Get_CPIKey_Press_Type, Device_Set_CPIKey_Press_Type, L::kPressTypes + 1, 0, 1)
M20_BYTE_FIELD(Device_Get_GunKey_Press_Type, Device_Set_GunKey_Press_Type, L::kPressTypes + 2, 0, 1)
M20_BYTE_FIELD(Device_Get_Sensor_Ori, Device_Set_Sensor_Ori, L::kSensorOrientation, 0, 255)

// Fire buffers: Y-axis offset, colour, three macro values, 24 command bytes.
SIM_EXPORT int FN(Device_Get_Fire_Macro_Data)(int index, u8* value0, u8* value1, u8* value2) {
    // A bad index still goes through device().call, with a lambda that only fails, so the failure
    // takes the same named call path as a valid request.
    if (!validFire(index))
        return device().call(NAME(Device_Get_Fire_Macro_Data), Access::Get, [](Bytes&) { return kFailure; });
    // The macro values are the three bytes at +4, +5 and +6 of the buffer; for index 1 they start
    // at fireOffset(1) + 4.
    return sim::getThreeBytes(NAME(Device_Get_Fire_Macro_Data), fireOffset(index) + 4, value0, value1,
                              value2);
}
SIM_EXPORT int FN(Device_Set_Fire_Macro_Data)(int index, u8 value0, u8 value1, u8 value2) {
    if (!validFire(index))
        return device().call(NAME(Device_Set_Fire_Macro_Data), Access::Set, [](Bytes&) { return kFailure; });
    return sim::setThreeBytes(NAME(Device_Set_Fire_Macro_Data), fireOffset(index) + 4, value0, value1,
                              value2);
}
SIM_EXPORT int FN(Device_Get_Fire_YAxis)(int index, i8* offset) {
    return device().call(NAME(Device_Get_Fire_YAxis), Access::Get, [&](Bytes& image) {
        // The stored byte is reinterpreted as signed, so 0xFF reads back as -1.
        if (!validFire(index) || !offset)
            return kFailure;
        *offset = static_cast<i8>(image[fireOffset(index)]);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_Fire_YAxis)(int index, i8 offset) {
    return device().call(NAME(Device_Set_Fire_YAxis), Access::Set, [&](Bytes& image) {
        if (!validFire(index))
            return kFailure;
        // Casting to u8 stores -1 as 0xFF, which the getter turns back into -1.
        image[fireOffset(index)] = static_cast<u8>(offset);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Get_Fire_RGB)(u8* red, u8* green, u8* blue, int index) {
    // The index is checked outside the lambda, as with the macro values, because the three-byte
    // helper takes only an offset.
    if (!validFire(index))
        return device().call(NAME(Device_Get_Fire_RGB), Access::Get, [](Bytes&) { return kFailure; });
    // Red, green and blue are bytes +1 to +3 of the buffer.
    return sim::getThreeBytes(NAME(Device_Get_Fire_RGB), fireOffset(index) + 1, red, green, blue);
}
SIM_EXPORT int FN(Device_Set_Fire_RGB)(u8 red, u8 green, u8 blue, int index) {
    if (!validFire(index))
        return device().call(NAME(Device_Set_Fire_RGB), Access::Set, [](Bytes&) { return kFailure; });
    return sim::setThreeBytes(NAME(Device_Set_Fire_RGB), fireOffset(index) + 1, red, green, blue);
}
SIM_EXPORT int FN(Device_Get_Fire_Buffer)(int index, u8* buffer, int size) {
    return device().call(NAME(Device_Get_Fire_Buffer), Access::Get, [&](Bytes& image) {
        // size may be 1 to contract::kFireCommandSize. A smaller size copies only the first size
        // command bytes, which start at +8.
        if (!validFire(index) || !buffer || size <= 0 || size > contract::kFireCommandSize)
            return kFailure;
        sim::copyOut(image, fireOffset(index) + 8, buffer, size);
        return 0;
    });
}
SIM_EXPORT int FN(Device_Set_Fire_Buffer)(int index, const u8* buffer, int size) {
    return device().call(NAME(Device_Set_Fire_Buffer), Access::Set, [&](Bytes& image) {
        // A partial write, with size below kFireCommandSize, changes only the leading command
        // bytes and keeps the rest as they were.
        if (!validFire(index) || !buffer || size <= 0 || size > contract::kFireCommandSize)
            return kFailure;
        sim::copyIn(image, fireOffset(index) + 8, buffer, size);
        return 0;
    });
}

#undef M20_BYTE_FIELD
