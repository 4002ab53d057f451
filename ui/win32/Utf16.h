#pragma once
#include <string>
#include <string_view>

namespace ui::win32 {

// UTF-8 inside the toolkit, UTF-16 at the Win32 boundary. Invalid input is replaced, never
// trusted: the system's converters drop or substitute bad sequences.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace ui::win32
