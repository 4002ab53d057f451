/*
 * Bridges the page's macro records and the packed memory of one M20-series mouse. The map m_map,
 * built with this object as its reader, holds the macros at their addresses, and the key lists
 * hold the buttons that play them by address. A change that moves memory first completes the map
 * from the buttons and erases the old entry. Then relayout asks PackMacroMemory for new addresses,
 * moves the map entries, rewrites the buttons' p1:p2 and queues writes of all buttons and all
 * macros through submit. Renames and releases write macros without a new layout.
 */
#include "macros/PackedMacroDeviceSync.h"

#include <map>
#include <stdexcept>

#include "device/NameBuffer.h"
#include "macros/NameField.h"
#include "macros/PackMacroMemory.h"

using contract::M20Export;

namespace {

constexpr uint8_t kMacroKind = 6;
constexpr uint8_t kMacroUntilStopKind = 14;

}  // namespace

bool playsPackedMacro(const KeyAssignment& a) {
    return a.kind == kMacroKind || a.kind == kMacroUntilStopKind;
}

uint16_t packedMacroAddress(const KeyAssignment& a) {
    // p1 is the high byte and p2 the low one: p1 = 0x01 and p2 = 0x21 give 0x0121 = 289, the first
    // block (256 + 33) on an M20.
    return static_cast<uint16_t>(a.p1 << 8 | a.p2);
}

uint8_t PackedMacroDeviceSync::buttonKindFor(const MacroRecord& record) {
    return !record.bytes.empty() && record.bytes[0] == 1 ? kMacroUntilStopKind : kMacroKind;
}

PackedMacroDeviceSync::PackedMacroDeviceSync(Family family, const DLLFunctionManager& manager,
                                             KeyLists& keyLists, DeviceWriter* writer)
    : m_family(family), m_manager(manager), m_keyLists(keyLists), m_writer(writer), m_map(family, *this) {}

std::optional<DeviceMacroReader::Buffer> PackedMacroDeviceSync::readMacroBuffer(uint16_t address) {
    // Only the family's device thread reads the device (the read-all fills the map there);
    // elsewhere (the names a page paints, the macro screens) the map read last is all there is.
    if (m_writer && !m_writer->session().onDeviceThread())
        return std::nullopt;
    DeviceMacro macro;
    if (!m_manager.readM20Macro(m_family, address, macro))
        return std::nullopt;
    Buffer buffer;
    // Zero-filled first, so a name shorter than the field ends in zero units, where
    // decodeNameField stops.
    buffer.nameField.assign(contract::kM20MacroNameSize, 0);
    writeBigEndianName(macro.name, buffer.nameField.data(), buffer.nameField.size());
    buffer.data = std::move(macro.data);
    return buffer;
}

void PackedMacroDeviceSync::ReadDeviceMacros() {
    // The map is emptied first, so it holds only what the device returns now for the addresses the
    // buttons play.
    m_map.clear();
    loadPlayedMacros();
}

void PackedMacroDeviceSync::loadPlayedMacros() {
    for (const auto& list : m_keyLists)
        for (const KeyAssignment& a : list)
            if (playsPackedMacro(a))
                m_map.macroAt(packedMacroAddress(a));
}

bool PackedMacroDeviceSync::UploadMacro(MacroRecord& record) {
    // An index outside 0..0xFFFF is no packed address, so there is nothing on the device to
    // replace and the call reports success.
    if (record.deviceIndex < 0 || record.deviceIndex > 0xFFFF)
        return true;
    const auto address = static_cast<uint16_t>(record.deviceIndex);
    // Runs before the erase so every macro a button plays has a map entry, and with it a place in
    // the new layout.
    loadPlayedMacros();
    if (!m_map.macroAt(address))
        return true;  // not on the device after all
    // The old entry leaves the map, so the record is laid out last as the added macro, not at its
    // old place.
    m_map.entries().erase(address);
    writeMacros();
    // With addedReplacesRemoved the buttons of the old address follow the record; when it no
    // longer fits, addedAddress is empty and those buttons become kind 0.
    const std::optional<uint16_t> placed = relayout(address, &record, true, false);
    record.deviceIndex = placed ? *placed : -1;
    return placed.has_value();
}

