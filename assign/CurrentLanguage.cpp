/*
 * Keeps the shown language name and a set of cached texts behind one mutex, so any thread may set
 * or read them. The stored name has table texts substituted into it only when read, outside the
 * lock. The French layout check compares that name against a table text, ignoring ASCII case. The
 * cached texts change only when refreshCachedLanguageTexts is called after the table changes.
 */
#include "assign/CurrentLanguage.h"

#include <mutex>

#include "ui/TextTable.h"

namespace {

std::mutex g_mutex;
std::string g_name;

bool equalsIgnoreAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

void setCurrentLanguageName(std::string shownName) {
    std::lock_guard lock(g_mutex);
    g_name = std::move(shownName);
}

std::string currentLanguageName() {
    std::string raw;
    {
        std::lock_guard lock(g_mutex);
        raw = g_name;
    }
    // The substitution runs after the lock is released, so table work never holds g_mutex.
    return ui::TextTable::Global().Substitute(raw);
}

bool isFrenchKeyboardLayout() {
    std::string name = currentLanguageName();
    if (name.empty())
        return false;
    return equalsIgnoreAsciiCase(name, ui::Text("*200"));
}

namespace {
CachedLanguageTexts g_cached;
}

void refreshCachedLanguageTexts() {
    // The texts are fetched before locking; only the swap is under the mutex.
    CachedLanguageTexts fresh{ui::Text("*015"), ui::Text("*016"), ui::Text("*017"), ui::Text("*195"),
                              ui::Text("*196")};
    std::lock_guard lock(g_mutex);
    g_cached = std::move(fresh);
}

CachedLanguageTexts cachedLanguageTexts() {
    std::lock_guard lock(g_mutex);
    return g_cached;
}
