#pragma once
// COM (and OLE) for the calling thread, set up at the first need instead of at start: the
// accessibility server, the file dialogs and opening an address in the shell ask for it
// before their first call. The apartment lasts as long as the thread.
#include <windows.h>

namespace platform::win32 {

// A single-threaded COM apartment on this thread, and OLE on it when `ole` is set; false when
// COM cannot be used here (the call that needs it should then fail cleanly). A thread already
// in another apartment counts as ready.
bool ensureComApartment(bool ole);

// Frees memory COM handed out (CoTaskMemFree); nullptr is fine.
void comFree(void* memory);

}  // namespace platform::win32
