/*
 * Folder paths for native builds, each returned with a trailing separator so a file name can be
 * appended directly.
 */
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/Paths.h"

namespace platform {

std::filesystem::path temporaryFolderPath() {
    const char* base = std::getenv("TMPDIR");
    // The folder is "Temp" under TMPDIR, or under /tmp when TMPDIR is unset or empty. Errors while
    // creating it are ignored.
    std::filesystem::path folder = std::filesystem::path(base && *base ? base : "/tmp") / "Temp";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder / "";
}

std::filesystem::path programFolderPath() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the /proc/self/exe link cannot be read, the current directory stands in.
    if (error)
        return std::filesystem::current_path() / "";
    return exe.parent_path() / "";
}

}  // namespace platform
