#pragma once
// Where the preferences live and how they are read and written. Every save replaces the
// file atomically and keeps the previous good file as "<name>.bak"; a file that does not
// parse is never taken, the backup is tried, and failing that the defaults apply.

#include <filesystem>
#include <functional>

#include "settings/Preferences.h"

class PreferencesFile {
public:
    static constexpr const char* kFileName = "Talvoran.ini";
    static constexpr const char* kPortableFileName = "portable.ini";

    // Where the file comes from after a load.
    enum class Source { Defaults, File, Backup };

    explicit PreferencesFile(std::filesystem::path path) : m_path(std::move(path)) {}

    // Portable mode: "portable.ini" beside the program, when that folder can be written;
    // otherwise "Talvoran.ini" in the user's settings folder.
    static std::filesystem::path choosePath(
        const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
        const std::function<bool(const std::filesystem::path&)>& writable);
    // True when a file can be created in `folder` (checked by creating one).
    static bool folderIsWritable(const std::filesystem::path& folder);

    Preferences load();
    // False when the file could not be written; the old file then stays as it was.
    bool save(const Preferences& preferences);

    Source source() const { return m_source; }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path backupPath() const;

private:
    std::filesystem::path m_path;
    Source m_source = Source::Defaults;
};
