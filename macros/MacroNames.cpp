#include "macros/MacroNames.h"

#include "platform/FileNameCase.h"

bool macroNameTaken(const MacroList& list, std::string_view name, const MacroRecord* except) {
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
