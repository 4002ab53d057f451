#include "macros/MacroNames.h"

#include <algorithm>
#include <cctype>

#include "macros/NameField.h"

bool sameMacroName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string freeMacroName(const std::string& name, size_t maxUnits,
                          const std::function<bool(const std::string&)>& taken) {
    const std::u16string base = utf8ToUtf16(name);
    for (int n = 2;; ++n) {
        const std::u16string suffix = utf8ToUtf16(" " + std::to_string(n));
        if (suffix.size() > maxUnits)
            return {};  // no room for any copy name
        std::u16string head = base.substr(0, std::min(base.size(), maxUnits - suffix.size()));
        // Never end on the first half of a surrogate pair.
        if (!head.empty() && head.back() >= 0xD800 && head.back() <= 0xDBFF)
            head.pop_back();
        const std::string candidate = utf16ToUtf8(head + suffix);
        if (!taken(candidate))
            return candidate;
    }
}
