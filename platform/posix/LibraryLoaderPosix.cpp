/*
 * Loads shared libraries only from the one folder given at creation. The name gets a ".so" suffix,
 * is joined to the folder, and is opened with dlopen. The PosixLibrary that results looks up
 * symbols with dlsym and closes the handle when destroyed.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/LibraryLoader.h"

namespace platform {
namespace {

class PosixLibrary final : public Library {
public:
    explicit PosixLibrary(void* handle) : m_handle(handle) {}
    ~PosixLibrary() override { dlclose(m_handle); }
    // Copying is disabled so each handle is closed exactly once.
    PosixLibrary(const PosixLibrary&) = delete;
    PosixLibrary& operator=(const PosixLibrary&) = delete;

    void* symbol(const char* name) const override { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

class PosixFolderLoader final : public LibraryLoader {
public:
    explicit PosixFolderLoader(std::string folder) : m_folder(std::move(folder)) {}

    std::unique_ptr<Library> load(std::string_view libraryName) override {
        // An absolute path keeps dlopen away from LD_LIBRARY_PATH and the current directory.
        const std::string path = m_folder + "/" + libraryFileName(libraryName);
        // RTLD_NOW resolves every symbol at load time, so a missing one fails here rather than at
        // first call. RTLD_LOCAL keeps the library's symbols out of lookups by libraries loaded
        // later.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        return std::make_unique<PosixLibrary>(handle);
    }

private:
    std::string m_folder;
};

}  // namespace

std::string libraryFileName(std::string_view libraryName) {
    // Example: "codec" becomes "codec.so".
    return std::string(libraryName) + ".so";
}

std::unique_ptr<LibraryLoader> makeFolderLibraryLoader(const std::string& folder) {
    return std::make_unique<PosixFolderLoader>(folder);
}

}  // namespace platform
