#include "macros/MacroFamily.h"

namespace {

constexpr MacroFamilyTraits kTraits[] = {
    {MacroFamily::M72, MacroEncoding::A, false, 16, 488, 488, "MacroMouseM72Data.hex", "MacroMouseM72Data",
     "_M72"},
    {MacroFamily::M43, MacroEncoding::A, false, 16, 224, 224, "MacroMouseM43Data.hex", "MacroMouseM43Data",
     "_M43"},
    {MacroFamily::M41, MacroEncoding::A, false, 16, 224, 224, "MacroMouseM41Data.hex", "MacroMouseM41Data",
     "_M41"},
    {MacroFamily::M20, MacroEncoding::B, false, 32, 224, 224, "MacroMouseM20Data.hex", "MacroMouseM20Data",
     "_M20"},
    {MacroFamily::M20_Driver, MacroEncoding::B, true, 32, 2016, 224, "MacroMouseM20DriverData.hex",
     "MacroMouseM20DriverData", "_M20_Driver"},
    {MacroFamily::Keyboard, MacroEncoding::C, false, 32, 144, 144, "MacroKeyBoardData_M20.hex", "", ""},
};

}  // namespace

const MacroFamilyTraits& macroFamilyTraits(MacroFamily family) {
    for (const MacroFamilyTraits& s : kTraits)
        if (s.family == family)
            return s;
    return kTraits[0];
}
