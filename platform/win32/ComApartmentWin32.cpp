/*
 * Sets up COM, and OLE when asked, once per thread. The ole32 entry points are looked up once per
 * process. thread_local results remember each thread's outcome, so later calls return at once.
 */
#include "platform/win32/ComApartment.h"

// COM's apartment kinds after the Windows headers.
#include <objbase.h>

#include "platform/win32/LateLibrary.h"

namespace platform::win32 {

bool ensureComApartment(bool ole) {
    using Initialize = HRESULT(WINAPI*)(void*, DWORD);
    using OleInitialize = HRESULT(WINAPI*)(void*);
    static const Initialize initialize = lateEntry<Initialize>(L"ole32.dll", "CoInitializeEx");
    static const OleInitialize oleInitialize = lateEntry<OleInitialize>(L"ole32.dll", "OleInitialize");
    thread_local const bool com = [] {
        if (!initialize)
            return false;
        const HRESULT hr = initialize(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE means the thread is already in another apartment. COM still works
        // there, so the thread counts as ready.
        return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }();
    if (!com || !ole)
        return com;
    // OLE is tried on the first call from this thread that asks for it, and only after COM
    // succeeded. A failure is remembered as well.
    thread_local const bool oleReady = oleInitialize && SUCCEEDED(oleInitialize(nullptr));
    return oleReady;
}

void comFree(void* memory) {
    if (!memory)
        return;
    using Free = void(WINAPI*)(void*);
    static const Free free = lateEntry<Free>(L"ole32.dll", "CoTaskMemFree");
    // Without ole32's free function the memory is left alone.
    if (free)
        free(memory);
}

}  // namespace platform::win32
