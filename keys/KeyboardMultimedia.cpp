/*
 * Maps the K30's multimedia key codes to their display texts through one fixed table, indexed by
 * the code minus the first code.
 */
#include "keys/KeyboardMultimedia.h"

#include <array>

namespace {

// The trailing spaces of "Play/Pause " and "WWW Search " are part of the product's texts.
constexpr std::array<const char*, kKeyboardMultimediaLast - kKeyboardMultimediaFirst + 1> kTexts{
    "Scan Next Track",
    "Scan Previous Track",
    "Stop",
    "Play/Pause ",
    "Mute",
    "Bass Boost",
    "Loudness",
    "Volume Increment",
    "Volume Decrement",
    "Bass Increment",
    "Bass Decrement",
    "Treble Increment",
    "Treble Decrement",
    "Media Select",
    "Mail",
    "Calculator",
    "My Computer",
    "WWW Search ",
    "WWW Home",
    "WWW Back",
    "WWW Forward",
    "WWW Stop",
    "WWW Refresh",
    "WWW Favorites"};

}  // namespace

std::string keyboardMultimediaText(uint8_t code) {
    // Codes outside the range return empty before the table is indexed; for example 0xA3 passes
    // and reads entry 3, "Play/Pause ".
    if (code < kKeyboardMultimediaFirst || code > kKeyboardMultimediaLast)
        return {};
    return kTexts[code - kKeyboardMultimediaFirst];
}
