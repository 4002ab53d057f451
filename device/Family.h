#pragma once
// The six device families, in the fixed order that library loading, jobs, hot-plug handling
// and the removal probe follow. Every layer that knows something about a family keeps it in
// a FamilyTable indexed by this enum (device/FamilyTable.h).

#include <array>
#include <cstddef>

enum class Family : int { K30, M20, M20_Driver, M41, M43, M72 };

inline constexpr size_t kFamilyCount = 6;

inline constexpr std::array<Family, kFamilyCount> kAllFamilies{Family::K30, Family::M20, Family::M20_Driver,
                                                               Family::M41, Family::M43, Family::M72};

// The mice whose settings pages share one model: four-byte key assignments, fire slots.
inline constexpr std::array<Family, 3> kFourByteMice{Family::M41, Family::M43, Family::M72};

// The M20 and its driver variant: three-byte key assignments, macros packed in one memory.
inline constexpr std::array<Family, 2> kM20Series{Family::M20, Family::M20_Driver};

// The mice whose buttons carry a key assignment.
inline constexpr std::array<Family, 5> kMouseFamilies{Family::M20, Family::M20_Driver, Family::M41,
                                                      Family::M43, Family::M72};

constexpr size_t familyIndex(Family family) {
    return static_cast<size_t>(family);
}
