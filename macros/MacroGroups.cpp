/*
 * Builds the folder page's macro groups, one for each .hex file in a family folder under the
 * storage root, each keyed by its UTF-8 file name. When that folder is missing, it is created and
 * filled with copies of the group files from the program folder, and the copies are what get read.
 * Filesystem errors are absorbed: they shorten the result instead of failing the call.
 */
#include "macros/MacroGroups.h"

#include <system_error>
#include <vector>

#include "macros/MacroFile.h"
#include "platform/Utf8Path.h"

namespace {

bool isHexFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    std::string ext = entry.path().extension().string();
    // The extension must be four characters long, and ASCII lowering lets .HEX and .Hex match too.
    if (ext.size() != 4)
        return false;
    for (char& c : ext)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return ext == ".hex";
}

std::vector<std::filesystem::path> hexFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing or unreadable folder gives an empty list, and an error partway through stops the
    // listing with the files found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isHexFile(*it))
            files.push_back(it->path());
    return files;
}

void readGroupFile(Family family, const std::filesystem::path& file, MacroGroupMap& groups) {
    std::optional<std::vector<uint8_t>> image = readMacroFileImage(file);
    if (!image)
        return;
    // The group entry is created once the file has been read, so it stays empty when none of its
    // records has a name.
    appendMacroRecords(family, *image, groups[platform::utf8FromPath(file.filename())]);
}

}  // namespace

void LoadMacroGroups(Family family, std::string_view folderName, MacroGroupMap& groups,
                     const MacroStorage& storage) {
    groups.clear();
    const std::filesystem::path folder = storage.root / platform::pathFromUtf8(folderName);
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        for (const auto& file : hexFilesIn(folder))
            readGroupFile(family, file, groups);
        return;
    }
    const std::vector<std::filesystem::path> defaults =
        hexFilesIn(storage.programFolder / platform::pathFromUtf8(folderName));
    std::filesystem::create_directories(folder, error);
    for (const auto& source : defaults) {
        const std::filesystem::path copy = folder / source.filename();
        // skip_existing keeps any file already in place, and a failed copy leaves that group out
        // only when no file is there to read.
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::skip_existing, error);
        readGroupFile(family, copy, groups);
    }
}
