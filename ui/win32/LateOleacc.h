#pragma once
// The accessibility library's two entry points the toolkit uses, loaded at the first
// accessibility request instead of as an import: a start with no assistive technology
// asking never maps the library. Without it they fail cleanly (0, E_FAIL).
#include "ui/win32/WinApi.h"

#include <oleacc.h>

namespace ui::win32 {

LRESULT lresultFromObject(REFIID riid, WPARAM wParam, IUnknown* object);
HRESULT accessibleObjectFromWindow(HWND hwnd, DWORD objectId, REFIID riid, void** object);

}  // namespace ui::win32
