/*
 * Keeps the shown language name and a five-text snapshot behind one mutex, so any thread may read
 * them; the name is resolved through the global text table on every read.
 */
#include "keys/CurrentLanguage.h"

#include <mutex>

#include "ui/TextTable.h"
#include "ui/XmlFile.h"

namespace {

std::mutex g_mutex;
std::string g_name;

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
    // The name is copied under the lock and substituted after it, keeping the table lookup outside
    // the mutex.
    return ui::TextTable::Global().Substitute(raw);
}

bool isFrenchKeyboardLayout() {
    std::string name = currentLanguageName();
    if (name.empty())
        return false;
    return ui::EqualsIgnoreCase(name, ui::Text("*200"));
}

namespace {
CachedLanguageTexts g_cached;
}

void refreshCachedLanguageTexts() {
    // The texts are looked up before locking; only the swap into the snapshot is guarded.
    CachedLanguageTexts fresh{ui::Text("*015"), ui::Text("*016"), ui::Text("*017"), ui::Text("*195"),
                              ui::Text("*196")};
    std::lock_guard lock(g_mutex);
    g_cached = std::move(fresh);
}

CachedLanguageTexts cachedLanguageTexts() {
    std::lock_guard lock(g_mutex);
    return g_cached;
}
