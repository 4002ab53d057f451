/*
 * Declares, once per library, which exports the program binds and in what call shape, as X-macro
 * tables that other code expands with its own X. Each row gives a base name and a shape type, then
 * member bits in the M20 and mouse tables, and a suffix flag in the mouse table. The three enums
 * at the end expand these same tables, so each enumerator's value is its row position counted from
 * 0. Inserting or moving a row therefore renumbers every later enumerator and every slot taken
 * from one, as slotOf in the mouse wrappers does. Each enum ends with Count, the row count: 12 for
 * K30, 81 for M20 and 60 for the mice.
 */
#pragma once
// The exports the program binds from each device library, as X-macro tables of
// (base name, calling shape, members). One table serves every family that differs only by
// the name suffix: the M20 table serves M20 and M20_Driver, the mouse table M41, M43 and M72.
// A family binds the names whose member bits include it, with its suffix appended ("_M72"),
// except the two random-time names of M72, which carry no suffix.
//
// Shapes named Varies* differ between the families of one table; the callers and the
// simulators spell those out per family.

#include "device/LibraryContract.h"

namespace contract {

// Empty tag types placed in the shape column of rows whose shape differs within one table. They
// name no function type, so a caller of such a row must pick the family's own shape and call
// through it, as readBreathLighting does with callAs. InitMCUDevice is a kInM20Series row, so both
// M20 families bind it, each under its own open shape.
struct VariesOpen {};           // M20: FnOpen; M20_Driver: FnOpenDriver
// Appears only in the ReadDeviceData row, which every mouse family binds, so each of the three
// needs its own shape at the call.
struct VariesReadDevice {};     // M41: FnReadWithVariant; M43, M72: FnVoid
// Both breath-rate tags mark rows that every mouse family binds. The wrappers resolve them with a
// switch on family: M72 and M41 are named cases, and every other family goes through the M43
// shape.
struct VariesBreathRateGet {};  // FnGetBreathRateM41 / ...M43 / ...M72
// Setter counterpart of the getter tag: writeBreathLighting passes speed, brightness and the RGB
// flag on M72, speed and brightness on M41, and speed alone otherwise.
struct VariesBreathRateSet {};

// Member bits of the shared tables.
inline constexpr unsigned kInM20 = 1, kInDriver = 2, kInM20Series = 3;
// Bits of one group combine: kInM20Series is kInM20 | kInDriver and kInMice is kInM41 | kInM43 |
// kInM72, so a row binds for a family when the row's bits and the family's bit share a set bit.
// For example, kInMice & kInM43 is 2 while kInM72 & kInM41 is 0. The two groups reuse the values 1
// and 2, so a bit has meaning only within its own table.
inline constexpr unsigned kInM41 = 1, kInM43 = 2, kInM72 = 4, kInMice = 7;
// Suffix flag of the mouse table.
inline constexpr bool kSuffixed = true, kBare = false;

}  // namespace contract

// K30 keyboard (12 names, no suffix).
#define TALVORAN_K30_EXPORTS(X)                 \
    X(InitMCUDevice, FnOpen)                    \
    X(Device_ReloadDevice, FnVoid)              \
    X(Device_ReadEEPromData, FnGetBuffer)       \
    X(Device_WriteEEpromData, FnSetBuffer)      \
    X(Device_GetProFileIndex, FnGetInt)         \
    X(Device_WriteProFileIndex, FnSetInt)       \
    X(Device_GetProFileData, FnK30GetProfile)   \
    X(Device_WriteProFileData, FnK30SetProfile) \
    X(Device_GetMacroData, FnK30GetMacro)       \
    X(Device_WriteMacroData, FnK30SetMacro)     \
    X(Device_GetLedData, FnK30GetLed)           \
    X(Device_WriteLedData, FnK30SetLed)

