// Exports of the M72 library only; included by MouseExports.cpp inside its M72 branch
// (FN, NAME and the helpers come from there).

// ---- M72 combination keys, image read and random time ----
SIM_EXPORT int FN(Devcie_Get_Combo_Key)(int record, u8* b0, u8* b1, u8* b2, u8* b3) {
    return device().call(NAME(Devcie_Get_Combo_Key), Access::Get, [&](Bytes& image) {
        if (record < 1 || record > 4 || !b0 || !b1 || !b2 || !b3)
            return kFailure;
        const int offset = L::kComboKeys + (record - 1) * 4;
        *b0 = image[offset];
        *b1 = image[offset + 1];
        *b2 = image[offset + 2];
        *b3 = image[offset + 3];
        return 0;
    });
}
SIM_EXPORT int FN(Devcie_Set_Combo_Key)(int record, u8 b0, u8 b1, u8 b2, u8 b3) {
    return device().call(NAME(Devcie_Set_Combo_Key), Access::Set, [&](Bytes& image) {
        if (record < 1 || record > 4)
            return kFailure;
        const int offset = L::kComboKeys + (record - 1) * 4;
        image[offset] = b0;
        image[offset + 1] = b1;
        image[offset + 2] = b2;
        image[offset + 3] = b3;
        return 0;
    });
}
SIM_EXPORT int FN(Devcie_Get_Device_Data)(u8* image, int size) {
    return sim::saveImage(NAME(Devcie_Get_Device_Data), image, size);
}
SIM_EXPORT int Device_Get_Increased_Random_Time(int* time) {
    return sim::getByteField("Device_Get_Increased_Random_Time", L::kRandomTime, time);
}
SIM_EXPORT int Device_Set_Increased_Random_Time(int time) {
    return sim::setByteField("Device_Set_Increased_Random_Time", L::kRandomTime, time, 0, 255);
}
