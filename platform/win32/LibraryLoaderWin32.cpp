#include <windows.h>

#include <string>

#include "platform/LibraryLoader.h"
#include "platform/win32/UniqueOwner.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// Owns one module handle.
class Win32Library final : public Library {
public:
    explicit Win32Library(HMODULE module) : m_module(module) {}

    void* symbol(const char* name) const override {
        return reinterpret_cast<void*>(GetProcAddress(m_module.get(), name));
    }

private:
    UniqueModule m_module;
};

class Win32FolderLoader final : public LibraryLoader {
public:
    explicit Win32FolderLoader(std::string folder) : m_folder(std::move(folder)) {}

    std::unique_ptr<Library> load(std::string_view libraryName) override {
        const std::wstring path = win32::widen(m_folder) + L"\\" + win32::widen(libraryFileName(libraryName));
        // A full path plus these flags: the library's own dependencies come from its folder
        // and the system folder, never from the current directory.
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
            // Systems without the restricted search flags.
            module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        }
        if (!module)
            return nullptr;
        return std::make_unique<Win32Library>(module);
    }

private:
    std::string m_folder;
};

}  // namespace

std::string libraryFileName(std::string_view libraryName) {
    return std::string(libraryName) + ".dll";
}

std::unique_ptr<LibraryLoader> makeFolderLibraryLoader(const std::string& folder) {
    return std::make_unique<Win32FolderLoader>(folder);
}

}  // namespace platform
