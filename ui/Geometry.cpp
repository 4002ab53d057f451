/*
 * Parses skin attribute strings into geometry values. Each value is trimmed of spaces and tabs,
 * split on commas and converted with from_chars, and anything malformed returns the caller's
 * fallback.
 */
#include "ui/Geometry.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace ui {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Accepts one leading '+' after trimming and needs the whole string to be digits, so "12px" fails.
bool ToInt(std::string_view s, int& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Every comma starts a new part: "a,,b" gives three parts with an empty middle one, and an empty
// string gives one empty part.
std::vector<std::string_view> SplitCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        parts.push_back(
            s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    // Boxes that do not overlap give the all-zero rect, not an inverted one.
    if (r.IsEmpty())
        return {};
    return r;
}

// Needs exactly four parts, so "1, 2,3,4" parses but "1,2,3" returns the fallback.
Rect ParseRect(std::string_view value, Rect fallback) {
    auto parts = SplitCommas(value);
    if (parts.size() != 4)
        return fallback;
    Rect r;
    if (!ToInt(parts[0], r.left) || !ToInt(parts[1], r.top) || !ToInt(parts[2], r.right) ||
        !ToInt(parts[3], r.bottom))
        return fallback;
    return r;
}

Size ParseSize(std::string_view value, Size fallback) {
    auto parts = SplitCommas(value);
    if (parts.size() != 2)
        return fallback;
    Size s;
    if (!ToInt(parts[0], s.cx) || !ToInt(parts[1], s.cy))
        return fallback;
    return s;
}

Color ParseColor(std::string_view value, Color fallback) {
    value = Trim(value);
    int base = 10;
    bool hash = false;
    // "#" means hex, and six digits get an opaque alpha, so "#3A6EA5" becomes 0xFF3A6EA5. "0x"
    // needs at least one digit after it; a bare "0x" is parsed as decimal and fails on the 'x'.
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        base = 16;
        hash = true;
    } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        value.remove_prefix(2);
        base = 16;
    }
    if (value.empty())
        return fallback;
    uint32_t c = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), c, base);
    if (ec != std::errc() || ptr != value.data() + value.size())
        return fallback;
    if (hash && value.size() == 6)
        c |= 0xFF000000u;
    return c;
}

int ParseInt(std::string_view value, int fallback) {
    int v = 0;
    return ToInt(value, v) ? v : fallback;
}

// Only these four spellings count as true; anything else is false.
bool ParseBool(std::string_view value) {
    value = Trim(value);
    return value == "true" || value == "TRUE" || value == "True" || value == "1";
}

// Each edge is scaled on its own with truncating integer division, so 3 at 150 % becomes 4.
Rect Scale(const Rect& r, int percent) {
    return {Scale(r.left, percent), Scale(r.top, percent), Scale(r.right, percent), Scale(r.bottom, percent)};
}

}  // namespace ui
