/*
 * Converts names between UTF-8 and UTF-16 and packs them into and out of the device's fixed name
 * fields. A field holds UTF-16 units high byte first and ends at the first zero unit or at the
 * field's end. Malformed input in either direction becomes U+FFFD instead of failing.
 */
#include "macros/NameField.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Emits one to four bytes according to the code point's range; its caller replaces lone surrogates
// before they reach it.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at `i`, advancing it; malformed input yields U+FFFD.
char32_t nextUtf8(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t c;
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // On a bad continuation byte, `i` stays on that byte, so it is decoded again as the next
        // lead byte instead of being swallowed.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement;
        c = c << 6 | (byte(i++) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it gives
    // U+FFFD. Surrogate code points are rejected as well.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    return c;
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = nextUtf8(text, i);
        // A character outside the BMP becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // which gives D83D and then DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::vector<uint8_t> encodeNameField(const std::string& name, size_t fieldBytes) {
    std::u16string units = utf8ToUtf16(name);
    const size_t room = fieldBytes / 2;
    // room counts UTF-16 units, so an odd fieldBytes leaves the field's last byte zero.
    if (units.size() > room) {
        units.resize(room);
        // Do not leave half a surrogate pair behind.
        if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
            units.pop_back();
    }
    // The zero fill also terminates a shorter name; a name that fills the whole field has no
    // terminator.
    std::vector<uint8_t> field(fieldBytes, 0);
    for (size_t i = 0; i < units.size(); ++i) {
        field[2 * i] = static_cast<uint8_t>(units[i] >> 8);
        field[2 * i + 1] = static_cast<uint8_t>(units[i]);
    }
    return field;
}

std::string decodeNameField(std::span<const uint8_t> field) {
    std::u16string units;
    // A trailing odd byte is ignored, and the first zero unit ends the name.
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
        char16_t u = static_cast<char16_t>(field[i] << 8 | field[i + 1]);
        if (u == 0)
            break;
        units += u;
    }
    return utf16ToUtf8(units);
}
