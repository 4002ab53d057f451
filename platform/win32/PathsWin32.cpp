/*
 * Finds the system's temporary folder and the running executable's folder; either is an empty path
 * when the system call fails.
 */
#include <windows.h>

#include <string>

#include "platform/Paths.h"

namespace platform {

std::filesystem::path temporaryFolderPath() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // A result above MAX_PATH is the size needed, not a path, so it counts as failure.
    if (n == 0 || n > MAX_PATH)
        return {};
    return std::filesystem::path(std::wstring(buffer, n));
}

std::filesystem::path programFolderPath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
    // Appending an empty name leaves a trailing separator.
    return std::filesystem::path(buffer).parent_path() / L"";
}

}  // namespace platform
