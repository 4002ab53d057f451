#pragma once
// Loading the device libraries and finding their exports by name. The real loader
// (LoadLibrary on Windows, dlopen natively) only looks in one folder given by the caller,
// normally the program's own folder, and never searches the current directory, so a
// library planted there cannot be picked up.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// One loaded library; unloading happens when the object is destroyed.
class Library {
public:
    virtual ~Library() = default;
    // The address of an export, or nullptr when the library has no such name.
    virtual void* symbol(const char* name) const = 0;
};

class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // Loads "<folder>/<libraryName><extension>"; nullptr when that fails.
    virtual std::unique_ptr<Library> load(std::string_view libraryName) = 0;
};

// The file name a library name maps to on this system: "Corvane_M72.dll" on Windows,
// "Corvane_M72.so" natively. The one place that knows the extension.
std::string libraryFileName(std::string_view libraryName);

// The folder of the running executable (UTF-8), without a trailing separator.
std::string programFolder();

// A loader that looks only in `folder`; dependencies of a loaded library are searched in
// the library's folder and the system folder.
std::unique_ptr<LibraryLoader> makeFolderLibraryLoader(const std::string& folder);

}  // namespace platform
