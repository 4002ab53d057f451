// Talvoran.ini is a text file users edit by hand: reading it must never crash, whatever the
// bytes, and what was taken from it must come back whole from the file the program rewrites.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/Preferences.h"
#include "settings/PreferencesMerge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PreferencesReading reading = readPreferencesText(text);
    const std::string rewritten = encodePreferences(reading.preferences);
    const std::optional<Preferences> back = decodePreferences(rewritten);
    if (!back || !(*back == reading.preferences))
        std::abort();  // a rewrite lost or changed something that was read
    // Another copy wrote this text meanwhile: merging with it keeps our own change.
    Preferences ours = reading.preferences;
    ours.closeToTray = !ours.closeToTray;
    if (mergePreferences(reading.preferences, ours, Preferences{}).closeToTray != ours.closeToTray)
        std::abort();
    return 0;
}