// M20 (76 names) and M20_Driver (29 names), suffix "_M20" / "_M20_Driver".
#define TALVORAN_M20_EXPORTS(X)                               \
    X(InitMCUDevice, VariesOpen, kInM20Series)                \
    X(ReadMCUDevice, FnVoid, kInM20Series)                    \
    X(WriteMCUDevice, FnVoid, kInM20Series)                   \
    X(WriteFireData, FnVoid, kInM20)                          \
    X(CloseMCUDevice, FnVoid, kInM20Series)                   \
    X(Device_Get_Data_By_Addr, FnGetByAddress, kInM20)        \
    X(Device_Get_Change_Data, FnGetChangeData, kInM20)        \
    X(Device_SetCallBack, FnSetCallback, kInM20)              \
    X(Device_Get_Device_Data, FnGetSizedBuffer, kInM20Series) \
    X(Device_Set_Device_Data, FnSetSizedBuffer, kInM20Series) \
    X(Device_Get_DeviceVID, FnGetInt, kInM20)                 \
    X(Device_Set_DeviceVID, FnSetInt, kInM20)                 \
    X(Device_Get_DevicePID, FnGetInt, kInM20)                 \
    X(Device_Set_DevicePID, FnSetInt, kInM20)                 \
    X(Device_Get_CPI_Step, FnGetInt, kInM20Series)            \
    X(Device_Set_CPI_Step, FnSetInt, kInM20Series)            \
    X(Device_Get_Current_CPI, FnGetInt, kInM20Series)         \
    X(Device_Set_Current_CPI, FnSetInt, kInM20Series)         \
    X(Device_Get_CPI_Value, FnM20GetCpiValue, kInM20Series)   \
    X(Device_Set_CPI_Value, FnM20SetCpiValue, kInM20Series)   \
    X(Device_Get_CPI_RGB, FnM20GetCpiRgb, kInM20Series)       \
    X(Device_Set_CPI_RGB, FnM20SetCpiRgb, kInM20Series)       \
    X(Device_Get_Led_Type, FnGetInt, kInM20)                  \
    X(Device_Set_Led_Type, FnSetInt, kInM20)                  \
    X(Device_Get_Led_On_Off, FnGetInt, kInM20)                \
    X(Device_Set_Led_On_Off, FnSetInt, kInM20)                \
    X(Device_Get_Led_B4CPI_On_Off, FnGetInt, kInM20)          \
    X(Device_Set_Led_B4CPI_On_Off, FnSetInt, kInM20)          \
    X(Device_Get_Led_LCPI_On_Off, FnGetInt, kInM20)           \
    X(Device_Set_Led_LCPI_On_Off, FnSetInt, kInM20)           \
    X(Device_Get_Led_FireFn_On_Off, FnGetInt, kInM20)         \
    X(Device_Set_Led_FireFn_On_Off, FnSetInt, kInM20)         \
    X(Device_Get_MCULED_Control, FnGetInt, kInM20)            \
    X(Device_Set_MCULED_Control, FnSetInt, kInM20)            \
    X(Device_Get_MCULED_Count, FnGetInt, kInM20)              \
    X(Device_Set_MCULED_Count, FnSetInt, kInM20)              \
    X(Device_Get_MCULED_Current_Mode, FnGetInt, kInM20)       \
    X(Device_Set_MCULED_Current_Mode, FnSetInt, kInM20)       \
    X(Device_Get_RB_Current_Mode, FnGetInt, kInM20)           \
    X(Device_Set_RB_Current_Mode, FnSetInt, kInM20)           \
    X(Device_Get_MCULED_Current_Step, FnGetInt, kInM20)       \
    X(Device_Set_MCULED_Current_Step, FnSetInt, kInM20)       \
    X(Device_Get_MCU_LED_Source, FnGetInt, kInM20)            \
    X(Device_Set_MCU_LED_Source, FnSetInt, kInM20)            \
    X(Device_Get_LedSpecialKeys, FnM20GetFourInts, kInM20)    \
    X(Device_Set_LedSpecialKeys, FnM20SetFourInts, kInM20)    \
    X(Device_Get_Key_Mode, FnGetInt, kInM20Series)            \
    X(Device_Set_Key_Mode, FnSetInt, kInM20Series)            \
    X(Device_Get_Save_KeyMode_On_Off, FnGetInt, kInM20)       \
    X(Device_Set_Save_KeyMode_On_Off, FnSetInt, kInM20)       \
    X(Device_Get_Key_Count, FnGetInt, kInM20)                 \
    X(Device_Set_Key_Count, FnSetInt, kInM20)                 \
    X(Device_Get_MiddleKey_Press_Type, FnGetInt, kInM20)      \
    X(Device_Set_MiddleKey_Press_Type, FnSetInt, kInM20)      \
    X(Device_Get_CPIKey_Press_Type, FnGetInt, kInM20)         \
    X(Device_Set_CPIKey_Press_Type, FnSetInt, kInM20)         \
    X(Device_Get_GunKey_Press_Type, FnGetInt, kInM20)         \
    X(Device_Set_GunKey_Press_Type, FnSetInt, kInM20)         \
    X(Device_Get_Pro_File_Data, FnM20GetKey, kInM20Series)    \
    X(Device_Set_Pro_File_Data, FnM20SetKey, kInM20Series)    \
    X(Device_Get_Sensor_Ori, FnGetInt, kInM20)                \
    X(Device_Set_Sensor_Ori, FnSetInt, kInM20)                \
    X(Device_Get_Fire_Count, FnGetInt, kInM20Series)          \
    X(Device_Set_Fire_Count, FnSetInt, kInM20Series)          \
    X(Device_Get_Fire_Time, FnGetInt, kInM20Series)           \
    X(Device_Set_Fire_Time, FnSetInt, kInM20Series)           \
    X(Device_Get_Fire_Macro_Data, FnM20GetFireMacro, kInM20)  \
    X(Device_Set_Fire_Macro_Data, FnM20SetFireMacro, kInM20)  \
    X(Device_Get_Fire_YAxis, FnM20GetFireYAxis, kInM20)       \
    X(Device_Set_Fire_YAxis, FnM20SetFireYAxis, kInM20)       \
    X(Device_Get_Fire_RGB, FnM20GetFireRgb, kInM20)           \
    X(Device_Set_Fire_RGB, FnM20SetFireRgb, kInM20)           \
    X(Device_Get_Fire_Buffer, FnM20GetFireBuffer, kInM20)     \
    X(Device_Set_Fire_Buffer, FnM20SetFireBuffer, kInM20)     \
    X(Device_Get_Macro_Buffer, FnM20GetMacro, kInM20Series)   \
    X(Device_Set_Macro_Buffer, FnM20SetMacro, kInM20Series)   \
    X(Device_WriteLedCPIData, FnDriverWriteLed, kInDriver)    \
    X(Device_Get_Led_LCPI, FnGetInt, kInDriver)               \
    X(Device_Set_Led_LCPI, FnSetInt, kInDriver)               \
    X(Device_Get_Led_B4CPI, FnGetInt, kInDriver)              \
    X(Device_Set_Led_B4CPI, FnSetInt, kInDriver)

