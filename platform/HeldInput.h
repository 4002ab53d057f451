#pragma once
// Which virtual-key codes stand for a key or mouse button a person can hold down.
//
// The system's key state also carries codes no key sends: VK_NONAME (0xFC), which Wine
// leaves "down" for good after input typed through a remapped key code, VK_PACKET (0xE7)
// for injected characters, VK_PROCESSKEY (0xE5) from an input method, and the reserved and
// unassigned codes. Counting those as held would stop automatic profile switching forever.

namespace platform {

bool namesHeldInput(int virtualKey);

}  // namespace platform
