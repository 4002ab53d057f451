// Bad input never crashes a simulator: null pointers where a buffer is expected, indices
// out of range and oversized lengths all return failure. Run under AddressSanitizer, a
// read or write outside a buffer fails the test even where the result looks right.

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/SimulatorFixture.h"

using contract::i8;
using contract::K30Export;
using contract::M20Export;
using contract::MouseExport;
using contract::u8;
using testing_support::SimulatorTest;

// Every family is opened first, so each refusal comes from argument checks and not from a closed
// device.
TEST_F(SimulatorTest, BadArgumentsAreRefused) {
    for (const FamilyInfo& info : kFamilies)
        ASSERT_EQ(open(info.family), 0) << info.code;
    DLLFunctionManager& m = manager();
    // b, i and s are scratch outputs whose types match the pointer parameters. big has 2048 bytes,
    // enough for any buffer passed below, and small has 64 bytes, for the cases whose buffer is
    // too small.
    u8 b = 0;
    int i = 0;
    i8 s = 0;
    std::array<u8, 2048> big{};
    std::array<u8, 64> small{};

    // Each call is wrapped in a std::function so one loop can run every case and name it when it
    // is accepted. The lambdas capture by reference, so they must run while the buffers above
    // still exist.
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    const Case cases[] = {
        // K30
        {"K30 profile -1", [&] { return m.k30<K30Export::Device_GetProFileData>(-1, big.data()); }},
        {"K30 profile 2", [&] { return m.k30<K30Export::Device_WriteProFileData>(2, big.data()); }},
        {"K30 null profile", [&] { return m.k30<K30Export::Device_GetProFileData>(0, nullptr); }},
        {"K30 null image", [&] { return m.k30<K30Export::Device_ReadEEPromData>(nullptr); }},
        {"K30 null import", [&] { return m.k30<K30Export::Device_WriteEEpromData>(nullptr); }},
        {"K30 macro slot 6",
         [&] { return m.k30<K30Export::Device_WriteMacroData>(6, big.data(), big.data()); }},
        {"K30 null macro", [&] { return m.k30<K30Export::Device_WriteMacroData>(0, nullptr, big.data()); }},
        {"K30 null led", [&] { return m.k30<K30Export::Device_GetLedData>(0, &b, nullptr, &b, &b); }},
        {"K30 profile index 5", [&] { return m.k30<K30Export::Device_WriteProFileIndex>(5); }},
        {"K30 null index", [&] { return m.k30<K30Export::Device_GetProFileIndex>(nullptr); }},
        // M20 series
        {"M20 image too small",
         [&] { return m.m20<M20Export::Device_Get_Device_Data>(Family::M20, small.data(), 64); }},
        {"M20 null image",
         [&] { return m.m20<M20Export::Device_Set_Device_Data>(Family::M20, nullptr, 2048, 0); }},
        {"M20 oversized image",
         [&] { return m.m20<M20Export::Device_Set_Device_Data>(Family::M20, big.data(), 4096, 0); }},
        {"M20 source flag 7",
         [&] { return m.m20<M20Export::Device_Set_Device_Data>(Family::M20, big.data(), 2048, 7); }},
        {"Driver image too small",
         [&] { return m.m20<M20Export::Device_Get_Device_Data>(Family::M20_Driver, big.data(), 2048); }},
        {"M20 level 7 value", [&] { return m.m20<M20Export::Device_Get_CPI_Value>(Family::M20, &i, 7); }},
        {"M20 colour level 0",
         [&] { return m.m20<M20Export::Device_Get_CPI_RGB>(Family::M20, &b, &b, &b, 0); }},
        {"M20 colour level 8", [&] { return m.m20<M20Export::Device_Set_CPI_RGB>(Family::M20, 1, 2, 3, 8); }},
        {"M20 null level", [&] { return m.m20<M20Export::Device_Get_CPI_Value>(Family::M20, nullptr, 0); }},
        {"M20 key 32",
         [&] { return m.m20<M20Export::Device_Get_Pro_File_Data>(Family::M20, 0, 32, &b, &b, &b); }},
        {"M20 profile 2",
         [&] { return m.m20<M20Export::Device_Set_Pro_File_Data>(Family::M20, 2, 0, 1, 1, 1); }},
        {"M20 null key",
         [&] { return m.m20<M20Export::Device_Get_Pro_File_Data>(Family::M20, 0, 0, nullptr, &b, &b); }},
        {"M20 fire buffer 10",
         [&] { return m.m20<M20Export::Device_Get_Fire_Buffer>(Family::M20, 10, big.data(), 24); }},
        {"M20 fire buffer 25 bytes",
         [&] { return m.m20<M20Export::Device_Set_Fire_Buffer>(Family::M20, 0, big.data(), 25); }},
        {"M20 fire buffer null",
         [&] { return m.m20<M20Export::Device_Get_Fire_Buffer>(Family::M20, 0, nullptr, 24); }},
        {"M20 fire y null", [&] { return m.m20<M20Export::Device_Get_Fire_YAxis>(Family::M20, 0, nullptr); }},
        {"M20 fire y -1", [&] { return m.m20<M20Export::Device_Get_Fire_YAxis>(Family::M20, -1, &s); }},
        {"M20 macro null",
         [&] { return m.m20<M20Export::Device_Get_Macro_Buffer>(Family::M20, 289, nullptr, big.data()); }},
        {"M20 macro address -5",
         [&] { return m.m20<M20Export::Device_Set_Macro_Buffer>(Family::M20, -5, big.data(), big.data()); }},
        {"M20 macro huge address",
         [&] {
             // 0x7FFFFFF0 lies near the top of the int range, where any address-plus-length sum
             // would overflow.
             return m.m20<M20Export::Device_Get_Macro_Buffer>(Family::M20, 0x7FFFFFF0, big.data(),
                                                              big.data());
         }},
        {"M20 by address past end",
         [&] { return m.m20<M20Export::Device_Get_Data_By_Addr>(Family::M20, 2040, small.data(), 64); }},
        {"M20 by address negative size",
         [&] { return m.m20<M20Export::Device_Get_Data_By_Addr>(Family::M20, 0, small.data(), -1); }},
        {"M20 special keys null",
         [&] { return m.m20<M20Export::Device_Get_LedSpecialKeys>(Family::M20, &i, &i, nullptr, &i); }},
        {"M20 special key 2",
         [&] { return m.m20<M20Export::Device_Set_LedSpecialKeys>(Family::M20, 0, 2, 0, 0); }},
        {"M20 level count 9", [&] { return m.m20<M20Export::Device_Set_CPI_Step>(Family::M20, 9); }},
        {"M20 fire count 256", [&] { return m.m20<M20Export::Device_Set_Fire_Count>(Family::M20, 256); }},
        // M41, M43, M72
        {"M72 level 7", [&] { return m.mouse<MouseExport::Device_Get_CPI_Value>(Family::M72, 7, &i); }},
        {"M72 colour level -1",
         [&] { return m.mouse<MouseExport::Device_Set_CPI_Color>(Family::M72, -1, 1, 2, 3); }},
        {"M72 null colour",
         [&] { return m.mouse<MouseExport::Device_Get_CPI_Color>(Family::M72, 0, &b, nullptr, &b); }},
        {"M72 count 0", [&] { return m.mouse<MouseExport::Device_Set_Number_CPI>(Family::M72, 0); }},
        {"M72 count 8", [&] { return m.mouse<MouseExport::Device_Set_Number_CPI>(Family::M72, 8); }},
        {"M72 rate 4", [&] { return m.mouse<MouseExport::Devcie_Set_Report_Rate>(Family::M72, 4); }},
        {"M72 key profile 3",
         [&] { return m.mouse<MouseExport::Devcie_Get_Macro_Key>(Family::M72, 3, 1, &b, &b, &b, &b); }},
        {"M72 key position 0",
         [&] { return m.mouse<MouseExport::Devcie_Set_Macro_Key>(Family::M72, 1, 0, 1, 1, 1, 1); }},
        {"M72 key position 25",
         [&] { return m.mouse<MouseExport::Devcie_Set_Macro_Key>(Family::M72, 1, 25, 1, 1, 1, 1); }},
        {"M72 null key",
         [&] { return m.mouse<MouseExport::Devcie_Get_Macro_Key>(Family::M72, 1, 1, &b, &b, &b, nullptr); }},
        {"M72 macro position -2",
         [&] {
             // Macro positions below -1 are refused; -1 is used elsewhere to add a new macro.
             return m.mouse<MouseExport::Device_Get_Macro_Data>(Family::M72, -2, big.data(), big.data(), &i,
                                                                &i);
         }},
        {"M72 macro null outputs",
         [&] {
             // All four output pointers are null at once.
             return m.mouse<MouseExport::Device_Get_Macro_Data>(Family::M72, 0, nullptr, nullptr, nullptr,
                                                                nullptr);
         }},
        {"M72 macro too long",
         [&] {
             // M72 and M43 each get their own too-long length, 489 and 257, so each family's own
             // macro limit is checked.
             return m.mouse<MouseExport::Device_Set_Macro_Data>(Family::M72, -1, big.data(), big.data(), 489);
         }},
        {"M43 macro too long",
         [&] {
             return m.mouse<MouseExport::Device_Set_Macro_Data>(Family::M43, -1, big.data(), big.data(), 257);
         }},
        {"M72 macro negative length",
         [&] {
             return m.mouse<MouseExport::Device_Set_Macro_Data>(Family::M72, -1, big.data(), big.data(), -4);
         }},
        {"M72 macro null data",
         [&] {
             // A nonzero length with null data must be refused and not read.
             return m.mouse<MouseExport::Device_Set_Macro_Data>(Family::M72, -1, big.data(), nullptr, 10);
         }},
        {"M72 delete missing",
         [&] { return m.mouse<MouseExport::Device_Set_Macro_Data>(Family::M72, 40, nullptr, nullptr, 0); }},
        {"M72 rename null",
         [&] { return m.mouse<MouseExport::Device_Set_Macro_Name>(Family::M72, 0, nullptr); }},
        {"M72 fire slot 3",
         [&] { return m.mouse<MouseExport::Device_Set_Fire_Key_Data>(Family::M72, 3, 1, 1); }},
        {"M72 fire null",
         [&] { return m.mouse<MouseExport::Device_Get_Fire_Key_Data>(Family::M72, 0, nullptr, &i); }},
        {"M72 fire macro 7",
         [&] {
             // Fire macro 7 is out of range; every output pointer is valid, so the index alone is
             // tested.
             return m.mouse<MouseExport::Device_Get_Fire_Macro_Data>(Family::M72, 7, big.data(), &s, &s, &i,
                                                                     &i, &i);
         }},
        {"M72 fire macro null",
         [&] {
             return m.mouse<MouseExport::Device_Set_Fire_Macro_Data>(Family::M72, 0, nullptr, 0, 0, 1, 1, 1);
         }},
        {"M72 fire macro red 300",
         [&] {
             // 300 does not fit in a colour byte and must be refused, not truncated.
             return m.mouse<MouseExport::Device_Set_Fire_Macro_Data>(Family::M72, 0, big.data(), 0, 0, 300, 1,
                                                                     1);
         }},
        {"M72 combo record 5",
         [&] { return m.mouse<MouseExport::Devcie_Get_Combo_Key>(Family::M72, 5, &b, &b, &b, &b); }},
        {"M72 image too small",
         [&] { return m.mouse<MouseExport::Devcie_Get_Device_Data>(Family::M72, small.data(), 64); }},
        {"M72 null image",
         [&] { return m.mouse<MouseExport::EEPROM_Write_Configuration>(Family::M72, nullptr, 1); }},
        {"M43 null save",
         [&] { return m.mouse<MouseExport::EEPROM_Save_Configuration>(Family::M43, nullptr); }},
        {"M72 random time 256",
         [&] { return m.mouse<MouseExport::Device_Set_Increased_Random_Time>(Family::M72, 256); }},
        {"M41 strip -1",
         [&] { return m.mouse<MouseExport::Devcie_Set_Uart_Led_Data>(Family::M41, -1, 1, 1, 1); }},
        {"M41 null strip",
         [&] { return m.mouse<MouseExport::Devcie_Get_Uart_Led_Data>(Family::M41, 0, nullptr, &b, &b); }},
        {"M41 null mode data",
         [&] { return m.mouse<MouseExport::Devcie_Set_Led_Mode_Data>(Family::M41, nullptr); }},
        {"M41 power 2", [&] { return m.mouse<MouseExport::Devcie_Set_LED_Power>(Family::M41, 2); }},
        {"M41 brightness 3",
         [&] {
             // M41's breath-rate export has its own signature, so it is called through callAs with
             // two ints, the second being the brightness under test.
             return m.callAs<contract::FnSetBreathRateM41>(
                 Family::M41, static_cast<int>(MouseExport::Device_Set_LED_Breath_Rate), 1, 3);
         }},
        {"M41 key mode 3", [&] { return m.mouse<MouseExport::Devcie_Set_Key_Mode>(Family::M41, 3); }},
        {"M43 by address past end",
         [&] { return m.mouse<MouseExport::Device_Get_Data_By_Addr>(Family::M43, 2000, small.data(), 64); }},
    };
    // Each case only needs to return nonzero. Under AddressSanitizer, a stray read or write inside
    // a call fails the test on its own.
    for (const Case& c : cases)
        EXPECT_NE(c.call(), 0) << c.what << " was accepted";

    // The devices still work after all of that.
    int mode = -1;
    // After all the refused calls, an ordinary mouse read and a read of K30's second profile must
    // still succeed.
    EXPECT_TRUE(m.readKeyMode(Family::M72, mode));
    std::array<uint8_t, 216> profile{};
    EXPECT_TRUE(m.readK30Profile(1, profile));
}
