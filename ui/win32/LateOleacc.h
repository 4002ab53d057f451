#pragma once
// The accessibility library's two entry points the toolkit uses, and the one string call of
// the OLE automation library its answers need, loaded at the first accessibility request
// instead of as imports: a start with no assistive technology asking never maps either
// library. Without them they fail cleanly (0, E_FAIL, nullptr).
#include "ui/win32/WinApi.h"

#include <oleacc.h>

namespace ui::win32 {

LRESULT lresultFromObject(REFIID riid, WPARAM wParam, IUnknown* object);
HRESULT accessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID riid, void** object);
// SysAllocString: a string the client frees with SysFreeString.
BSTR allocString(const wchar_t* text);

}  // namespace ui::win32
