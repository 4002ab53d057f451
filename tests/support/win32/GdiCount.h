#pragma once
#include "ui/win32/WinApi.h"

namespace testing_support {

// Live GDI objects of this process. Windows counts them for us; Wine answers 0 there, but
// accepts a bare table index as a handle, so under Wine the table is walked instead.
inline DWORD CountGdiObjects() {
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return n;
    DWORD n = 0;
    for (uintptr_t index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++n;
    return n;
}

}  // namespace testing_support
