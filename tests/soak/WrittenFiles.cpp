/*
 * Judges files left behind after a soak run by loading them with the program's own readers and
 * size rules. checkWrittenFile picks a check by file name and extension: preferences, the driver
 * record, macro records or a configuration image. checkChosenFile tries the configuration reading
 * first and macros second. checkSimulatorImage matches a family by its code. Each check returns a
 * FileVerdict with known, damaged and a detail for the log. The configuration and image checks
 * share the "TVS" header rule and kAllFamilies.
 */
#include "tests/soak/WrittenFiles.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "device/FamilyRegistry.h"
#include "device/LibraryContract.h"
#include "macros/MacroFamily.h"
#include "macros/MacroFile.h"
#include "sessions/m20/DriverLedCpiRecord.h"
#include "settings/PreferencesFile.h"

namespace soak {

namespace {

// In checkConfiguration a header byte n names the Family with value n - 1. The tests' headers 3
// and 6 are read as M20_Driver and M72. The macro fallback takes the first family in this order
// whose record size fits.
constexpr Family kAllFamilies[] = {Family::K30, Family::M20, Family::M20_Driver,
                                   Family::M41, Family::M43, Family::M72};

// Reads the whole file into memory. If the stream fails to open, the iterators meet at once and
// the result is empty.
std::vector<unsigned char> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only the M20_Driver has the larger image; the tests use 40960 bytes for it and 2048 bytes for
// the others.
size_t imageSize(Family family) {
    return static_cast<size_t>(family == Family::M20_Driver ? contract::kDriverImageSize
                                                            : contract::kImageSize);
}

// The family whose macro folder or all-macros file this is, if any.
std::optional<Family> macroFamilyOf(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::string folder = file.parent_path().filename().string();
    for (Family family : kAllFamilies) {
        const MacroFamilyTraits& traits = macroFamilyTraits(family);
        // A file matches either by the family's all-macros file name, wherever it lies, or by
        // sitting directly in the family's group folder. A family with an empty groupFolder
        // matches only by name.
        if (name == traits.allMacrosFile || (!traits.groupFolder.empty() && folder == traits.groupFolder))
            return family;
    }
    return std::nullopt;
}

FileVerdict checkPreferences(const std::filesystem::path& file) {
    // Read as the program reads its file; a backup is read as a file of its own.
    PreferencesFile preferences(file);
    preferences.load();
    // Any source other than File means the loader fell back, for example to the defaults, so the
    // file is judged damaged. The verdict is always known.
    const bool ok = preferences.source() == PreferencesFile::Source::File;
    return {true, !ok, ok ? "preferences load" : "preferences do not parse"};
}

FileVerdict checkMacroFile(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = readAll(file);
    if (bytes.size() > kMacroFileReadLimit)
        return {true, true, "longer than the program reads: " + std::to_string(bytes.size()) + " bytes"};
    std::optional<Family> family = macroFamilyOf(file);
    // With no folder or name to go by, the first family whose record size divides the length is
    // assumed. An empty file is divisible by any record size, so it reads as zero macros of K30.
    if (!family)
        for (Family candidate : kAllFamilies)
            if (bytes.size() % macroFamilyTraits(candidate).recordSize() == 0) {
                family = candidate;
                break;
            }
    // This also catches a family found by name whose record size does not divide the length, such
    // as 2 * m72Record - 7 bytes in the M72 folder.
    if (!family || bytes.size() % macroFamilyTraits(*family).recordSize() != 0)
        return {true, true, "a partial macro record: " + std::to_string(bytes.size()) + " bytes"};
    MacroList list;
    appendMacroRecords(*family, bytes, list);
    return {true, false, std::to_string(list.size()) + " macros of " + std::string(familyInfo(*family).code)};
}

FileVerdict checkConfiguration(const std::filesystem::path& file) {
    const std::vector<unsigned char> bytes = readAll(file);
    // The header is "TVS" followed by a family byte from 1 to 6; anything shorter than four bytes
    // has no header.
    if (bytes.size() < 4 || bytes[0] != 'T' || bytes[1] != 'V' || bytes[2] != 'S' || bytes[3] < 1 ||
        bytes[3] > 6)
        return {true, true, "no configuration header (" + std::to_string(bytes.size()) + " bytes)"};
    const Family family = static_cast<Family>(bytes[3] - 1);
    // The size must match exactly: an M20_Driver header on 2048 bytes is damaged even though the
    // header is valid.
    const bool ok = bytes.size() == imageSize(family);
    return {true, !ok,
            std::string(familyInfo(family).code) + " configuration of " + std::to_string(bytes.size()) +
                " bytes"};
}

}  // namespace

FileVerdict checkWrittenFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const std::string extension = file.extension().string();
    // The two preferences names, and each with ".bak", all go through the same load.
    if (name == PreferencesFile::kFileName || name == PreferencesFile::kPortableFileName ||
        name == std::string(PreferencesFile::kFileName) + ".bak" ||
        name == std::string(PreferencesFile::kPortableFileName) + ".bak")
        return checkPreferences(file);
    if (name == kDriverRecordFileName) {
        // The M20_Driver's level-and-lighting record: read as four bytes, written as four.
        const bool ok = std::filesystem::file_size(file) == std::tuple_size_v<DriverCode>;
        return {true, !ok, "driver record of " + std::to_string(std::filesystem::file_size(file)) + " bytes"};
    }
    if (extension == ".hex")
        return checkMacroFile(file);
    if (extension == ".bin")
        return checkConfiguration(file);
    // Any other name or extension gets the default verdict, known false, which the tool prints as
    // "unchecked".
    return {};
}

FileVerdict checkChosenFile(const std::filesystem::path& file) {
    const FileVerdict configuration = checkConfiguration(file);
    // A file passes if either reading fits. Only when both fail are the two details joined into
    // one message.
    if (!configuration.damaged)
        return configuration;
    const FileVerdict macros = checkMacroFile(file);
    if (!macros.damaged)
        return macros;
    return {true, true, configuration.detail + "; as macros: " + macros.detail};
}

FileVerdict checkSimulatorImage(const std::filesystem::path& file, const std::string& code) {
    for (Family family : kAllFamilies) {
        if (familyInfo(family).code != code)
            continue;
        const std::vector<unsigned char> bytes = readAll(file);
        const bool header = bytes.size() >= 4 && bytes[0] == 'T' && bytes[1] == 'V' && bytes[2] == 'S' &&
                            bytes[3] == static_cast<unsigned char>(static_cast<int>(family) + 1);
        const bool ok = header && bytes.size() == imageSize(family);
        return {
            true, !ok,
            code + " image of " + std::to_string(bytes.size()) + " bytes" + (header ? "" : ", no header")};
    }
    // An unknown code is reported as not known rather than damaged.
    return {false, false, "no family " + code};
}

}  // namespace soak
