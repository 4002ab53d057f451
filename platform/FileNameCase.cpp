/*
 * Builds a case-folded key for UTF-8 file names. Each well-formed code point is decoded, mapped to
 * its capital by fileNameUpper's fixed ranges and alternating-pair tables, and encoded again,
 * while bytes that do not start a well-formed sequence are copied unchanged. Two names compare
 * equal exactly when their keys are equal byte for byte.
 */
#include "platform/FileNameCase.h"

#include <tuple>

namespace platform {
namespace {

// Within [first, last] the lower-case letters are those of the given parity, each one above
// its capital.
constexpr char32_t pairedUpper(char32_t c, char32_t first, char32_t last, bool lowerIsOdd) {
    // Example: 0x101 lies in [0x100, 0x137], where small letters are odd, so it maps to 0x100;
    // 0x100 itself is even and yields 0. Callers read 0 as no match, which works because every
    // range starts above 0.
    if (c < first || c > last || ((c & 1) != 0) != lowerIsOdd)
        return 0;
    return c - 1;
}

// One code point decoded from UTF-8 at `text[i]`; `length` 0 when the bytes there are not a
// well-formed sequence.
char32_t decodeAt(std::string_view text, size_t i, size_t& length) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    length = 0;
    // The lead byte fixes the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three, 11110xxx
    // four. A stray continuation byte, or a sequence running past the end, gives length 0.
    size_t count = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (count == 0 || i + count > text.size())
        return 0;
    // Example: "é" is C3 A9; 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t c = count == 1 ? lead : lead & (0x7F >> count);
    for (size_t k = 1; k < count; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    length = count;
    return c;
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

char32_t fileNameUpper(char32_t c) {
    // ASCII and Latin-1 small letters sit 0x20 above their capitals; 0xF7 is the division sign,
    // and 0xFF (ÿ) has its capital outside Latin-1.
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A: capital and small letters alternate, with two shifts of parity.
    for (auto [first, last, odd] : {std::tuple{0x100u, 0x137u, true},
                                    {0x139u, 0x148u, false},
                                    {0x14Au, 0x177u, true},
                                    {0x179u, 0x17Eu, false}})
        if (char32_t upper = pairedUpper(c, first, last, odd))
            return upper;
    // Greek.
    if (c == 0x3C2)
        return 0x3A3;  // final sigma
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB))
        return c - 0x20;
    if (c == 0x3AC)
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
        return c - 0x25;
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return c - 0x3F;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    // 0x450..0x45F map to the capitals 0x400..0x40F.
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c == 0x4CF)
        return 0x4C0;
    for (auto [first, last, odd] : {std::tuple{0x460u, 0x481u, true},
                                    {0x48Au, 0x4BFu, true},
                                    {0x4C1u, 0x4CEu, false},
                                    {0x4D0u, 0x52Fu, true},
                                    {0x1E00u, 0x1E95u, true},
                                    {0x1EA0u, 0x1EFFu, true}})
        if (char32_t upper = pairedUpper(c, first, last, odd))
            return upper;
    // Armenian and full-width Latin.
    if (c >= 0x561 && c <= 0x586)
        return c - 0x30;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0x20;
    return c;
}

std::string fileNameKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        size_t length = 0;
        const char32_t c = decodeAt(name, i, length);
        // A malformed byte is copied alone and decoding restarts at the next byte, so invalid
        // input never stops the scan.
        if (length == 0) {
            key.push_back(name[i++]);
            continue;
        }
        encode(fileNameUpper(c), key);
        i += length;
    }
    return key;
}

bool sameFileName(std::string_view a, std::string_view b) {
    return fileNameKey(a) == fileNameKey(b);
}

}  // namespace platform
