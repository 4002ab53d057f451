// TrimMacroBytes keeps a prefix of the stream and is stable when applied again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFamilies.h"
#include "macros/MacroCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (Family family : kFuzzFamilies) {
        std::vector<uint8_t> bytes(data, data + size);
        TrimMacroBytes(family, bytes);
        FUZZ_CHECK(bytes.size() <= size);
        // The result must be a prefix of the input: the same leading bytes, never more of them.
        FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), data));
        // Encoding A streams must end on a 0x00 byte after trimming, unless nothing is left.
        if (macroFamilyTraits(family).encoding == MacroEncoding::A)
            FUZZ_CHECK(bytes.empty() || bytes.back() == 0x00);
        std::vector<uint8_t> twice = bytes;
        TrimMacroBytes(family, twice);
        // Trimming a second time must change nothing, except for M20, which this check leaves out.
        if (family != Family::M20)
            FUZZ_CHECK(twice == bytes);
    }
    return 0;
}
