#pragma once
// The six device families: their codes, libraries, open calls and product ids, in the
// fixed order that library loading, jobs, hot-plug handling and the removal probe follow.

#include <array>
#include <cstdint>
#include <string_view>

enum class Family : int { K30, M20, M20_Driver, M41, M43, M72 };

// The USB vendor id shared by the devices of all six families.
inline constexpr uint16_t VendorId = 0x7A1B;

// What an open call passes after the vendor and product ids.
enum class OpenArguments { None, DriverCode, FireMacroFlag };

struct FamilyInfo {
    Family family;
    std::string_view code;          // "M72": suffix of control, notification and export names
    std::string_view libraryName;   // library without extension, e.g. "Corvane_M72"
    std::string_view openFunction;  // e.g. "InitMCUDevice_M72"
    uint16_t productId;             // default product id (M41, M43, M72 may be overridden)
    OpenArguments extraOpenArguments;
    std::string_view pageClass;
};

inline constexpr std::array<FamilyInfo, 6> kFamilies{{
    {Family::K30, "K30", "Corvane_K30", "InitMCUDevice", 0x08A5, OpenArguments::None, "CDialogKeySetting"},
    {Family::M20, "M20", "Corvane_M20", "InitMCUDevice_M20", 0x08A0, OpenArguments::None,
     "CDialogMouseM20Setting"},
    {Family::M20_Driver, "M20_Driver", "Corvane_M20_Driver", "InitMCUDevice_M20_Driver", 0x08A0,
     OpenArguments::DriverCode, "CDialogMouseM20DriverSetting"},
    {Family::M41, "M41", "Corvane_M41", "InitMCUDevice_M41", 0x08B8, OpenArguments::FireMacroFlag,
     "CDialogMouseM41Setting"},
    {Family::M43, "M43", "Corvane_M43", "InitMCUDevice_M43", 0x08B8, OpenArguments::FireMacroFlag,
     "CDialogMouseM43Setting"},
    {Family::M72, "M72", "Corvane_M72", "InitMCUDevice_M72", 0x08B8, OpenArguments::FireMacroFlag,
     "CDialogMouseM72Setting"},
}};

inline constexpr const FamilyInfo& familyInfo(Family family) {
    return kFamilies[static_cast<int>(family)];
}

// "_M72" for the suffixed families, empty for K30.
inline std::string_view exportSuffixOf(Family family) {
    constexpr std::array<std::string_view, 6> kSuffixes{"", "_M20", "_M20_Driver", "_M41", "_M43", "_M72"};
    return kSuffixes[static_cast<int>(family)];
}
