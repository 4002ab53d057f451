/*
 * Compares, tests and makes macro names with the case folding used for file names. Checks run over
 * one list or over every group of the folder page, and can skip one record by pointer identity.
 * Whole incoming batches are also checked for clashes among themselves.
 */
#include "macros/MacroNames.h"

#include <algorithm>

#include "macros/NameField.h"
#include "platform/FileNameCase.h"

bool sameMacroName(std::string_view a, std::string_view b) {
    return platform::sameFileName(a, b);
}

std::string freeMacroName(const std::string& name, size_t maxUnits,
                          const std::function<bool(const std::string&)>& taken) {
    const std::u16string base = utf8ToUtf16(name);
    // The loop has no bound; it ends only when taken returns false or when the suffix outgrows
    // maxUnits.
    for (int n = 2;; ++n) {
        const std::u16string suffix = utf8ToUtf16(" " + std::to_string(n));
        if (suffix.size() > maxUnits)
            return {};  // no room for any copy name
        // With maxUnits 6, Burst gets the two-unit suffix " 2" and is cut to Burs, giving "Burs
        // 2".
        std::u16string head = base.substr(0, std::min(base.size(), maxUnits - suffix.size()));
        // Never end on the first half of a surrogate pair.
        if (!head.empty() && head.back() >= 0xD800 && head.back() <= 0xDBFF)
            head.pop_back();
        const std::string candidate = utf16ToUtf8(head + suffix);
        if (!taken(candidate))
            return candidate;
    }
}

bool macroNameTaken(const MacroList& list, std::string_view name, const MacroRecord* except) {
    // The key of the name is computed once and compared with each macro's key.
    const std::string key = platform::fileNameKey(name);
    for (const auto& macro : list)
        if (macro.get() != except && platform::fileNameKey(macro->name) == key)
            return true;
    return false;
}

bool macroNameTaken(const MacroGroupMap& groups, std::string_view name, const MacroRecord* except) {
    for (const auto& [key, macros] : groups)
        if (macroNameTaken(macros, name, except))
            return true;
    return false;
}

namespace {

template <typename Existing>
bool namesFree(const MacroList& incoming, const Existing& existing) {
    for (size_t i = 0; i < incoming.size(); ++i) {
        const std::string& name = incoming[i]->name;
        if (macroNameTaken(existing, name))
            return false;
        // Each incoming name is also checked against the names before it, which catches two alike
        // within the batch.
        for (size_t j = 0; j < i; ++j)
            if (platform::sameFileName(incoming[j]->name, name))
                return false;
    }
    return true;
}

}  // namespace

bool macroNamesFree(const MacroList& incoming, const MacroList& existing) {
    return namesFree(incoming, existing);
}

bool macroNamesFree(const MacroList& incoming, const MacroGroupMap& existing) {
    return namesFree(incoming, existing);
}
