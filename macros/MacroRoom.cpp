/*
 * Measures one macro against the per-macro limits. It also renders a room as the texts and bar of
 * the macro screens, filling numbers into entries of the global text table.
 */
#include "macros/MacroRoom.h"

#include <algorithm>

#include "macros/NameField.h"
#include "ui/TextTable.h"

namespace {

// Fills the first "%d" of `text` with each value in turn.
std::string fill(std::string text, std::initializer_list<size_t> values) {
    // Each value takes the first "%d" still left, so values fill the placeholders from left to
    // right; values left over once none remain are dropped.
    for (size_t value : values) {
        const size_t at = text.find("%d");
        if (at == std::string::npos)
            break;
        text.replace(at, 2, std::to_string(value));
    }
    return text;
}

std::string text(std::string_view id) {
    return ui::TextTable::Global().Text(id);
}

}  // namespace

MacroRoom measureMacro(const MacroRecord& macro, size_t byteLimit, size_t nameLimit) {
    MacroRoom room;
    room.bytes = macro.bytes.size();
    room.byteLimit = byteLimit;
    // Counts UTF-16 units, so a character outside the Basic Multilingual Plane takes two.
    room.nameUnits = utf8ToUtf16(macro.name).size();
    room.nameLimit = nameLimit;
    if (room.bytes > byteLimit)
        room.breaks = MacroRoomLimit::Size;
    else if (room.nameUnits > nameLimit)
        room.breaks = MacroRoomLimit::NameLength;
    return room;
}

// A device's macro count takes precedence over its byte capacity. When neither is known, the
// stored count and the bytes used are shown without a total.
std::string macroRoomMemoryText(const MacroRoom& room) {
    // With this macro among them.
    if (room.macroLimit > 0)
        return fill(text("*433"),
                    {static_cast<size_t>(room.storedMacros) + 1, static_cast<size_t>(room.macroLimit)});
    if (room.memoryCapacity > 0)
        return fill(text("*432"), {room.memoryUsed + room.memoryNeeded, room.memoryCapacity});
    return fill(text("*434"), {static_cast<size_t>(room.storedMacros), room.memoryUsed});
}

std::string macroRoomMacroText(const MacroRoom& room) {
    return fill(text("*435"), {room.bytes, room.byteLimit});
}

std::string macroRoomVerdictText(const MacroRoom& room) {
    switch (room.breaks) {
        case MacroRoomLimit::None:
            return text("*436");
        case MacroRoomLimit::Size:
            return fill(text("*437"), {room.byteLimit});
        case MacroRoomLimit::NameLength:
            return fill(text("*438"), {room.nameLimit});
        case MacroRoomLimit::MemoryFull:
            return fill(text("*439"), {room.memoryCapacity});
        case MacroRoomLimit::TableFull:
            return fill(text("*440"), {static_cast<size_t>(room.macroLimit)});
    }
    return {};
}

int macroRoomBarPerMille(const MacroRoom& room) {
    // With 3 other macros and a limit of 6, the bar is (3 + 1) * 1000 / 6 = 666.
    if (room.macroLimit > 0)
        return std::min(1000, (room.storedMacros + 1) * 1000 / room.macroLimit);
    const size_t used = room.memoryCapacity > 0 ? room.memoryUsed + room.memoryNeeded : room.bytes;
    const size_t whole = room.memoryCapacity > 0 ? room.memoryCapacity : room.byteLimit;
    // With the capacity unknown, a zero byte limit gives an empty bar instead of a division by
    // zero.
    if (whole == 0)
        return 0;
    // Example: 300 bytes used plus 112 needed, out of 992, gives 412000 / 992 = 415.
    return static_cast<int>(std::min<size_t>(1000, used * 1000 / whole));
}
