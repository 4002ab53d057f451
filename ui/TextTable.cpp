/*
 * The process-wide map from text id to text. LoadFile reads a file and passes it to LoadXml, which
 * parses everything first and then merges it under the exclusive lock. Text, Contains, Entries and
 * Substitute read under the shared lock; the *Locked helpers assume the caller already holds it.
 */
#include "ui/TextTable.h"

#include <algorithm>
#include <pugixml.hpp>

#include "ui/XmlFile.h"

namespace ui {

TextTable& TextTable::Global() {
    static TextTable table;
    return table;
}

LoadResult TextTable::LoadFile(const std::filesystem::path& file) {
    std::string content;
    // A read failure is returned as it is; a parse failure gets the file path put in front of it.
    if (LoadResult r = ReadXmlFile(file, content); !r)
        return r;
    LoadResult r = LoadXml(content);
    if (!r)
        r.error = file.string() + ": " + r.error;
    return r;
}

LoadResult TextTable::LoadXml(std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return LoadResult::Failure(DescribeParseError(xml, parsed));
    pugi::xml_node root = doc.document_element();
    // Parse fully before changing the table, so a bad file changes nothing.
    std::map<std::string, std::string, std::less<>> loaded;
    for (pugi::xml_node node : root.children()) {
        // Non-element children, elements with other names, and "Text" elements lacking "id" or
        // "value" are skipped. Within one file, a repeated id keeps its last value.
        if (node.type() != pugi::node_element || !EqualsIgnoreCase(node.name(), "Text"))
            continue;
        pugi::xml_attribute id = node.attribute("id");
        pugi::xml_attribute value = node.attribute("value");
        if (!id || !value)
            continue;
        loaded[id.value()] = value.value();
    }
    // Readers on job threads see the table before or after this file, never half of it.
    std::unique_lock lock(m_lock);
    for (auto& [id, value] : loaded)
        m_texts[id] = std::move(value);
    return {};
}

std::string TextTable::Text(std::string_view id) const {
    std::shared_lock lock(m_lock);
    return TextLocked(id);
}

bool TextTable::Contains(std::string_view id) const {
    std::shared_lock lock(m_lock);
    return m_texts.find(id) != m_texts.end();
}

std::string TextTable::TextLocked(std::string_view id) const {
    auto it = m_texts.find(id);
    // A missing id yields the id itself, so callers always have something to show.
    return it == m_texts.end() ? std::string(id) : it->second;
}

std::string TextTable::CanonicalIdLocked(std::string_view id) const {
    // "%{9}" names the program's text "*009" when no text is called just "9".
    bool digits = !id.empty() && id.size() <= 3 &&
                  std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || m_texts.find(id) != m_texts.end())
        return std::string(id);
    std::string canonical("*");
    canonical.append(3 - id.size(), '0');
    canonical.append(id);
    return canonical;
}

std::string TextTable::Substitute(std::string_view source) const {
    // One lock for the whole text, so a language load cannot split it between two languages.
    std::shared_lock lock(m_lock);
    std::string out;
    out.reserve(source.size());
    size_t i = 0;
    while (i < source.size()) {
        // An unterminated "%{" stops the scan, and the rest is copied unchanged. Replacement texts
        // are not scanned again, so a "%{" inside them stays literal.
        size_t start = source.find("%{", i);
        if (start == std::string_view::npos)
            break;
        size_t end = source.find('}', start + 2);
        if (end == std::string_view::npos)
            break;
        out.append(source.substr(i, start - i));
        out += TextLocked(CanonicalIdLocked(source.substr(start + 2, end - start - 2)));
        i = end + 1;
    }
    out.append(source.substr(i));
    return out;
}

}  // namespace ui
