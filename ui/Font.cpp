/*
 * Keeps the skin's fonts in an indexed table beside a flag per slot saying whether it was set.
 * Unset slots and index -1 resolve to the live default font. Every change increments m_version, so
 * holders of cached fonts can compare versions to see that they must rebuild.
 */
#include "ui/Font.h"

namespace ui {

void FontTable::Set(int index, const FontDesc& font) {
    // Indexes outside 0-4096 are ignored. Set(3) on an empty table grows it to 4 and leaves slots
    // 0-2 unset, so Get still returns the default for them.
    if (index < 0 || index > 4096)
        return;
    if (index >= static_cast<int>(m_fonts.size())) {
        m_fonts.resize(index + 1, m_default);
        m_defined.resize(index + 1, false);
    }
    m_fonts[index] = font;
    m_defined[index] = true;
    ++m_version;
}

const FontDesc& FontTable::Get(int index) const {
    if (!Has(index))
        return m_default;
    return m_fonts[index];
}

void FontTable::SetDefault(const FontDesc& font) {
    m_default = font;
    ++m_version;
}

// Changes only the face of each font, set or not, leaving size and style alone.
void FontTable::ApplyLanguageFace(std::string_view face, const std::set<int>& keep) {
    m_default.face = std::string(face);
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (!keep.count(static_cast<int>(i)))
            m_fonts[i].face = std::string(face);
    ++m_version;
}

}  // namespace ui
