#include "settings/PreferencesFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/AtomicFile.h"

namespace {

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<Preferences> readPreferences(const std::filesystem::path& path) {
    const std::optional<std::string> text = readText(path);
    return text ? decodePreferences(*text) : std::nullopt;
}

}  // namespace

std::filesystem::path PreferencesFile::choosePath(
    const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
    const std::function<bool(const std::filesystem::path&)>& writable) {
    std::error_code error;
    const std::filesystem::path portable = programFolder / kPortableFileName;
    if (std::filesystem::is_regular_file(portable, error) && writable(programFolder))
        return portable;
    return userFolder / kFileName;
}

bool PreferencesFile::folderIsWritable(const std::filesystem::path& folder) {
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

Preferences PreferencesFile::load() {
    if (std::optional<Preferences> preferences = readPreferences(m_path)) {
        m_source = Source::File;
        return *preferences;
    }
    if (std::optional<Preferences> preferences = readPreferences(backupPath())) {
        m_source = Source::Backup;
        return *preferences;
    }
    m_source = Source::Defaults;
    return Preferences{};
}

bool PreferencesFile::save(const Preferences& preferences) {
    std::error_code error;
    std::filesystem::create_directories(m_path.parent_path(), error);
    // Only a file that parses becomes the backup: a damaged file must not replace the last
    // good copy the user could still go back to.
    if (std::optional<std::string> current = readText(m_path); current && decodePreferences(*current)) {
        const std::span bytes(reinterpret_cast<const uint8_t*>(current->data()), current->size());
        if (!platform::writeFileAtomically(backupPath(), bytes))
            return false;
    }
    const std::string text = encodePreferences(preferences);
    return platform::writeFileAtomically(
        m_path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