void PackedMacroDeviceSync::SetDeviceMacroName(const MacroRecord& record) {
    if (record.deviceIndex < 0 || record.deviceIndex > 0xFFFF)
        return;
    MacroRecord* entry = m_map.macroAt(static_cast<uint16_t>(record.deviceIndex));
    if (!entry)
        return;
    entry->name = record.name;
    // The lambda holds a copy, so the queued write uses the name at this call even if the map
    // changes before it runs.
    DeviceMacro macro{utf8ToUtf16(entry->name), entry->bytes, record.deviceIndex};
    // A name lives in the fixed 32-byte head, so a rename changes no sizes and needs no new
    // layout.
    submit([this, macro] { m_manager.writeM20Macro(m_family, macro.deviceIndex, macro); });
}

void PackedMacroDeviceSync::DeleteDeviceMacro(MacroRecord& record) {
    if (record.deviceIndex < 0 || record.deviceIndex > 0xFFFF)
        return;
    const auto address = static_cast<uint16_t>(record.deviceIndex);
    loadPlayedMacros();
    if (!m_map.macroAt(address))
        return;
    m_map.entries().erase(address);
    // With no added record, moved gives the removed address no target, so its buttons are reset
    // while the others close up.
    relayout(address, nullptr, false, false);
    record.deviceIndex = -1;
}

std::optional<int> PackedMacroDeviceSync::PlaceMacro(MacroRecord& record) {
    // A record already in the map is returned as it stands; this check uses the map alone, before
    // loadPlayedMacros completes it.
    if (record.deviceIndex >= 0 && record.deviceIndex <= 0xFFFF &&
        m_map.macroAt(static_cast<uint16_t>(record.deviceIndex)))
        return record.deviceIndex;  // already on the device
    loadPlayedMacros();
    // mustFit leaves the map, the buttons and the device untouched when the record finds no room.
    const std::optional<uint16_t> placed = relayout(std::nullopt, &record, false, true);
    if (!placed)
        return std::nullopt;
    record.deviceIndex = *placed;
    return record.deviceIndex;
}

MacroRoom PackedMacroDeviceSync::roomFor(const MacroRecord& record) {
    MacroRoom room = measureMacro(record, DLLFunctionManager::macroDataLimit(m_family),
                                  DLLFunctionManager::macroNameUnits(m_family));
    std::vector<size_t> byteCounts;
    // The record's own address is skipped, so an edited macro is measured as if moved behind all
    // others, as UploadMacro lays it out.
    for (const auto& [address, macro] : m_map.entries()) {  // ascending addresses
        if (record.deviceIndex == address)
            continue;
        byteCounts.push_back(macro->bytes.size());
    }
    const PackedMacros packed = PackMacroMemory(m_family, byteCounts, record.bytes.size());
    // Only blocks that got an address count, each with its 32-byte head plus its bytes: blocks of
    // 100 and 200 bytes use 132 + 232 = 364.
    for (size_t i = 0; i < byteCounts.size(); ++i)
        if (packed.addresses[i])
            room.memoryUsed += kMacroBlockHead + byteCounts[i];
    room.storedMacros = static_cast<int>(byteCounts.size());
    // The layout lets the last block's stream reach the end of the memory; its name counts
    // once another block follows it.
    room.memoryNeeded = record.bytes.size();
    room.memoryCapacity = macroMemoryCapacity(m_family);
    // MemoryFull is set only when measureMacro's checks pass but the layout gives the record no
    // address.
    if (room.fits() && !packed.addedAddress)
        room.breaks = MacroRoomLimit::MemoryFull;
    return room;
}

void PackedMacroDeviceSync::ReleaseButtonMacro(int list, uint32_t position) {
    if (list < 0 || list > 1)
        return;
    const KeyAssignment* button = nullptr;
    // When several buttons share this position in the list, the last one wins.
    for (const KeyAssignment& a : m_keyLists[static_cast<size_t>(list)])
        if (a.position == position)
            button = &a;
    if (!button || !playsPackedMacro(*button))
        return;
    const uint16_t address = packedMacroAddress(*button);
    // Counts the buttons in both lists that play this address; the macro is dropped only when this
    // button is its sole player.
    int players = 0;
    for (const auto& keys : m_keyLists)
        for (const KeyAssignment& a : keys)
            players += playsPackedMacro(a) && packedMacroAddress(a) == address;
    // erase returns 0 when the map never held the address, and then nothing is written.
    if (players != 1 || m_map.entries().erase(address) == 0)
        return;
    // No new layout here: the other macros keep their addresses and are written again as they are.
    writeMacros();
}

