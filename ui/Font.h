#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A font as the skin describes it; the host turns it into a real font at the window's scale.
struct FontDesc {
    std::string face;
    int size = 12;  // pixels at 100 %
    bool bold = false;
    bool underline = false;
    bool italic = false;
    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The skin's fonts by index plus the window's default font. Index -1 means the default.
// Every change bumps the version, so hosts know to re-create their cached fonts.
class FontTable {
public:
    // Sets font `index` (the table grows as needed; gaps take the default font).
    void Set(int index, const FontDesc& font);
    // The font of `index`, or the default font for -1 and unknown indexes.
    const FontDesc& Get(int index) const;
    bool Has(int index) const {
        return index >= 0 && index < static_cast<int>(m_fonts.size()) && m_defined[index];
    }
    int Count() const { return static_cast<int>(m_fonts.size()); }

    const FontDesc& Default() const { return m_default; }
    void SetDefault(const FontDesc& font);
    // A language's font choice: the default font and every font but those in `keep` take
    // `face`, each keeping its own size and style. `keep` holds the fonts that draw the
    // language names, which stay readable in their own scripts.
    void ApplyLanguageFace(std::string_view face, const std::set<int>& keep = {});

    unsigned Version() const { return m_version; }

private:
    FontDesc m_default{"Tahoma", 12};
    std::vector<FontDesc> m_fonts;
    std::vector<bool> m_defined;
    unsigned m_version = 0;
};

}  // namespace ui
