#pragma once
// Keeps the packed macro memory of an M20 or M20_Driver mouse and the buttons that play its
// macros in step. The program lays the memory out itself (PackMacroMemory): whenever a macro
// is edited, added or deleted, every macro moves to its new place from offset 256, every
// button of kind 6 or 14 follows the macro it played, and every button and every macro is
// written to the device again.
//
// The device macro map (address -> macro) holds records of its own; page records only share
// names, bytes and, as deviceIndex, the address. Before the memory is laid out again, the
// map is completed with every macro a button plays, so no macro a button still needs is
// overwritten.
//
// Device writes go through the family's DeviceWriter when one is given (they then run in
// order after the writes already queued), else at once. With a writer, a macro the map does
// not hold is read only on the writer's device thread (the read-all); elsewhere the map is
// the snapshot of the last read. Without one, reads happen at once on the calling thread.

#include <array>
#include <functional>
#include <vector>

#include "device/DLLFunctionManager.h"
#include "keys/KeyAssignment.h"
#include "macros/DeviceMacroNames.h"
#include "macros/IMacroDeviceSync.h"
#include "sessions/core/DeviceWriter.h"

class PackedMacroDeviceSync final : public IMacroDeviceSync, private DeviceMacroReader {
public:
    using KeyLists = std::array<std::vector<KeyAssignment>, 2>;

    // `family` is M20 or M20_Driver; `keyLists` are the family's two key lists.
    PackedMacroDeviceSync(Family family, const DLLFunctionManager& manager, KeyLists& keyLists,
                          DeviceWriter* writer = nullptr);

    // Empties the map and reads the macro of every button that plays one.
    void ReadDeviceMacros() override;
    // After an edit of a macro in the map: it moves behind all others with its new bytes (or
    // leaves the device when it no longer fits); the buttons follow.
    void UploadMacro(MacroRecord& record) override;
    // Renames the macro in the map and writes it at its address.
    void SetDeviceMacroName(const MacroRecord& record) override;
    // Removes the macro; the others close up, its buttons become kind 0 with p1 = p2 = 0.
    void DeleteDeviceMacro(MacroRecord& record) override;
    // Adds the macro behind all others when it is not in the map and fits.
    std::optional<int> PlaceMacro(MacroRecord& record) override;
    // Drops the button's macro from the map when no other button plays it.
    void ReleaseButtonMacro(int list, uint32_t position) override;
    // The memory laid out as the next placement would lay it: the others in address order,
    // then the record last.
    MacroRoom roomFor(const MacroRecord& record) override;
    MacroNameLookup& macroNames() override { return m_map; }

    DeviceMacroMap& deviceMacros() { return m_map; }
    Family family() const { return m_family; }

    // The kind a button that plays `record` gets: 14 when its first byte (the stop flag) is 1.
    static uint8_t buttonKindFor(const MacroRecord& record);

private:
    std::optional<Buffer> readMacroBuffer(uint16_t address) override;
    void loadPlayedMacros();
    // Lays the map out again without `removed`, with `added` last. Buttons that played
    // `removed` then play `added` when `addedReplacesRemoved`, else they are reset. Returns
    // the address of `added`; with `mustFit` nothing changes when it does not fit.
    std::optional<uint16_t> relayout(std::optional<uint16_t> removed, const MacroRecord* added,
                                     bool addedReplacesRemoved, bool mustFit);
    void writeButtons();
    void writeMacros();
    void submit(std::function<void()> write);

    Family m_family;
    const DLLFunctionManager& m_manager;
    KeyLists& m_keyLists;
    DeviceWriter* m_writer;
    DeviceMacroMap m_map;
};

// Kind 6 and 14 buttons play the macro at the address in p1:p2.
bool playsPackedMacro(const KeyAssignment& a);
uint16_t packedMacroAddress(const KeyAssignment& a);
