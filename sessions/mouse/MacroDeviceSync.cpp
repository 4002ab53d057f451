/*
 * Each public call hands its work to the family's device session and waits, and that work keeps
 * the mouse's macro table, the device list in the settings and the macro buttons of every key
 * profile in step. Every change follows one order: copy the device list, delete or append on the
 * device by list position, mirror that in the list, re-read each position's device index, then
 * re-point every macro button by the name its old index had, or give it its list's default when
 * its macro is gone. The copy must precede the change and the re-read must precede re-pointing,
 * because a delete shifts the indices of later macros.
 */
#include "sessions/mouse/MacroDeviceSync.h"

#include "sessions/core/FamilySessions.h"

#include <algorithm>
#include <cctype>

#include "macros/NameField.h"
#include "platform/FileNameCase.h"

using contract::MouseExport;

namespace {

// Key-record kind of a button that plays a macro; p1 and p2 hold the macro's device index, high
// byte first.
constexpr uint8_t kMacroKind = 16;

int macroIndexOf(const KeyAssignment& a) {
    // For example p1 = 1, p2 = 4 gives index 260.
    return a.p1 * 256 + a.p2;
}

// Without regard to case, as the macro screens keep names unique (platform/FileNameCase.h).
bool sameName(const std::string& a, const std::string& b) {
    return platform::sameFileName(a, b);
}

// Deep copies, so the live list can be erased and re-indexed while the copy still maps each old
// index to its name.
MacroList snapshotOf(const MacroList& list) {
    MacroList copy;
    for (const auto& record : list)
        copy.push_back(std::make_unique<MacroRecord>(*record));
    return copy;
}

// First entry with the index, or nullptr when none has it.
const MacroRecord* findByIndex(const MacroList& list, int deviceIndex) {
    for (const auto& record : list)
        if (record->deviceIndex == deviceIndex)
            return record.get();
    return nullptr;
}

DeviceMacro deviceMacroOf(const MacroRecord& record) {
    return {utf8ToUtf16(record.name), record.bytes, record.deviceIndex};
}

}  // namespace

// Every operation runs on the family's device session, behind the device work already
// queued: the macro screens wait for its answer (which macro index the device gave), but the
// library never sees two threads.
void MacroDeviceSync::onDevice(const std::function<void()>& work) {
    // The wrappers below capture their locals by reference, so the work must have finished when
    // this returns.
    sessions::familySession(m_settings.family()).runAndWait(work);
}

void MacroDeviceSync::ReadDeviceMacros() {
    onDevice([&] { ReadDeviceMacrosOnDevice(); });
}

bool MacroDeviceSync::UploadMacro(MacroRecord& record) {
    bool uploaded = false;
    onDevice([&] { uploaded = UploadMacroOnDevice(record); });
    return uploaded;
}

void MacroDeviceSync::SetDeviceMacroName(const MacroRecord& record) {
    onDevice([&] { SetDeviceMacroNameOnDevice(record); });
}

void MacroDeviceSync::DeleteDeviceMacro(MacroRecord& record) {
    onDevice([&] { DeleteDeviceMacroOnDevice(record); });
}

std::optional<int> MacroDeviceSync::PlaceMacro(MacroRecord& record) {
    std::optional<int> result;
    onDevice([&] { result = PlaceMacroOnDevice(record); });
    return result;
}

void MacroDeviceSync::ReleaseButtonMacro(int list, uint32_t position) {
    onDevice([&] { ReleaseButtonMacroOnDevice(list, position); });
}

void MacroDeviceSync::ReadDeviceMacrosOnDevice() {
    std::vector<DeviceMacro> macros;
    m_settings.manager().readMacros(m_settings.family(), macros);
    // The list is replaced by whatever the read returned; an empty read leaves it empty.
    m_settings.deviceMacros.clear();
    for (DeviceMacro& macro : macros) {
        auto record = std::make_unique<MacroRecord>();
        record->name = utf16ToUtf8(macro.name);
        record->bytes = std::move(macro.data);
        record->deviceIndex = macro.deviceIndex;
        m_settings.deviceMacros.push_back(std::move(record));
    }
}

