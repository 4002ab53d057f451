#include <windows.h>

#include <shlobj.h>

#include <string>

#include "platform/win32/UniqueOwner.h"
#include "sim/StateFolder.h"

namespace sim {
namespace {

std::wstring widen(const std::string& text) {
    if (text.empty())
        return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    return wide;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int count = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                          nullptr, nullptr);
    std::string text(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), count, nullptr,
                        nullptr);
    return text;
}

std::wstring environment(const wchar_t* name) {
    // Read from the process environment, not a C runtime copy, so that a test's
    // SetEnvironmentVariableW reaches the library.
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    value.resize(length);
    return value;
}

}  // namespace

std::string stateFolder() {
    std::wstring folder = environment(L"TALVORAN_SIM_STATE");
    if (folder.empty()) {
        folder = environment(L"LOCALAPPDATA");
        if (folder.empty())
            return {};
        folder += L"\\Talvoran\\Simulator";
    }
    const int result = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS && result != ERROR_FILE_EXISTS)
        return {};
    return narrow(folder);
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::wstring target = widen(path);
    // A temporary of this process and thread: the command-line tool and a loaded library may
    // write the same control file at the same moment.
    const std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
                                   std::to_wstring(GetCurrentThreadId()) + L".tmp";
    BOOL ok = FALSE;
    DWORD written = 0;
    {
        platform::UniqueHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file)
            return false;
        ok = WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr);
    }
    if (!ok || written != size) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    // The library reads its control file ten times a second; a file open at that moment may
    // refuse to be replaced, so the replace is tried again for a short while.
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        Sleep(25);
    }
    DeleteFileW(temporary.c_str());
    return false;
}

}  // namespace sim

namespace sim {

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    platform::UniqueHandle file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    bytes.clear();
    unsigned char chunk[4096];
    DWORD count = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &count, nullptr) && count > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    return true;
}

}  // namespace sim
