/*
 * Turns a std::error_code into a short reason for the user, using the system's own message text
 * for system errors.
 */
#include <windows.h>

#include "platform/FileError.h"
#include "platform/win32/WideText.h"

namespace platform {

std::string fileErrorReason(const std::error_code& error) {
    if (!error)
        return {};
    if (error.category() != std::system_category())
        return error.message();
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // Trailing line breaks, periods and spaces go, so "Access is denied.\r\n" becomes "Access is
    // denied"; with no text left the reason is "error " and the code, such as "error 5".
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' || text.back() == L' '))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error.value()) : win32::narrow(text);
}

}  // namespace platform