bool MacroDeviceSync::UploadMacroOnDevice(MacroRecord& record) {
    // A record that is not on the device has nothing to replace and counts as uploaded.
    if (record.deviceIndex == -1)
        return true;
    const MacroList before = snapshotOf(m_settings.deviceMacros);
    const int position = positionOf(record.deviceIndex);
    if (position < 0)
        return true;
    const DLLFunctionManager& manager = m_settings.manager();
    const Family family = m_settings.family();
    // The new length is checked before anything is deleted, so a refused length leaves the device
    // and both lists unchanged.
    if (manager.mouse<MouseExport::Device_Check_Change_Macro_Length>(
            family, position, static_cast<int>(record.bytes.size())) != 0)
        return false;
    if (!manager.deleteMacro(family, position))
        return false;
    // From here the old macro is gone from the device and the list; the record stays at -1 unless
    // the append is given an index.
    const int oldIndex = record.deviceIndex;
    record.deviceIndex = -1;
    MacroList& list = m_settings.deviceMacros;
    list.erase(list.begin() + position);

    MacroRecord* appended = nullptr;
    if (manager.writeMacro(family, -1, deviceMacroOf(record))) {
        // The device list gets its own copy, whose index stays -1 until reindex reads the device's
        // answer.
        list.push_back(std::make_unique<MacroRecord>(record));
        appended = list.back().get();
    }
    // The delete shifted every later macro, so each position's index is re-read before any button
    // is re-pointed.
    reindex();
    if (appended && appended->deviceIndex != -1) {
        record.deviceIndex = appended->deviceIndex;
        RepointMacroAssignments(before, list);
        return true;
    }
    // The macro left the device and did not come back (table full, unplugged): its buttons
    // play nothing rather than whichever macro took their index; the others follow theirs.
    if (appended)
        list.pop_back();
    ResetDeletedMacroAssignments(oldIndex, before);
    return false;
}

void MacroDeviceSync::SetDeviceMacroNameOnDevice(const MacroRecord& record) {
    if (record.deviceIndex == -1)
        return;
    // Every entry carrying the index takes the new name, so later re-points by name find it.
    m_settings.manager().renameMacro(m_settings.family(), record.deviceIndex, utf8ToUtf16(record.name));
    for (auto& entry : m_settings.deviceMacros)
        if (entry->deviceIndex == record.deviceIndex)
            entry->name = record.name;
}

void MacroDeviceSync::DeleteDeviceMacroOnDevice(MacroRecord& record) {
    if (record.deviceIndex == -1)
        return;
    // Taken before the delete, so buttons of the other macros can be re-pointed from their old
    // indices.
    const MacroList before = snapshotOf(m_settings.deviceMacros);
    const int deletedIndex = record.deviceIndex;
    const int position = positionOf(deletedIndex);
    if (position < 0)
        return;
    if (m_settings.manager().deleteMacro(m_settings.family(), position)) {
        MacroList& list = m_settings.deviceMacros;
        list.erase(list.begin() + position);
        reindex();
    }
    ResetDeletedMacroAssignments(deletedIndex, before);
}

std::optional<int> MacroDeviceSync::PlaceMacroOnDevice(MacroRecord& record) {
    // Already in the device list: its index is returned and nothing is written.
    if (record.deviceIndex != -1 && positionOf(record.deviceIndex) >= 0)
        return record.deviceIndex;
    const MacroList before = snapshotOf(m_settings.deviceMacros);
    const DLLFunctionManager& manager = m_settings.manager();
    DeviceMacro macro = deviceMacroOf(record);
    macro.deviceIndex = -1;
    // Appended on the device; the index it gets is learned only from the reindex below.
    if (!manager.writeMacro(m_settings.family(), -1, macro))
        return std::nullopt;
    MacroList& list = m_settings.deviceMacros;
    list.push_back(std::make_unique<MacroRecord>(record));
    list.back()->deviceIndex = -1;
    reindex();
    const int deviceIndex = list.back()->deviceIndex;
    if (deviceIndex == -1) {
        list.pop_back();  // the device took it but does not say where: treat as refused
        return std::nullopt;
    }
    record.deviceIndex = deviceIndex;
    // Buttons are re-pointed by name against the list that now holds the new macro.
    RepointMacroAssignments(before, list);
    return deviceIndex;
}

MacroRoom MacroDeviceSync::roomFor(const MacroRecord& record) {
    const Family family = m_settings.family();
    MacroRoom room = measureMacro(record, DLLFunctionManager::macroDataLimit(family),
                                  DLLFunctionManager::macroNameUnits(family));
    for (const auto& entry : m_settings.deviceMacros) {
        // The record's own entry is skipped, so an edited macro does not count its old bytes
        // against itself.
        if (record.deviceIndex != -1 && entry->deviceIndex == record.deviceIndex)
            continue;
        room.memoryUsed += entry->bytes.size();
        ++room.storedMacros;
    }
    // Only the macro's own size is known to be needed; the free memory of the table is not
    // reported.
    room.memoryNeeded = room.bytes;
    return room;
}

