#pragma once
// The factory configurations of every family, built from the readable preset tables in
// Presets.cpp. The build writes them beside the program (sim/tools/MakeFactoryImages.cpp),
// and a simulated device seen for the first time starts from preset 1.

#include <string>

#include "sim/FamilyTraits.h"

namespace sim {

inline constexpr int kPresetCount = 3;

// The image of factory preset 1..3 (K30: only 1, the default-data image).
Bytes factoryImage(Family family, int preset);

// The file the program reads the preset from: "QLMXM7A005AData_Cfg2.bin", "DefaultData_1.bin".
// Empty for a preset the family does not have.
std::string factoryFileName(Family family, int preset);

// Key code the K30 factory image gives key index j, and FN key i (0..11).
int k30DefaultKeyCode(int keyIndex);
int k30DefaultFnCode(int fnIndex);
inline constexpr int kK30KeyCount = 104;

}  // namespace sim
