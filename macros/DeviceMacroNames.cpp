/*
 * Resolves macro names for key assignments. The list form scans the device macro list for a
 * matching device index. The map form caches M20 macros read from the device, decoding each one's
 * name field and trimming its bytes the first time it is used.
 */
#include "macros/DeviceMacroNames.h"

#include "macros/MacroCodec.h"
#include "macros/NameField.h"

std::optional<std::string> DeviceMacroListNames::macroName(uint16_t deviceIndex) {
    for (const auto& macro : m_list)
        if (macro->deviceIndex == deviceIndex)
            return macro->name;
    return std::nullopt;
}

MacroRecord* DeviceMacroMap::macroAt(uint16_t address) {
    if (auto it = m_entries.find(address); it != m_entries.end())
        return it->second.get();
    std::optional<DeviceMacroReader::Buffer> buffer = m_reader.readMacroBuffer(address);
    // A failed read stores nothing, so the same address is read from the device again on the next
    // call.
    if (!buffer)
        return nullptr;
    auto macro = std::make_unique<MacroRecord>();
    macro->name = decodeNameField(buffer->nameField);
    macro->bytes = std::move(buffer->data);
    TrimMacroBytes(m_family, macro->bytes);  // M20: the header's length + 2 bytes
    macro->deviceIndex = address;
    MacroRecord* raw = macro.get();
    m_entries[address] = std::move(macro);
    return raw;
}

std::optional<std::string> DeviceMacroMap::macroName(uint16_t address) {
    MacroRecord* macro = macroAt(address);
    if (!macro)
        return std::nullopt;
    return macro->name;
}
