#pragma once
#include <vector>

#include "ui/Font.h"
#include "ui/win32/GdiHandle.h"

namespace ui::win32 {

// The GDI fonts of one window, made from its font table at the current scale. When the
// table changes (a language switch sets new faces) or the scale changes, every cached font
// is dropped and re-created on next use.
class FontCache {
public:
    HFONT Get(const FontTable& table, const FontDesc& font);
    void Clear() { m_fonts.clear(); }

private:
    struct Entry {
        FontDesc desc;
        platform::UniqueGdiObject<HFONT> font;
    };
    std::vector<Entry> m_fonts;
    unsigned m_version = ~0u;
    int m_scale = 0;
};

}  // namespace ui::win32
