/*
 * Reads and writes macro files as flat runs of fixed-size records, each a name field followed by a
 * data field. Reading goes through readMacroFileImage, which loads the whole file, and then
 * appendMacroRecords, which slices records and decodes them through recordFrom. Writing builds the
 * whole image with appendRecord and replaces the file atomically. Load, import, save and export
 * are the entry points built on these.
 */
#include "macros/MacroFile.h"

#include <algorithm>
#include <fstream>

#include "macros/MacroCodec.h"
#include "macros/NameField.h"
#include "platform/AtomicFile.h"

namespace {

// The span must hold at least the family's record size. The name comes from the first nameField
// bytes and the stream from the next dataField bytes, and the stream is then trimmed to what the
// device takes.
std::unique_ptr<MacroRecord> recordFrom(Family family, std::span<const uint8_t> record) {
    const MacroFamilyTraits& traits = macroFamilyTraits(family);
    auto macro = std::make_unique<MacroRecord>();
    macro->name = decodeNameField(record.first(traits.nameField));
    auto data = record.subspan(traits.nameField, traits.dataField);
    macro->bytes.assign(data.begin(), data.end());
    TrimMacroBytes(family, macro->bytes);
    return macro;
}

void appendRecord(std::vector<uint8_t>& out, const MacroRecord& macro, size_t nameField, size_t dataField) {
    std::vector<uint8_t> name = encodeNameField(macro.name, nameField);
    out.insert(out.end(), name.begin(), name.end());
    // Longer streams are cut and shorter ones are padded with zeros, so every record is exactly
    // nameField + dataField bytes.
    const size_t n = std::min(macro.bytes.size(), dataField);
    out.insert(out.end(), macro.bytes.begin(), macro.bytes.begin() + static_cast<std::ptrdiff_t>(n));
    out.insert(out.end(), dataField - n, 0);
}

}  // namespace

std::optional<std::vector<uint8_t>> readMacroFileImage(const std::filesystem::path& path) {
    // Opening at the end lets tellg give the size before the read goes back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // A failed tellg gives -1, and the size cap keeps an oversized file from being read at all.
    if (size < 0 || !in || static_cast<std::uintmax_t>(size) > kMacroFileReadLimit)
        return std::nullopt;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    image.resize(static_cast<size_t>(in.gcount()));  // the file may have shrunk meanwhile
    return image;
}

void appendMacroRecords(Family family, std::span<const uint8_t> image, MacroList& list) {
    const size_t recordSize = macroFamilyTraits(family).recordSize();
    // Only whole records are read: with 240-byte M41 records, a 500-byte image yields records at 0
    // and 240, and the last 20 bytes are dropped.
    for (size_t offset = 0; offset + recordSize <= image.size(); offset += recordSize) {
        auto macro = recordFrom(family, image.subspan(offset, recordSize));
        // Records whose decoded name is empty are not added.
        if (!macro->name.empty())
            list.push_back(std::move(macro));
    }
}

std::vector<uint8_t> serializeMacroRecords(const MacroList& list, size_t nameField, size_t dataField) {
    std::vector<uint8_t> out;
    out.reserve(list.size() * (nameField + dataField));
    for (const auto& macro : list)
        appendRecord(out, *macro, nameField, dataField);
    return out;
}

bool LoadMacroFile(Family family, const std::filesystem::path& nameOrPath, MacroList& list,
                   const MacroStorage& storage) {
    std::filesystem::path path = nameOrPath;
    // Only a bare name is resolved. If the existence check under the root fails, even with an
    // error, the program folder copy is tried.
    if (!nameOrPath.has_parent_path() && !nameOrPath.is_absolute()) {
        std::error_code error;
        path = storage.root / nameOrPath;
        if (!std::filesystem::exists(path, error))
            path = storage.programFolder / nameOrPath;
    }
    std::optional<std::vector<uint8_t>> image = readMacroFileImage(path);
    if (!image)
        return false;
    list.clear();
    appendMacroRecords(family, *image, list);
    return true;
}

bool SaveMacroFile(const MacroList& list, const std::filesystem::path& path, size_t nameField,
                   size_t dataField, std::error_code* error) {
    std::error_code ignored;
    // Errors go to the caller's code when one is given, and otherwise to a local that is dropped.
    std::error_code& result = error ? *error : ignored;
    // A file too large to be read holds records the list never had: it is left alone.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    // When the file does not exist, file_size fails, so the size check passes and a new file is
    // written.
    if (!sizeError && size > kMacroFileReadLimit) {
        result = std::make_error_code(std::errc::file_too_large);
        return false;
    }
    return platform::writeFileAtomically(path, serializeMacroRecords(list, nameField, dataField), result);
}

bool ExportMacro(const MacroRecord& record, const std::filesystem::path& path, Family family,
                 std::error_code* error) {
    const MacroFamilyTraits& traits = macroFamilyTraits(family);
    std::vector<uint8_t> out;
    appendRecord(out, record, traits.nameField, traits.dataField);
    std::error_code ignored;
    return platform::writeFileAtomically(path, out, error ? *error : ignored);
}

bool ImportMacro(const std::filesystem::path& path, Family family, MacroList& list) {
    std::optional<std::vector<uint8_t>> image = readMacroFileImage(path);
    const size_t recordSize = macroFamilyTraits(family).recordSize();
    if (!image || image->size() < recordSize)
        return false;
    auto macro = recordFrom(family, std::span<const uint8_t>(*image).first(recordSize));
    if (macro->name.empty())
        macro->name.assign(1, ' ');  // an imported macro always has a name
    list.push_back(std::move(macro));
    return true;
}
