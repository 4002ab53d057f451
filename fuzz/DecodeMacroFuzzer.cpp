// DecodeMacro on arbitrary streams: never reads outside the stream, and every item it shows
// carries a text and an icon of the content list.
#include <cstddef>
#include <cstdint>

#include "FuzzFamilies.h"
#include "macros/MacroCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (Family family : kFuzzFamilies) {
        DecodedMacro decoded = DecodeMacro(family, bytes);
        FUZZ_CHECK(decoded.items.size() <= 2 * size);
        for (const MacroContentItem& item : decoded.items) {
            FUZZ_CHECK(item.icon >= 0 && item.icon <= 3);
            FUZZ_CHECK(!item.text.empty());
        }
        // Whatever was shown encodes again without trouble.
        std::vector<MacroEvent> events;
        for (const MacroContentItem& item : decoded.items)
            events.push_back(item.event);
        std::vector<uint8_t> again =
            EncodeMacro(family, events, decoded.loop.loopMode, decoded.loop.count, decoded.loop.stop);
        FUZZ_CHECK(!again.empty());
        (void)MacroHasRoom(family, events, decoded.loop.loopMode, 3);
    }
    return 0;
}
