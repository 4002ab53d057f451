#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "keys/MacroNameLookup.h"
#include "macros/MacroFamily.h"
#include "macros/MacroRecord.h"

// Names for the macro assignments of the four-byte families: the first record of the
// family's device macro list whose device index matches.
class DeviceMacroListNames final : public MacroNameLookup {
public:
    explicit DeviceMacroListNames(const MacroList& deviceMacros) : m_list(deviceMacros) {}
    std::optional<std::string> macroName(uint16_t deviceIndex) override;

private:
    const MacroList& m_list;
};

// What the M20 series' device offers for reading one stored macro.
class DeviceMacroReader {
public:
    struct Buffer {
        std::vector<uint8_t> nameField;  // UTF-16BE, zero padded (32 bytes)
        std::vector<uint8_t> data;       // the stored stream, zero padded
    };
    virtual ~DeviceMacroReader() = default;
    // The macro at a byte address, or nothing when the device cannot deliver it.
    virtual std::optional<Buffer> readMacroBuffer(uint16_t address) = 0;
};

// The M20 series' device macro map: byte address -> macro, filled from the device the first
// time an assignment that points at an address is shown. Addresses the device cannot deliver
// are asked again next time.
class DeviceMacroMap final : public MacroNameLookup {
public:
    DeviceMacroMap(Family family, DeviceMacroReader& reader) : m_family(family), m_reader(reader) {}

    std::optional<std::string> macroName(uint16_t address) override;
    // The macro at `address`, read from the device when it is not in the map yet.
    MacroRecord* macroAt(uint16_t address);

    std::map<uint16_t, std::unique_ptr<MacroRecord>>& entries() { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    Family m_family;
    DeviceMacroReader& m_reader;
    std::map<uint16_t, std::unique_ptr<MacroRecord>> m_entries;
};
