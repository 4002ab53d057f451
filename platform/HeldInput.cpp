#include "platform/HeldInput.h"

namespace platform {

namespace {

struct CodeRange {
    int first;
    int last;
};

// Codes that no key or button sends: reserved, unassigned, or pseudo keys.
constexpr CodeRange kNotHeldInput[] = {
    {0x07, 0x07},  // reserved
    {0x0A, 0x0B},  // reserved
    {0x0E, 0x0F},  // unassigned
    {0x3A, 0x40},  // unassigned
    {0x5E, 0x5E},  // reserved
    {0x88, 0x8F},  // reserved (UI navigation)
    {0x97, 0x9F},  // unassigned
    {0xB8, 0xB9},  // reserved
    {0xC1, 0xDA},  // reserved, gamepad, unassigned
    {0xE0, 0xE0},  // reserved
    {0xE5, 0xE5},  // VK_PROCESSKEY: an input method's stand-in
    {0xE7, 0xE8},  // VK_PACKET (injected characters), unassigned
    {0xFC, 0xFC},  // VK_NONAME
    {0xFF, 0xFF},  // reserved
};

}  // namespace

bool namesHeldInput(int virtualKey) {
    if (virtualKey < 0x01 || virtualKey > 0xFE)
        return false;
    for (const CodeRange& range : kNotHeldInput)
        if (virtualKey >= range.first && virtualKey <= range.last)
            return false;
    return true;
}

}  // namespace platform
