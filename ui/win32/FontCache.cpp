/*
 * Turns skin font descriptions into GDI fonts for one window and keeps them; a lookup scans the
 * cached entries, and only a miss creates a font with CreateFontIndirectW.
 */
#include "ui/win32/FontCache.h"

#include <algorithm>

#include "ui/PaintManager.h"
#include "ui/win32/Utf16.h"

namespace ui::win32 {

HFONT FontCache::Get(const FontTable& table, const FontDesc& font) {
    int scale = CPaintManagerUI::GetScale();
    // A new table version or scale makes every cached font stale, so all are dropped before the
    // lookup.
    if (table.Version() != m_version || scale != m_scale) {
        m_fonts.clear();
        m_version = table.Version();
        m_scale = scale;
    }
    for (const Entry& e : m_fonts)
        if (e.desc == font)
            return e.font.get();
    LOGFONTW lf{};
    // A negative height asks for the character height in pixels, as the skin gives it.
    lf.lfHeight = -std::max(1, Scale(font.size, scale));
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic ? TRUE : FALSE;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = CLEARTYPE_QUALITY;
    std::wstring face = Widen(font.face.empty() ? std::string("Tahoma") : font.face);
    // Cut to LF_FACESIZE - 1 characters so the zero-filled face array keeps its terminator.
    face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    Entry entry{font, platform::UniqueGdiObject<HFONT>(CreateFontIndirectW(&lf))};
    HFONT made = entry.font.get();
    // A failed font is not cached, so the next call tries again; until then the stock GUI font is
    // used.
    if (!made)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_fonts.push_back(std::move(entry));
    return made;
}

}  // namespace ui::win32
