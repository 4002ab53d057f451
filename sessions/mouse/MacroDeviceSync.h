#pragma once
#include <functional>
// Keeps the macro table of an M41, M43 or M72 mouse and the buttons that play its macros in
// step when a macro page edits, renames or deletes a macro. The mouse addresses a macro by
// its device index, which moves when an earlier macro is deleted, so after every change the
// program re-reads the indices and re-points the macro buttons by name.
//
// A page record is on the device when its deviceIndex is not -1. The device list holds
// records of its own (same name, bytes and index), so the page lists and the device list
// never share an object; after an upload the page record takes its new index.
//
// All operations run on the user-interface thread while no job runs for the family.

#include "macros/DeviceMacroNames.h"
#include "macros/IMacroDeviceSync.h"
#include "sessions/mouse/MouseSettings.h"

class MacroDeviceSync final : public IMacroDeviceSync {
public:
    explicit MacroDeviceSync(MouseSettings& settings)
        : m_settings(settings), m_names(settings.deviceMacros) {}

    // Replaces the device list with the device's table, position 0, 1, ... until a read fails.
    void ReadDeviceMacros() override;
    // After an edit: replaces the macro on the device with the page record's bytes; it ends
    // up last in the table and every button that played it is re-pointed.
    bool UploadMacro(MacroRecord& record) override;
    // After a rename: renames the macro on the device and in the device list.
    void SetDeviceMacroName(const MacroRecord& record) override;
    // Before a macro leaves a page list: deletes it on the device and resets its buttons.
    void DeleteDeviceMacro(MacroRecord& record) override;
    // The key dialog: appends the macro unless the device list holds its index already.
    std::optional<int> PlaceMacro(MacroRecord& record) override;
    // The key dialog: deletes the button's macro when no other button of the lists plays it.
    void ReleaseButtonMacro(int list, uint32_t position) override;
    // The device table's macros, but for the record's own entry. The table does not tell
    // how much memory it has left: only the macro's own limits can be checked beforehand.
    MacroRoom roomFor(const MacroRecord& record) override;
    MacroNameLookup& macroNames() override { return m_names; }

    // Points every macro button at the index its macro (by name, in `before`) has in `after`;
    // each changed button is written to the device.
    void RepointMacroAssignments(const MacroList& before, const MacroList& after);
    // Buttons that played `deletedIndex` get their list's default; the others are re-pointed
    // from `before` to the current device list.
    void ResetDeletedMacroAssignments(int deletedIndex, const MacroList& before);

private:
    void onDevice(const std::function<void()>& work);
    void ReadDeviceMacrosOnDevice();
    bool UploadMacroOnDevice(MacroRecord& record);
    void SetDeviceMacroNameOnDevice(const MacroRecord& record);
    void DeleteDeviceMacroOnDevice(MacroRecord& record);
    std::optional<int> PlaceMacroOnDevice(MacroRecord& record);
    void ReleaseButtonMacroOnDevice(int list, uint32_t position);
    void reindex();
    int positionOf(int deviceIndex) const;
    void writeButton(int list, const KeyAssignment& a);
    void repoint(KeyAssignment& a, int list, const MacroList& before, const MacroList& after);
    void resetToListDefault(KeyAssignment& a, int list);

    MouseSettings& m_settings;
    DeviceMacroListNames m_names;
};
