#pragma once
// What every layer knows about the six device families: codes, libraries, open calls,
// product ids, the layout tags of their pages and the names of the notifications that
// announce a read, a lost device and a write request.

#include <cstdint>
#include <string_view>

#include "device/Family.h"
#include "device/FamilyTable.h"

// The USB vendor id shared by the devices of all six families.
inline constexpr uint16_t VendorId = 0x7A1B;

// What an open call passes after the vendor and product ids.
enum class OpenArguments { None, DriverCode, FireMacroFlag };

struct FamilyInfo {
    Family family;
    std::string_view code;          // "M72": suffix of control, notification and export names
    std::string_view exportSuffix;  // "_M72"; empty for K30, whose exports carry no suffix
    std::string_view libraryName;   // library without extension, e.g. "Corvane_M72"
    std::string_view openFunction;  // e.g. "InitMCUDevice_M72"
    uint16_t productId;             // default product id (M41, M43, M72 may be overridden)
    OpenArguments extraOpenArguments;
    std::string_view pageClass;
    std::string_view pageTag;            // the main window's layout tag that creates the page
    std::string_view readNotification;   // broadcast when the family's data has been read
    std::string_view lostNotification;   // broadcast when the removal probe finds it gone
    std::string_view writeNotification;  // a page asks for a write job with it
};

// "Connet" is how these notification names are spelled; pages match them exactly.
inline constexpr FamilyTable<FamilyInfo> kFamilies{
    {.family = Family::K30,
     .code = "K30",
     .exportSuffix = "",
     .libraryName = "Corvane_K30",
     .openFunction = "InitMCUDevice",
     .productId = 0x08A5,
     .extraOpenArguments = OpenArguments::None,
     .pageClass = "CDialogKeySetting",
     .pageTag = "KeyboardPage",
     .readNotification = "READ_K30DATA",
     .lostNotification = "K30_Connet_Error",
     .writeNotification = "WRITE_K30DATA"},
    {.family = Family::M20,
     .code = "M20",
     .exportSuffix = "_M20",
     .libraryName = "Corvane_M20",
     .openFunction = "InitMCUDevice_M20",
     .productId = 0x08A0,
     .extraOpenArguments = OpenArguments::None,
     .pageClass = "CDialogMouseM20Setting",
     .pageTag = "MousePageM20",
     .readNotification = "READ_M20DATA",
     .lostNotification = "M20_Connet_Error",
     .writeNotification = "WRITE_M20DATA"},
    {.family = Family::M20_Driver,
     .code = "M20_Driver",
     .exportSuffix = "_M20_Driver",
     .libraryName = "Corvane_M20_Driver",
     .openFunction = "InitMCUDevice_M20_Driver",
     .productId = 0x08A0,
     .extraOpenArguments = OpenArguments::DriverCode,
     .pageClass = "CDialogMouseM20DriverSetting",
     .pageTag = "MousePageM20Driver",
     .readNotification = "READ_M20_DRIVER_DATA",
     .lostNotification = "M20_DRIVER_Connet_Error",
     .writeNotification = "WRITE_M20_DRIVER_DATA"},
    {.family = Family::M41,
     .code = "M41",
     .exportSuffix = "_M41",
     .libraryName = "Corvane_M41",
     .openFunction = "InitMCUDevice_M41",
     .productId = 0x08B8,
     .extraOpenArguments = OpenArguments::FireMacroFlag,
     .pageClass = "CDialogMouseM41Setting",
     .pageTag = "MousePageM41",
     .readNotification = "READ_M41DATA",
     .lostNotification = "M41_Connet_Error",
     .writeNotification = "WRITE_M41DATA"},
    {.family = Family::M43,
     .code = "M43",
     .exportSuffix = "_M43",
     .libraryName = "Corvane_M43",
     .openFunction = "InitMCUDevice_M43",
     .productId = 0x08B8,
     .extraOpenArguments = OpenArguments::FireMacroFlag,
     .pageClass = "CDialogMouseM43Setting",
     .pageTag = "MousePageM43",
     .readNotification = "READ_M43DATA",
     .lostNotification = "M43_Connet_Error",
     .writeNotification = "WRITE_M43DATA"},
    {.family = Family::M72,
     .code = "M72",
     .exportSuffix = "_M72",
     .libraryName = "Corvane_M72",
     .openFunction = "InitMCUDevice_M72",
     .productId = 0x08B8,
     .extraOpenArguments = OpenArguments::FireMacroFlag,
     .pageClass = "CDialogMouseM72Setting",
     .pageTag = "MousePageM72",
     .readNotification = "READ_M72DATA",
     .lostNotification = "M72_Connet_Error",
     .writeNotification = "WRITE_M72DATA"},
};

inline constexpr const FamilyInfo& familyInfo(Family family) {
    return kFamilies[family];
}

// "_M72" for the suffixed families, empty for K30.
constexpr std::string_view exportSuffixOf(Family family) {
    return kFamilies[family].exportSuffix;
}
