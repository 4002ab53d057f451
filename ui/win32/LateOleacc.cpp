#include "ui/win32/LateOleacc.h"

namespace ui::win32 {
namespace {

// Loaded once, on the window thread that answers the first request, and kept.
HMODULE oleacc() {
    static HMODULE module = LoadLibraryW(L"oleacc.dll");
    return module;
}

template <typename Function>
Function entry(const char* name) {
    HMODULE module = oleacc();
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

}  // namespace

LRESULT lresultFromObject(REFIID riid, WPARAM wParam, IUnknown* object) {
    using Function = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    static const Function function = entry<Function>("LresultFromObject");
    return function ? function(riid, wParam, object) : 0;
}

HRESULT accessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID riid, void** object) {
    using Function = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static const Function function = entry<Function>("AccessibleObjectFromWindow");
    if (!function) {
        if (object)
            *object = nullptr;
        return E_FAIL;
    }
    return function(hwnd, objectId, riid, object);
}

}  // namespace ui::win32