// M41, M43 and M72: 46 common names, 9 of M41 only, 5 of M72 only.
#define TALVORAN_MOUSE_EXPORTS(X)                                               \
    X(InitMCUDevice, FnOpenMouse, kInMice, kSuffixed)                           \
    X(ReadDeviceData, VariesReadDevice, kInMice, kSuffixed)                     \
    X(EEPROM_Save_Configuration, FnGetBuffer, kInMice, kSuffixed)               \
    X(EEPROM_Write_Configuration, FnWriteConfiguration, kInMice, kSuffixed)     \
    X(Device_Get_Data_By_Addr, FnGetByAddress, kInMice, kSuffixed)              \
    X(Device_Get_Change_Data, FnGetChangeData, kInMice, kSuffixed)              \
    X(Device_SetCallBack, FnSetCallback, kInMice, kSuffixed)                    \
    X(Device_Get_VID, FnGetInt, kInMice, kSuffixed)                             \
    X(Device_Set_VID, FnSetInt, kInMice, kSuffixed)                             \
    X(Device_Get_PID, FnGetInt, kInMice, kSuffixed)                             \
    X(Device_Set_PID, FnSetInt, kInMice, kSuffixed)                             \
    X(Devcie_Get_USB_Product_String, FnGetBuffer, kInMice, kSuffixed)           \
    X(Devcie_Set_USB_Product_String, FnSetBuffer, kInMice, kSuffixed)           \
    X(Device_Get_Number_CPI, FnGetInt, kInMice, kSuffixed)                      \
    X(Device_Set_Number_CPI, FnSetInt, kInMice, kSuffixed)                      \
    X(Device_Get_Current_CPI_Gear, FnGetInt, kInMice, kSuffixed)                \
    X(Device_Set_Current_CPI_Gear, FnSetInt, kInMice, kSuffixed)                \
    X(Device_Get_CPI_Value, FnGetLevelValue, kInMice, kSuffixed)                \
    X(Device_Set_CPI_Value, FnSetLevelValue, kInMice, kSuffixed)                \
    X(Device_Get_CPI_Color, FnGetLevelColor, kInMice, kSuffixed)                \
    X(Device_Set_CPI_Color, FnSetLevelColor, kInMice, kSuffixed)                \
    X(Device_Get_LED_Breath_Mode, FnGetInt, kInMice, kSuffixed)                 \
    X(Device_Set_LED_Breath_Mode, FnSetInt, kInMice, kSuffixed)                 \
    X(Device_Get_LED_Breath_Rate, VariesBreathRateGet, kInMice, kSuffixed)      \
    X(Device_Set_LED_Breath_Rate, VariesBreathRateSet, kInMice, kSuffixed)      \
    X(Device_Get_User_Color, FnGetRgb, kInMice, kSuffixed)                      \
    X(Device_Set_User_Color, FnSetRgb, kInMice, kSuffixed)                      \
    X(Devcie_Get_Report_Rate, FnGetInt, kInMice, kSuffixed)                     \
    X(Devcie_Set_Report_Rate, FnSetInt, kInMice, kSuffixed)                     \
    X(Devcie_Get_Sensor_Rotation, FnGetInt, kInMice, kSuffixed)                 \
    X(Devcie_Set_Sensor_Rotation, FnSetInt, kInMice, kSuffixed)                 \
    X(Devcie_Get_Key_Mode, FnGetInt, kInMice, kSuffixed)                        \
    X(Devcie_Set_Key_Mode, FnSetInt, kInMice, kSuffixed)                        \
    X(Devcie_Get_Macro_Key, FnGetKeyRecord, kInMice, kSuffixed)                 \
    X(Devcie_Set_Macro_Key, FnSetKeyRecord, kInMice, kSuffixed)                 \
    X(Device_Get_Macro_Data, FnGetMacroData, kInMice, kSuffixed)                \
    X(Device_Set_Macro_Data, FnSetMacroData, kInMice, kSuffixed)                \
    X(Device_Set_Macro_Name, FnSetMacroName, kInMice, kSuffixed)                \
    X(Device_Check_Change_Macro_Length, FnCheckMacroLength, kInMice, kSuffixed) \
    X(Device_Get_Fire_Key_Data, FnGetFireKey, kInMice, kSuffixed)               \
    X(Device_Set_Fire_Key_Data, FnSetFireKey, kInMice, kSuffixed)               \
    X(Device_Get_Fire_Macro_Data, FnGetFireMacro, kInMice, kSuffixed)           \
    X(Device_Set_Fire_Macro_Data, FnSetFireMacro, kInMice, kSuffixed)           \
    X(Devcie_Import_Base_Macro, FnImport, kInMice, kSuffixed)                   \
    X(Devcie_Import_Patch_Code, FnImport, kInMice, kSuffixed)                   \
    X(Devcie_Import_Configuration, FnImport, kInMice, kSuffixed)                \
    X(Device_SetResetCallBack, FnSetResetCallback, kInM41, kSuffixed)           \
    X(Devcie_Get_Uart_Led_Data, FnGetStripEntry, kInM41, kSuffixed)             \
    X(Devcie_Set_Uart_Led_Data, FnSetStripEntry, kInM41, kSuffixed)             \
    X(Devcie_Get_Led_Mode_Data, FnGetBuffer, kInM41, kSuffixed)                 \
    X(Devcie_Set_Led_Mode_Data, FnSetBuffer, kInM41, kSuffixed)                 \
    X(Devcie_Get_LED_Power, FnGetInt, kInM41, kSuffixed)                        \
    X(Devcie_Set_LED_Power, FnSetInt, kInM41, kSuffixed)                        \
    X(Device_Get_Uart_Led_Voice_Control, FnGetVoiceControl, kInM41, kSuffixed)  \
    X(Device_Set_Uart_Led_Voice_Control, FnSetVoiceControl, kInM41, kSuffixed)  \
    X(Devcie_Get_Combo_Key, FnGetComboKey, kInM72, kSuffixed)                   \
    X(Devcie_Set_Combo_Key, FnSetComboKey, kInM72, kSuffixed)                   \
    X(Devcie_Get_Device_Data, FnGetSizedBuffer, kInM72, kSuffixed)              \
    X(Device_Get_Increased_Random_Time, FnGetInt, kInM72, kBare)                \
    X(Device_Set_Increased_Random_Time, FnSetInt, kInM72, kBare)

