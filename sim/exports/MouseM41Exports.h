// Exports of the M41 library only; included by MouseExports.cpp inside its M41 branch
// (FN, NAME and the helpers come from there).

// ---- M41 light strip and restart report ----
SIM_EXPORT int FN(Device_SetResetCallBack)(contract::ResetCallback callback, void* context) {
    // The registration first goes through device().call with Open access and a body that does
    // nothing. The callback is stored only when that call returns 0; otherwise kFailure is
    // returned and no callback is kept.
    if (device().call(NAME(Device_SetResetCallBack), Access::Open, [](Bytes&) { return 0; }) != 0)
        return kFailure;
    return device().setResetCallback(callback, context);
}
SIM_EXPORT int FN(Devcie_Get_Uart_Led_Data)(int index, u8* a, u8* b, u8* c) {
    // Valid indices run from 0 to kStripEntries - 1. An index outside that range still goes
    // through device().call, with a body that returns kFailure, so the rejection is reported
    // through the same call path as a real read.
    if (index < 0 || index >= contract::kStripEntries)
        return device().call(NAME(Devcie_Get_Uart_Led_Data), Access::Get, [](Bytes&) { return kFailure; });
    // Each strip entry is three consecutive bytes starting at L::kStrip. For example, index 2
    // covers image bytes kStrip+6 to kStrip+8.
    return sim::getThreeBytes(NAME(Devcie_Get_Uart_Led_Data), L::kStrip + index * 3, a, b, c);
}
SIM_EXPORT int FN(Devcie_Set_Uart_Led_Data)(int index, u8 a, u8 b, u8 c) {
    if (index < 0 || index >= contract::kStripEntries)
        return device().call(NAME(Devcie_Set_Uart_Led_Data), Access::Set, [](Bytes&) { return kFailure; });
    return sim::setThreeBytes(NAME(Devcie_Set_Uart_Led_Data), L::kStrip + index * 3, a, b, c);
}
SIM_EXPORT int FN(Devcie_Get_Led_Mode_Data)(u8* modes) {
    return sim::getBlock(NAME(Devcie_Get_Led_Mode_Data), L::kLedModeData, modes, contract::kLedModeDataSize);
}
SIM_EXPORT int FN(Devcie_Set_Led_Mode_Data)(const u8* modes) {
    // The whole mode block of kLedModeDataSize bytes is replaced at once.
    return sim::setBlock(NAME(Devcie_Set_Led_Mode_Data), L::kLedModeData, modes, contract::kLedModeDataSize);
}
SIM_EXPORT int FN(Devcie_Get_LED_Power)(int* power) {
    return sim::getByteField(NAME(Devcie_Get_LED_Power), L::kLedPower, power);
}
SIM_EXPORT int FN(Devcie_Set_LED_Power)(int power) {
    // The power value is bounded to 0 or 1 by the last two arguments.
    return sim::setByteField(NAME(Devcie_Set_LED_Power), L::kLedPower, power, 0, 1);
}
SIM_EXPORT int FN(Device_Get_Uart_Led_Voice_Control)(u8* level, u8* voice, u8* test) {
    return sim::getThreeBytes(NAME(Device_Get_Uart_Led_Voice_Control), L::kVoiceControl, level, voice, test);
}
SIM_EXPORT int FN(Device_Set_Uart_Led_Voice_Control)(u8 level, u8 voice, u8 test) {
    // Voice and test are on/off flags that must be 0 or 1; level is not checked here.
    if (voice > 1 || test > 1)
        return device().call(NAME(Device_Set_Uart_Led_Voice_Control), Access::Set,
                             [](Bytes&) { return kFailure; });
    return sim::setThreeBytes(NAME(Device_Set_Uart_Led_Voice_Control), L::kVoiceControl, level, voice, test);
}
