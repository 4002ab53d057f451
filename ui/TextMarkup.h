#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One piece of a marked-up text line.
//  - "{x N}" and "<x N>": a gap of N pixels;
//  - "{i file cells cell}": cell `cell` of image `file` split side by side into `cells`
//    equal parts, drawn as high as the line;
//  - anything else: plain text. A brace or angle bracket that does not open one of the
//    forms above is shown as text.
struct MarkupRun {
    enum class Kind { Text, Gap, Icon };
    Kind kind = Kind::Text;
    std::string text;  // Text: the words; Icon: the image file
    int gap = 0;       // Gap: pixels
    int cells = 1;     // Icon
    int cell = 0;      // Icon
    friend bool operator==(const MarkupRun&, const MarkupRun&) = default;
};

std::vector<MarkupRun> ParseMarkup(std::string_view text);

// The text without any markup, e.g. for measuring or accessibility.
std::string StripMarkup(std::string_view text);

}  // namespace ui
