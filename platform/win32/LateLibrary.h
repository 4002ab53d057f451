#pragma once
// System libraries the program needs only now and then (the shell, COM and OLE, the crash-dump
// library, accessibility) are not imports of the exe: each function is looked up at its first
// call and the library stays loaded from then on, so a start that never needs one never maps
// it. Without the library (or the function) the lookup gives nullptr and the caller fails
// cleanly, as it would if the call itself had failed.
//
//     using Fn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
//     static const Fn fn = platform::win32::lateEntry<Fn>(L"oleacc.dll", "AccessibleObjectFromWindow");

#include <windows.h>

namespace platform::win32 {

// The system library of that name, loaded from the system folder only; nullptr without it.
// Each call takes a reference the process keeps: call it once per function (see lateEntry).
inline HMODULE lateLibrary(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename Function>
Function lateEntry(const wchar_t* library, const char* name) {
    HMODULE module = lateLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

}  // namespace platform::win32
