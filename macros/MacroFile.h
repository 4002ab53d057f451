#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "macros/MacroFamily.h"
#include "macros/MacroRecord.h"
#include "macros/MacroRoot.h"

// Macro files ("*.hex") are fixed records of [name field][data field] in the family's sizes,
// with no header: the all-macros file, the group files and single-macro exports alike.
// Files are read whole (up to kMacroFileReadLimit); a partial last record is ignored; rewrites
// are atomic.

// The whole file; nothing when it cannot be opened or is larger than kMacroFileReadLimit.
std::optional<std::vector<uint8_t>> readMacroFileImage(const std::filesystem::path& path);

// Appends the non-empty records of a file image to `list` (names decoded, streams trimmed,
// deviceIndex -1).
void appendMacroRecords(Family family, std::span<const uint8_t> image, MacroList& list);

// One record per macro in list order, names and streams cut to their fields.
std::vector<uint8_t> serializeMacroRecords(const MacroList& list, size_t nameField, size_t dataField);

// Replaces the list with the records of a file. A bare file name means the copy under
// MacroRoot when it exists, else the default beside the program. A file that cannot be
// opened leaves the list unchanged (returns false).
bool LoadMacroFile(Family family, const std::filesystem::path& nameOrPath, MacroList& list,
                   const MacroStorage& storage = systemMacroStorage());

// Rewrites a file with one record per macro. False when it cannot be written, with the reason
// in `error` when one is given; a file larger than reads take is never replaced (its records
// were not all read): file_too_large.
bool SaveMacroFile(const MacroList& list, const std::filesystem::path& path, size_t nameField,
                   size_t dataField, std::error_code* error = nullptr);

// Writes exactly one record of the family's sizes, replacing the file.
bool ExportMacro(const MacroRecord& record, const std::filesystem::path& path, Family family,
                 std::error_code* error = nullptr);

// Appends the first record of a file (an empty name becomes " "). Files shorter than one
// record change nothing. No check for a duplicate name is made.
bool ImportMacro(const std::filesystem::path& path, Family family, MacroList& list);
