/*
 * Keeps each family's fixed macro data in one constant table looked up by family: its stream
 * encoding, record field sizes, stream limit, all-macros file, group folder and loop control
 * suffix. A record is nameField + dataField bytes, so an M72 record is 16 + 488 = 504 bytes and an
 * M41 record 16 + 224 = 240.
 */
#include "macros/MacroFamily.h"

#include "device/FamilyTable.h"

namespace {

// K30 has no group folder and no control suffix. M20_Driver alone uses a 16-bit length and keeps
// 2016-byte data fields, while its streams must still stay below 224 bytes.
constexpr FamilyTable<MacroFamilyTraits> kTraits{
    {.family = Family::K30,
     .encoding = MacroEncoding::C,
     .longLength = false,
     .nameField = 32,
     .dataField = 144,
     .streamLimit = 144,
     .allMacrosFile = "MacroKeyBoardData_M20.hex",
     .groupFolder = "",
     .controlSuffix = ""},
    {.family = Family::M20,
     .encoding = MacroEncoding::B,
     .longLength = false,
     .nameField = 32,
     .dataField = 224,
     .streamLimit = 224,
     .allMacrosFile = "MacroMouseM20Data.hex",
     .groupFolder = "MacroMouseM20Data",
     .controlSuffix = "_M20"},
    {.family = Family::M20_Driver,
     .encoding = MacroEncoding::B,
     .longLength = true,
     .nameField = 32,
     .dataField = 2016,
     .streamLimit = 224,
     .allMacrosFile = "MacroMouseM20DriverData.hex",
     .groupFolder = "MacroMouseM20DriverData",
     .controlSuffix = "_M20_Driver"},
    {.family = Family::M41,
     .encoding = MacroEncoding::A,
     .longLength = false,
     .nameField = 16,
     .dataField = 224,
     .streamLimit = 224,
     .allMacrosFile = "MacroMouseM41Data.hex",
     .groupFolder = "MacroMouseM41Data",
     .controlSuffix = "_M41"},
    {.family = Family::M43,
     .encoding = MacroEncoding::A,
     .longLength = false,
     .nameField = 16,
     .dataField = 224,
     .streamLimit = 224,
     .allMacrosFile = "MacroMouseM43Data.hex",
     .groupFolder = "MacroMouseM43Data",
     .controlSuffix = "_M43"},
    {.family = Family::M72,
     .encoding = MacroEncoding::A,
     .longLength = false,
     .nameField = 16,
     .dataField = 488,
     .streamLimit = 488,
     .allMacrosFile = "MacroMouseM72Data.hex",
     .groupFolder = "MacroMouseM72Data",
     .controlSuffix = "_M72"},
};

}  // namespace

const MacroFamilyTraits& macroFamilyTraits(Family family) {
    // Returns a reference into the constant table, which lives for the whole program.
    return kTraits[family];
}
