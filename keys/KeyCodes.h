#pragma once
#include <cstdint>
#include <string>

// The key codes the devices use: USB HID keyboard usage ids, plus our own codes for the Fn
// and LED keys (0x7E, 0x7F), modifier keys as keys (0x80 + bit left, 0x90 + bit right),
// Clear (0x9C) and the keyboard's browser and media keys (0xC0 .. 0xD1).

// Modifier bits of a keyboard assignment.
inline constexpr uint8_t kModCtrl = 0x01;
inline constexpr uint8_t kModShift = 0x02;
inline constexpr uint8_t kModAlt = 0x04;
inline constexpr uint8_t kModWin = 0x08;

// Key code of a Windows virtual-key code, 0 when the key has none. Under the French layout
// (see CurrentLanguage.h) a few keys move; the layout is decided anew at every call.
uint8_t VirtualKeyToKeyCode(uint32_t vk);

// English name of a key code, empty when the code has none. Follows the French layout too.
std::string KeyCodeName(uint8_t code);

// The same two tables with the layout given instead of taken from the current language.
uint8_t virtualKeyToKeyCodeFor(uint32_t vk, bool frenchLayout);
std::string keyCodeNameFor(uint8_t code, bool frenchLayout);
