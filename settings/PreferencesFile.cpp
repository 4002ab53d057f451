/*
 * Ties the preferences text to one file on disk, plus a .bak copy and a .bad copy beside it. load
 * tries the file, then its backup, then the defaults, and it remembers the exact text it read and
 * the Preferences that text held. save compares the file as it is now with that remembered text to
 * detect another writer, merges through mergePreferences, and then rewrites the file. Every write
 * goes through platform::writeFileAtomically, and a failing write records its path. Before any
 * load, m_knownText is empty, so an existing file counts as another copy's and is merged against
 * default Preferences.
 */
#include "settings/PreferencesFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"
#include "settings/PreferencesMerge.h"

namespace {

// A missing path, a folder, or a file that cannot be opened gives nothing. An existing empty file
// gives an empty string, which is different from nothing. Binary mode keeps every '\r' for the
// reader to trim.
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::filesystem::path PreferencesFile::choosePath(
    const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
    const std::function<bool(const std::filesystem::path&)>& writable) {
    std::error_code error;
    const std::filesystem::path portable = programFolder / kPortableFileName;
    // Portable mode needs both the portable file and a writable program folder. If either is
    // missing, the user folder is used, even when a portable file exists.
    if (std::filesystem::is_regular_file(portable, error) && writable(programFolder))
        return portable;
    return userFolder / kFileName;
}

bool PreferencesFile::folderIsWritable(const std::filesystem::path& folder) {
    // A failure to remove the probe is ignored: the folder could be written, so the result is
    // still true.
    const std::filesystem::path probe = folder / "talvoran-write-check.tmp";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << 'x') || !out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::remove(probe, error);
    return true;
}

std::filesystem::path PreferencesFile::backupPath() const {
    std::filesystem::path backup = m_path;
    backup += ".bak";
    return backup;
}

std::filesystem::path PreferencesFile::badCopyPath() const {
    std::filesystem::path bad = m_path;
    bad += ".bad";
    return bad;
}

Preferences PreferencesFile::load() {
    // Clearing these keeps skipped lines and a pending .bad copy from an earlier load out of this
    // one.
    m_skippedLines.clear();
    m_badCopy.reset();
    m_knownText = readText(m_path);
    if (m_knownText) {
        PreferencesReading reading = readPreferencesText(*m_knownText);
        if (!reading.skippedLines.empty()) {
            m_skippedLines = reading.skippedLines;
            m_badCopy = *m_knownText;
        }
        // A file is taken when at least one key=value line was taken, or when nothing was skipped.
        // An empty file therefore gives defaults with Source::File, while a file whose every entry
        // was refused falls through to the backup.
        if (reading.takenLines > 0 || reading.skippedLines.empty()) {
            m_source = Source::File;
            m_base = reading.preferences;
            return m_base;
        }
    }
    // The backup is accepted on the same terms, but its skipped lines are neither reported nor
    // kept as a .bad copy.
    if (const std::optional<std::string> backup = readText(backupPath())) {
        PreferencesReading reading = readPreferencesText(*backup);
        if (reading.takenLines > 0 || reading.skippedLines.empty()) {
            m_source = Source::Backup;
            m_base = reading.preferences;
            return m_base;
        }
    }
    // m_knownText and m_badCopy still describe the main file when it existed but held nothing
    // usable, so the next save compares against it and keeps it as .bad.
    m_source = Source::Defaults;
    m_base = Preferences{};
    return m_base;
}

bool PreferencesFile::write(const std::filesystem::path& path, std::string_view text,
                            std::error_code& error) {
    if (platform::writeFileAtomically(
            path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error))
        return true;
    m_failedFile = path;
    return false;
}

bool PreferencesFile::save(Preferences& preferences, std::error_code* errorOut) {
    std::error_code ignored;
    std::error_code& error = errorOut ? *errorOut : ignored;
    error.clear();
    m_failedFile.clear();
    // The result of creating the folder is not checked here. A folder that could not be made shows
    // up as a failing write below.
    std::filesystem::create_directories(m_path.parent_path(), error);
    const std::optional<std::string> current = readText(m_path);
    // Another copy of the program wrote the file since this one read or wrote it: its
    // changes and ours both stay.
    if (current && current != m_knownText)
        preferences = mergePreferences(m_base, preferences, readPreferencesText(*current).preferences);
    // The hand-edited file as it was, before anything of it is lost to the rewrite.
    if (m_badCopy) {
        // The .bad copy is dropped only after it was written, so a failed save writes it again
        // next time.
        if (!write(badCopyPath(), *m_badCopy, error))
            return false;
        m_badCopy.reset();
    }
    // Only a file that parses becomes the backup: a damaged file must not replace the last
    // good copy the user could still go back to.
    if (current && decodePreferences(*current) && !write(backupPath(), *current, error))
        return false;
    const std::string text = encodePreferences(preferences);
    if (!write(m_path, text, error))
        return false;
    // Remembering the text just written, and what it holds, means the next save merges only
    // changes made elsewhere after this point.
    m_knownText = text;
    m_base = preferences;
    return true;
}