void MacroDeviceSync::ReleaseButtonMacroOnDevice(int list, uint32_t position) {
    // A list outside the family's key profiles has no button to release.
    if (list < 0 || list >= m_settings.keyProfileCount())
        return;
    const KeyAssignment* button = nullptr;
    for (const KeyAssignment& a : m_settings.keyMaps[static_cast<size_t>(list)])
        if (a.position == position)
            button = &a;
    if (!button || button->kind != kMacroKind)
        return;
    const int deviceIndex = macroIndexOf(*button);
    // Every list counts: a third profile's button may play it too.
    int players = 0;
    for (int l = 0; l < m_settings.keyProfileCount(); ++l)
        for (const KeyAssignment& a : m_settings.keyMaps[static_cast<size_t>(l)])
            players += a.kind == kMacroKind && macroIndexOf(a) == deviceIndex;
    // The count includes this button, so any value above 1 means another button still plays the
    // macro and it stays on the device.
    if (players != 1)
        return;
    // A button whose index is not in the device list has no macro to delete.
    const int position0 = positionOf(deviceIndex);
    if (position0 < 0)
        return;
    // Snapshot before the delete, so the other buttons can be re-pointed by name afterwards.
    const MacroList before = snapshotOf(m_settings.deviceMacros);
    if (!m_settings.manager().deleteMacro(m_settings.family(), position0))
        return;
    MacroList& macros = m_settings.deviceMacros;
    macros.erase(macros.begin() + position0);
    reindex();
    // The released button plays nothing until it gets its new value: should the new macro
    // find no room, its old index would otherwise play whichever macro moved there.
    for (int l = 0; l < m_settings.keyProfileCount(); ++l) {
        for (KeyAssignment& a : m_settings.keyMaps[static_cast<size_t>(l)]) {
            if (a.kind != kMacroKind)
                continue;
            if (l == list && a.position == position)
                resetToListDefault(a, l);
            else
                repoint(a, l, before, macros);
        }
    }
}

void MacroDeviceSync::RepointMacroAssignments(const MacroList& before, const MacroList& after) {
    for (int list = 0; list < m_settings.keyProfileCount(); ++list)
        for (KeyAssignment& a : m_settings.keyMaps[static_cast<size_t>(list)])
            if (a.kind == kMacroKind)
                repoint(a, list, before, after);
}

void MacroDeviceSync::ResetDeletedMacroAssignments(int deletedIndex, const MacroList& before) {
    for (int list = 0; list < m_settings.keyProfileCount(); ++list) {
        for (KeyAssignment& a : m_settings.keyMaps[static_cast<size_t>(list)]) {
            if (a.kind != kMacroKind)
                continue;
            // Buttons of surviving macros follow their names to the indices they have after the
            // delete.
            if (macroIndexOf(a) != deletedIndex) {
                repoint(a, list, before, m_settings.deviceMacros);
                continue;
            }
            resetToListDefault(a, list);
        }
    }
}

void MacroDeviceSync::resetToListDefault(KeyAssignment& a, int list) {
    // Profile 1's default is "nothing"; the other profiles default to a left click.
    const uint8_t p = list == 0 ? 0 : 1;
    // Kind 0 with p1 = p2 = 0 for profile 1 and 1 for the others; the record is written to the
    // device at once.
    a.kind = 0;
    a.p1 = p;
    a.p2 = p;
    a.p3 = 0;
    writeButton(list, a);
}

void MacroDeviceSync::repoint(KeyAssignment& a, int list, const MacroList& before, const MacroList& after) {
    const MacroRecord* old = findByIndex(before, macroIndexOf(a));
    // Only macros present in the snapshot can be traced by name.
    if (!old)
        return;  // a macro we do not know keeps its bytes
    const std::string name = old->name;
    for (const auto& entry : after) {
        if (!sameName(entry->name, name))
            continue;
        // Every match writes; with two macros of one name the last one wins.
        a.p1 = static_cast<uint8_t>(entry->deviceIndex >> 8);
        a.p2 = static_cast<uint8_t>(entry->deviceIndex & 0xFF);
        a.p3 = 0;
        writeButton(list, a);
    }
}

void MacroDeviceSync::reindex() {
    const DLLFunctionManager& manager = m_settings.manager();
    const bool m72 = m_settings.family() == Family::M72;
    // Scratch buffers sized for the family; only the index the device reports is kept.
    std::vector<uint8_t> name(m72 ? contract::kMacroNameSize : contract::kM41M43MacroNameReadSize);
    std::vector<uint8_t> data(m72 ? contract::kM72MacroDataSize : contract::kM41M43MacroDataSize);
    MacroList& list = m_settings.deviceMacros;
    for (size_t i = 0; i < list.size(); ++i) {
        int deviceIndex = -1, length = 0;
        // On a failed read the entry keeps its previous index, which for a just-appended copy is
        // -1, the case the callers test.
        if (manager.mouse<MouseExport::Device_Get_Macro_Data>(m_settings.family(), static_cast<int>(i),
                                                              name.data(), data.data(), &deviceIndex,
                                                              &length) == 0)
            list[i]->deviceIndex = deviceIndex;
    }
}

// First position holding the index, or -1 when the device list lacks it.
int MacroDeviceSync::positionOf(int deviceIndex) const {
    const MacroList& list = m_settings.deviceMacros;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->deviceIndex == deviceIndex)
            return static_cast<int>(i);
    return -1;
}

// Writes the four record bytes to the button's position in the given profile list.
void MacroDeviceSync::writeButton(int list, const KeyAssignment& a) {
    const KeyBytes bytes{a.kind, a.p1, a.p2, a.p3};
    m_settings.manager().writeKeyAssignment(m_settings.family(), list, static_cast<int>(a.position), &bytes);
}