namespace contract {

// Variadic so that one macro fits all three tables. It keeps only the first column, the base name,
// and drops the shape, member bits and suffix flag, whatever the row width: 2 columns for K30, 3
// for M20 and 4 for the mice. The #undef right after keeps the helper name from reaching other
// code.
#define TALVORAN_ENUM_ENTRY(name, ...) name,
// Slots of each table; the enumerator is the base name.
enum class K30Export : int { TALVORAN_K30_EXPORTS(TALVORAN_ENUM_ENTRY) Count };
// Holds every row of the M20 table, including the five rows bound only by M20_Driver, so Count is
// 81 while M20 binds 76 names and M20_Driver 29. Member bits, not the enum, decide which names a
// family binds.
enum class M20Export : int { TALVORAN_M20_EXPORTS(TALVORAN_ENUM_ENTRY) Count };
// Likewise holds all 60 mouse rows: M41 binds 55 of them, M43 46 and M72 51, and the last two rows
// of M72 are bound under their bare names. These values are what slotOf hands to callAs;
// Device_Get_LED_Breath_Rate, for instance, is 23.
enum class MouseExport : int { TALVORAN_MOUSE_EXPORTS(TALVORAN_ENUM_ENTRY) Count };
#undef TALVORAN_ENUM_ENTRY

}  // namespace contract
