#pragma once
// Where the preferences live and how they are read and written. Every save replaces the
// file atomically and keeps the previous good file as "<name>.bak". A hand-edited file is
// read line by line: what is valid is kept, what is not is skipped and reported, and the file
// as it was is copied to "<name>.bad" before it is first rewritten. A file with nothing
// valid in it is not taken: the backup is tried, and failing that the defaults apply.
// Another copy of the program may write the same file (a portable folder): each save reads
// the file again and merges what the other copy changed.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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
    // Writes `preferences`, merged first with what another copy wrote since this one last
    // read or wrote the file (`preferences` then holds the merge). False when a file could not
    // be written, with the reason in `error`; the old file then stays as it was.
    bool save(Preferences& preferences, std::error_code* error = nullptr);

    Source source() const { return m_source; }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path backupPath() const;
    // "<name>.bad": the hand-edited file as it was, kept before the first rewrite.
    std::filesystem::path badCopyPath() const;
    // The lines (1-based) of the loaded file that were skipped; empty for a clean file.
    const std::vector<int>& skippedLines() const { return m_skippedLines; }
    // The file a failed save could not write (the file itself, its backup or its .bad copy).
    const std::filesystem::path& failedFile() const { return m_failedFile; }

private:
    bool write(const std::filesystem::path& path, std::string_view text, std::error_code& error);

    std::filesystem::path m_path;
    Source m_source = Source::Defaults;
    std::vector<int> m_skippedLines;
    std::optional<std::string> m_badCopy;    // the text to keep as .bad before the first rewrite
    std::optional<std::string> m_knownText;  // the file as this copy last read or wrote it
    Preferences m_base;                      // what that text held
    std::filesystem::path m_failedFile;
};
