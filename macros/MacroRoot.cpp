/*
 * Derives the per-user macro folder from the temporary folder path and creates it on demand.
 */
#include "macros/MacroRoot.h"

#include <system_error>

#include "platform/Paths.h"

std::filesystem::path macroRootFrom(const std::filesystem::path& temporaryFolder) {
    auto text = temporaryFolder.native();
    // A path shorter than five characters is cut to nothing instead of underflowing. The kept
    // separator joins the appended folder name.
    text.resize(text.size() >= 5 ? text.size() - 5 : 0);
    return std::filesystem::path(text) += "Corvane_MacroBin";
}

std::filesystem::path MacroRoot() {
    return macroRootFrom(platform::temporaryFolderPath());
}

MacroStorage systemMacroStorage() {
    return {MacroRoot(), platform::programFolderPath()};
}

bool createMacroRoot(const MacroStorage& storage) {
    std::error_code error;
    std::filesystem::create_directories(storage.root, error);
    return !error && std::filesystem::is_directory(storage.root, error);
}
