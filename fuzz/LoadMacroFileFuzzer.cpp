// LoadMacroFile and ImportMacro on arbitrary file contents, read from a real file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFamilies.h"
#include "macros/MacroFile.h"

namespace {

// The pid in the name keeps separate fuzzing processes from sharing one scratch file; the path is
// built once and reused for every input.
const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("talvoran-fuzz-" + std::to_string(::getpid()) + ".hex");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        // The inner scope closes the stream, so the bytes are flushed before the loaders open the
        // file.
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (Family family : kFuzzFamilies) {
        const MacroFamilyTraits& traits = macroFamilyTraits(family);
        MacroList list;
        FUZZ_CHECK(
            LoadMacroFile(family, scratchFile(), list, MacroStorage{}));  // a full path needs no storage
        // No more macros may come back than whole records fit in the input; with 100 bytes and
        // 40-byte records, at most 2.
        FUZZ_CHECK(list.size() <= size / traits.recordSize());
        for (const auto& macro : list) {
            FUZZ_CHECK(!macro->name.empty());
            FUZZ_CHECK(macro->deviceIndex == -1);
            FUZZ_CHECK(macro->bytes.size() <= traits.dataField);
        }
        const bool imported = ImportMacro(scratchFile(), family, list);
        // Import must succeed exactly when at least one whole record is present, and the macro it
        // adds must have a name.
        FUZZ_CHECK(imported == (size >= traits.recordSize()));
        if (imported)
            FUZZ_CHECK(!list.back()->name.empty());
    }
    return 0;
}
