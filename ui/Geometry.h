#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Edges of a box: used for positions (left/top/right/bottom) and for insets and paddings.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Point Center() const { return {left + Width() / 2, top + Height() / 2}; }
    Rect Deflated(const Rect& by) const {
        return {left + by.left, top + by.top, right - by.right, bottom - by.bottom};
    }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect Intersect(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 32-bit ARGB. Zero means "no colour" in skin attributes.
using Color = uint32_t;

// Attribute value parsers. Malformed input yields the fallback, never an exception.
Rect ParseRect(std::string_view value, Rect fallback = {});
Size ParseSize(std::string_view value, Size fallback = {});
// "#FFRRGGBB", "#RRGGBB" (opaque), "0xFFRRGGBB" or decimal.
Color ParseColor(std::string_view value, Color fallback = 0);
int ParseInt(std::string_view value, int fallback = 0);
bool ParseBool(std::string_view value);

// Scaling of a design-size value by a percentage (100 = unchanged, 150 for large displays).
inline int Scale(int value, int percent) {
    return value * percent / 100;
}
Rect Scale(const Rect& r, int percent);

}  // namespace ui
