#pragma once
// Paths from the program's UTF-8 text and back. A path made from a narrow std::string is
// converted through the C library's locale on Windows, which garbles any name outside the
// ANSI code page ("Игры" comes out as "????"): every path built from a name the user typed or
// a file held must come through here.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8FromPath(const std::filesystem::path& path);

}  // namespace platform
