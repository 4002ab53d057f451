/*
 * Splits the user data at each comma into one text per slider position and ignores any tail after
 * the last comma. It then pads with "0": "0,100," with 4 positions gives "0", "100", "0", "0".
 */
#include "pages/mouse/DpiValueTable.h"

DpiValueTable::DpiValueTable(std::string_view userData, int positions) {
    size_t start = 0;
    for (size_t comma = userData.find(','); comma != std::string_view::npos;
         comma = userData.find(',', start)) {
        m_texts.emplace_back(userData.substr(start, comma - start));
        start = comma + 1;
    }
    while (static_cast<int>(m_texts.size()) < positions)
        m_texts.emplace_back("0");
}

const std::string* DpiValueTable::find(int code) const {
    if (code < 0 || static_cast<size_t>(code) >= m_texts.size())
        return nullptr;
    return &m_texts[static_cast<size_t>(code)];
}