std::optional<uint16_t> PackedMacroDeviceSync::relayout(std::optional<uint16_t> removed,
                                                        const MacroRecord* added, bool addedReplacesRemoved,
                                                        bool mustFit) {
    auto& entries = m_map.entries();
    std::vector<size_t> byteCounts;
    // Map order is ascending address, so packed.addresses[i] below belongs to the i-th entry in
    // this same order.
    for (const auto& [address, macro] : entries)  // ascending addresses
        byteCounts.push_back(macro->bytes.size());
    std::optional<size_t> addedBytes;
    if (added)
        addedBytes = added->bytes.size();
    const PackedMacros packed = PackMacroMemory(m_family, byteCounts, addedBytes);
    if (added && mustFit && !packed.addedAddress)
        return std::nullopt;

    // Where every macro a button may play goes; no value: it left the device.
    std::map<uint16_t, std::optional<uint16_t>> moved;
    std::map<uint16_t, std::unique_ptr<MacroRecord>> relaid;
    size_t i = 0;
    for (auto& [address, macro] : entries) {
        const std::optional<uint16_t> to = packed.addresses[i++];
        moved[address] = to;
        if (to) {
            macro->deviceIndex = *to;
            // A macro that no longer fits is not moved into relaid, so it leaves the map when
            // entries is replaced.
            relaid[*to] = std::move(macro);
        }
    }
    // The caller has already erased the removed macro from the map, so its target is set here
    // rather than in the loop above.
    if (removed)
        moved[*removed] = addedReplacesRemoved ? packed.addedAddress : std::nullopt;
    if (added && packed.addedAddress) {
        // The map owns a copy; the caller's record receives the address through the return value.
        auto copy = std::make_unique<MacroRecord>(*added);
        copy->deviceIndex = *packed.addedAddress;
        relaid[*packed.addedAddress] = std::move(copy);
    }
    entries = std::move(relaid);

    for (auto& keys : m_keyLists) {
        for (KeyAssignment& a : keys) {
            if (!playsPackedMacro(a))
                continue;
            auto to = moved.find(packedMacroAddress(a));
            if (to == moved.end())
                continue;  // a macro the device could not deliver keeps its bytes
            if (to->second) {
                // Inverse of packedMacroAddress: address 289 gives p1 = 1 and p2 = 0x21.
                a.p1 = static_cast<uint8_t>(*to->second >> 8);
                a.p2 = static_cast<uint8_t>(*to->second & 0xFF);
            } else {
                a.kind = 0;
                a.p1 = 0;
                a.p2 = 0;
            }
            // p3 is cleared on every rewritten button, whether it moved or was reset.
            a.p3 = 0;
        }
    }
    // Buttons are queued before macros, and both writes cover everything, not only what moved.
    writeButtons();
    writeMacros();
    return packed.addedAddress;
}

void PackedMacroDeviceSync::writeButtons() {
    // The lists are copied, so the queued write sends their state at this call even if the page
    // edits them before it runs.
    const KeyLists keys = m_keyLists;
    submit([this, keys] {
        for (int list = 0; list < 2; ++list)
            for (const KeyAssignment& a : keys[static_cast<size_t>(list)])
                m_manager.m20<M20Export::Device_Set_Pro_File_Data>(
                    m_family, list, static_cast<int>(a.position), a.kind, a.p1, a.p2);
    });
}

void PackedMacroDeviceSync::writeMacros() {
    std::vector<DeviceMacro> macros;
    for (const auto& [address, macro] : m_map.entries())
        macros.push_back({utf8ToUtf16(macro->name), macro->bytes, address});
    submit([this, macros] {
        for (const DeviceMacro& macro : macros)
            m_manager.writeM20Macro(m_family, macro.deviceIndex, macro);
    });
}

void PackedMacroDeviceSync::submit(std::function<void()> write) {
    if (m_writer)
        m_writer->post(std::move(write));
    else
        write();
}
