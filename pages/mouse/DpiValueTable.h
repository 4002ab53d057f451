#pragma once
// Slider position -> the DPI text a mouse page shows beside a level's slider. The table comes
// from the layout: every comma-ended piece of the first level edit's user data, padded with
// "0" up to the slider's range, so that every position the slider can take has a text.

#include <string>
#include <string_view>
#include <vector>

class DpiValueTable {
public:
    DpiValueTable() = default;
    // `userData` "0,100,200,": pieces after the last comma are ignored; `positions` is the
    // number of values the slider can take (max - min + 1).
    DpiValueTable(std::string_view userData, int positions);

    // The text of slider position `code`; nullptr when the table has no entry for it.
    const std::string* find(int code) const;
    size_t size() const { return m_texts.size(); }

private:
    std::vector<std::string> m_texts;
};
