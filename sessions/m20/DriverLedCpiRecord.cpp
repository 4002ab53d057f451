/*
 * Loads the M20_Driver's four-byte record from the macro folder's file, then the program folder's,
 * and otherwise uses the built-in default. It saves the record only to the macro folder, replacing
 * the file atomically.
 */
#include "sessions/m20/DriverLedCpiRecord.h"

#include <fstream>
#include <optional>

#include "platform/AtomicFile.h"

namespace {

std::optional<DriverCode> readRecordFile(const std::filesystem::path& folder) {
    // An empty folder would make the path just the file name, read relative to the working
    // directory, so it counts as no file.
    if (folder.empty())
        return std::nullopt;
    std::ifstream in(folder / kDriverRecordFileName, std::ios::binary);
    DriverCode record{};
    // A file shorter than four bytes fails the read, so a cut file falls through to the next
    // folder instead of giving a half-filled record.
    if (!in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size())))
        return std::nullopt;  // missing or shorter than a record
    return record;
}

}  // namespace

DriverCode loadDriverRecord(const std::filesystem::path& macroFolder,
                            const std::filesystem::path& programFolder) {
    if (std::optional<DriverCode> record = readRecordFile(macroFolder))
        return *record;
    if (std::optional<DriverCode> record = readRecordFile(programFolder))
        return *record;
    return kDefaultDriverCode;
}

bool saveDriverRecord(const std::filesystem::path& macroFolder, const DriverCode& record,
                      std::error_code* error) {
    // Without a caller's error pointer, the writer still reports into this local, and only the
    // returned flag tells the outcome.
    std::error_code ignored;
    return platform::writeFileAtomically(macroFolder / kDriverRecordFileName, record,
                                         error ? *error : ignored);
}
