#pragma once
// The macro table of the M41, M43 and M72 images (layout in sim/README.md), used by
// MouseExports.cpp: packed entries of 16 name bytes, a u16 length and the data.

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/LibraryContract.h"
#include "sim/ImageBytes.h"
#include "sim/Layouts.h"

namespace sim::mouse {

namespace TL = sim::layout::mouse;

// The packed macro table: entries of 16 name bytes, a u16 length and the data. A macro's
// device index is where its entry starts in the table, so deleting an earlier macro moves
// the index of every later one.
struct MacroEntry {
    int offset;  // image offset of the entry
    int length;  // data bytes
};

inline std::vector<MacroEntry> macroEntries(const Bytes& image) {
    std::vector<MacroEntry> entries;
    int offset = TL::kMacroTable;
    const int count = getU8(image, TL::kMacroCount);
    for (int i = 0; i < count; ++i) {
        const int length = getU16(image, offset + contract::kMacroNameSize);
        if (offset + TL::kMacroEntryHead + length > TL::kMacroTableEnd)
            break;  // a damaged table ends here
        entries.push_back({offset, length});
        offset += TL::kMacroEntryHead + length;
    }
    return entries;
}

inline int macroTableEnd(const std::vector<MacroEntry>& entries) {
    return entries.empty() ? TL::kMacroTable
                           : entries.back().offset + TL::kMacroEntryHead + entries.back().length;
}

inline void removeMacro(Bytes& image, const std::vector<MacroEntry>& entries, size_t position) {
    const MacroEntry& entry = entries[position];
    const int size = TL::kMacroEntryHead + entry.length;
    const int end = macroTableEnd(entries);
    std::memmove(image.data() + entry.offset, image.data() + entry.offset + size,
                 static_cast<size_t>(end - entry.offset - size));
    std::fill(image.begin() + (end - size), image.begin() + end, 0);
    setU8(image, TL::kMacroCount, static_cast<int>(entries.size()) - 1);
}

inline bool appendMacro(Bytes& image, const uint8_t* name, const uint8_t* data, int length) {
    const std::vector<MacroEntry> entries = macroEntries(image);
    const int end = macroTableEnd(entries);
    if (entries.size() >= 255 || end + TL::kMacroEntryHead + length > TL::kMacroTableEnd)
        return false;
    copyIn(image, end, name, contract::kMacroNameSize);
    setU16(image, end + contract::kMacroNameSize, length);
    copyIn(image, end + TL::kMacroEntryHead, data, length);
    setU8(image, TL::kMacroCount, static_cast<int>(entries.size()) + 1);
    return true;
}

}  // namespace sim::mouse
