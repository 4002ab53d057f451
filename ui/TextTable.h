#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace ui {

// Outcome of reading a file the toolkit depends on; the message says what went wrong.
struct LoadResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static LoadResult Failure(std::string message) { return {false, std::move(message)}; }
};

// The process-wide text table of the current language: text id -> text.
//
// A language file is XML whose root's children named "Text" (any case) carry an "id" and a
// "value" attribute. Loading adds its entries and replaces ids already present; ids the new
// file lacks keep their old texts, so a partly translated language still shows something.
// Looking up an id that no file defined yields the id itself.
// Lookups may run on any thread (job threads format texts) while the UI thread loads: a
// load changes the table under the exclusive lock, every lookup takes the shared one.
class TextTable {
public:
    // The table every window and page reads.
    static TextTable& Global();

    LoadResult LoadFile(const std::filesystem::path& file);
    LoadResult LoadXml(std::string_view xml);

    // The text of `id`, or `id` itself when no loaded file defines it.
    std::string Text(std::string_view id) const;
    bool Contains(std::string_view id) const;

    // Replaces every "%{id}" in `text` by the text of that id; other text is kept as is.
    // A reference by bare number ("%{9}") means the program's text "*009".
    std::string Substitute(std::string_view text) const;

    void Clear() {
        std::unique_lock lock(m_lock);
        m_texts.clear();
    }
    // A copy of every entry.
    std::map<std::string, std::string, std::less<>> Entries() const {
        std::shared_lock lock(m_lock);
        return m_texts;
    }

private:
    // Callers hold m_lock (shared or exclusive).
    std::string TextLocked(std::string_view id) const;
    std::string CanonicalIdLocked(std::string_view id) const;
    mutable std::shared_mutex m_lock;
    std::map<std::string, std::string, std::less<>> m_texts;
};

// The text of an id in the current language: TextTable::Global().Text(id).
inline std::string Text(std::string_view id) {
    return TextTable::Global().Text(id);
}
// Older spelling, kept until code written against it has moved to Text().
inline std::string text(std::string_view id) {
    return Text(id);
}

}  // namespace ui
