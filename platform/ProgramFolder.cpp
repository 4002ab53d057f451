/*
 * Gives the program folder as UTF-8 text without its trailing separator, or "." when the folder is
 * unknown.
 */
#include "platform/LibraryLoader.h"
#include "platform/Paths.h"

namespace platform {

std::string programFolder() {
    std::filesystem::path folder = programFolderPath();
    if (folder.empty())
        return ".";
    std::u8string utf8 = folder.parent_path().u8string();  // without the trailing separator
    return std::string(utf8.begin(), utf8.end());
}

}  // namespace platform
