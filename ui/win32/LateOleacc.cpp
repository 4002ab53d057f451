/*
 * Three forwarders to system functions that are looked up by name on first use instead of being
 * linked; when a lookup yields nothing, each returns a fixed failure value rather than calling.
 */
#include "ui/win32/LateOleacc.h"

#include "platform/win32/LateLibrary.h"

namespace ui::win32 {

using platform::win32::lateEntry;

LRESULT lresultFromObject(REFIID riid, WPARAM wParam, IUnknown* object) {
    using Function = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    // A function-local static, so the lookup runs once per process; a null result is kept, and
    // every later call takes the fallback.
    static const Function function = lateEntry<Function>(L"oleacc.dll", "LresultFromObject");
    return function ? function(riid, wParam, object) : 0;
}

HRESULT accessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID riid, void** object) {
    using Function = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    static const Function function = lateEntry<Function>(L"oleacc.dll", "AccessibleObjectFromWindow");
    if (!function) {
        if (object)
            *object = nullptr;
        return E_FAIL;
    }
    return function(hwnd, objectId, riid, object);
}

BSTR allocString(const wchar_t* text) {
    using Function = BSTR(WINAPI*)(const OLECHAR*);
    static const Function function = lateEntry<Function>(L"oleaut32.dll", "SysAllocString");
    return function ? function(text) : nullptr;
}

}  // namespace ui::win32
