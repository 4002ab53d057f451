/*
 * Decides whether a typed fire value is accepted or replaced by a bound, and reads edit text as a
 * number. fireReplacement picks a range per field. pairedByte adds the sum rule that binds a
 * movement or correction to its partner.
 */
#include "screens/keyedit/FireValidation.h"

#include <string>

namespace {

constexpr int kByteMin = -128;
constexpr int kByteMax = 127;

// A movement or correction: within the signed byte and, with its partner, at most 127.
std::optional<int> pairedByte(int value, int partner) {
    // The signed-byte bounds are checked before the sum. For example, value 100 with partner 40
    // gives 87, and with partner -50 the value 127 is accepted.
    if (value < kByteMin)
        return kByteMin;
    if (value > kByteMax)
        return kByteMax;
    if (value + partner > kByteMax)
        return kByteMax - partner;
    return std::nullopt;
}

// Returns the bound that was crossed, so -3 in a 0..255 field becomes 0.
std::optional<int> within(int value, int low, int high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return std::nullopt;
}

}  // namespace

std::optional<int> fireReplacement(FireField field, bool m20, int value, int partner) {
    switch (field) {
        case FireField::Count:
            // The M20 stores count - 1, so 0 would wrap to 256 shots.
            return m20 ? within(value, 1, 256) : within(value, 0, 255);
        case FireField::X:
        case FireField::Y:
        case FireField::XCorrection:
        case FireField::YCorrection:
        case FireField::YAxis:
        case FireField::YOffset:
            return pairedByte(value, partner);
        case FireField::Time:
            // Time is stored in two bytes, so it is held to 1..65534.
            return within(value, 1, 65534);
        case FireField::Delay:
            return within(value, 0, 2040);
        case FireField::Colour:
        case FireField::Stop:
            break;
    }
    return std::nullopt;
}

std::optional<int> parseFireNumber(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Saturating stops long digit strings from overflowing. "99999999" reads as 1000000, and
        // adding a partner to that cannot overflow an int.
        if (value > 1000000)
            value = 1000000;  // far outside every range; keeps the sum safe
    }
    return static_cast<int>(negative ? -value : value);
}
