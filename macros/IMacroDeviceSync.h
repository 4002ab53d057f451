#pragma once
// What the macro screens and the key assignment dialogs ask of the device's macro memory,
// the same for every mouse family. Encoding A (M41, M43, M72) keeps a table of macros
// addressed by index; encoding B (M20, M20_Driver) packs them into one memory block addressed
// by offset. Either way a button that plays a macro must follow it when the macro moves.
//
// A record's deviceIndex is the number a button stores for it: the table index (encoding A)
// or the byte address (encoding B); -1 while the macro is not on the device.
//
// The family page owns the implementation and hands it to the screens it creates.
// All operations run on the user-interface thread while no job runs for the family.

#include <cstdint>
#include <optional>

#include "keys/MacroNameLookup.h"
#include "macros/MacroRecord.h"
#include "macros/MacroRoom.h"

class IMacroDeviceSync {
public:
    virtual ~IMacroDeviceSync() = default;

    // Replaces the program's copy of the device's macros with what the device holds.
    virtual void ReadDeviceMacros() = 0;
    // After an edit of a macro that is on the device (deviceIndex != -1): the device gets the
    // record's new bytes and every button that played it is re-pointed. False when the device
    // did not take them: it keeps the old bytes, or, when the macro left it and found no room
    // again, its buttons play nothing (never another macro).
    virtual bool UploadMacro(MacroRecord& record) = 0;
    // After a rename: renames the macro on the device.
    virtual void SetDeviceMacroName(const MacroRecord& record) = 0;
    // Before a macro leaves a page list: deletes it on the device and resets its buttons.
    virtual void DeleteDeviceMacro(MacroRecord& record) = 0;

    // The key dialog, when a button is to play `record`: puts the macro on the device unless
    // it is there already, keeps the other macro buttons pointing at their macros, and
    // returns the number the button stores (the record takes it as its deviceIndex). Nothing
    // when the device has no room for it or refused it; the record is then unchanged.
    virtual std::optional<int> PlaceMacro(MacroRecord& record) = 0;
    // The key dialog, before button `position` of key list `list` gets another function:
    // when that button is the last one playing its macro, the macro leaves the device and the
    // button plays nothing until it is given its new value.
    virtual void ReleaseButtonMacro(int list, uint32_t position) = 0;
    // Whether `record`, with the bytes and name it has now, would fit on the device beside
    // the other macros stored there (its own copy on the device does not count), by the
    // limits this sync places macros by; and how much of the device's macro memory they use.
    virtual MacroRoom roomFor(const MacroRecord& record) = 0;
    // Where the texts of macro buttons find their names (encoding B reads a macro from the
    // device the first time its address is shown).
    virtual MacroNameLookup& macroNames() = 0;
};
