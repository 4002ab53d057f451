#pragma once
// What the macro screens and the key assignment dialogs ask of the device's macro memory,
// the same for every mouse family. Encoding A (M41, M43, M72) keeps a table of macros
// addressed by index; encoding B (M20, M20_Driver) packs them into one memory block addressed
// by offset. Either way a button that plays a macro must follow it when the macro moves.
//
// The family page owns the implementation and hands it to the screens it creates.
// All operations run on the user-interface thread while no job runs for the family.

#include <cstdint>

#include "macros/MacroRecord.h"

// Where a macro went when a key dialog put it on the device for a button to play.
struct MacroPlacement {
    enum class Outcome : uint8_t {
        Placed,        // the button value below plays the macro
        TooLarge,      // its name or its events do not fit the device's fields
        NoRoom,        // the device's macro memory has no room left for it
        DeviceFailed,  // a device call failed; nothing changed on the device
    };
    Outcome outcome = Outcome::DeviceFailed;
    // What a button that plays the macro holds (kind, p1, p2 and, four-byte form, p3).
    uint8_t kind = 0, p1 = 0, p2 = 0, p3 = 0;
};

class IMacroDeviceSync {
public:
    virtual ~IMacroDeviceSync() = default;

    // Replaces the program's copy of the device's macros with what the device holds.
    virtual void ReadDeviceMacros() = 0;
    // After an edit of a macro that is on the device (deviceIndex != -1): the device gets the
    // record's new bytes and every button that played it is re-pointed.
    virtual void UploadMacro(MacroRecord& record) = 0;
    // After a rename: renames the macro on the device.
    virtual void SetDeviceMacroName(const MacroRecord& record) = 0;
    // Before a macro leaves a page list: deletes it on the device and resets its buttons.
    virtual void DeleteDeviceMacro(MacroRecord& record) = 0;
    // For a key dialog: makes sure the device holds `record` (a macro of a page list) and
    // says what a button must hold to play it. A macro the device already holds is not sent
    // again; a new one is stored, takes its device index or address, and the buttons of
    // macros that moved are re-pointed.
    virtual MacroPlacement PlaceMacro(MacroRecord& record) = 0;
};
