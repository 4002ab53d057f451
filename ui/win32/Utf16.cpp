#include "ui/win32/Utf16.h"

#include "ui/win32/WinApi.h"
// The one converter of the program, after the toolkit's own Windows header settings.
#include "platform/win32/WideText.h"

namespace ui::win32 {

std::wstring Widen(std::string_view utf8) {
    return platform::win32::widen(utf8);
}

std::string Narrow(std::wstring_view utf16) {
    return platform::win32::narrow(utf16);
}

}  // namespace ui::win32
