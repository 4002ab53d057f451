/*
 * Loads a skin layout XML into a pugixml document once, in the constructor, and answers queries
 * about elements identified by their name attribute. Every query goes through Document::find,
 * which searches the whole tree in document order for the first element whose "name" matches
 * without case. A missing element gives a null node, and its attributes and children iterate as
 * empty, so each query then returns its empty answer.
 */
#include "ui/LayoutScan.h"

#include <pugixml.hpp>

#include "ui/Geometry.h"
#include "ui/PaintManager.h"
#include "ui/XmlFile.h"

namespace ui {

struct LayoutScan::Document {
    pugi::xml_document xml;

    pugi::xml_node find(std::string_view name) const {
        return xml.find_node([name](const pugi::xml_node& node) {
            // Only the first attribute spelled "name" in any case is compared; an element without
            // one never matches.
            for (pugi::xml_attribute a : node.attributes())
                if (EqualsIgnoreCase(a.name(), "name"))
                    return EqualsIgnoreCase(a.value(), name);
            return false;
        });
    }
};

LayoutScan::LayoutScan(std::string_view skinFile) : m_document(std::make_unique<Document>()) {
    std::string content;
    // An unreadable file leaves the document empty, so every query answers as for a missing
    // element.
    if (ReadXmlFile(CPaintManagerUI::ResolveSkinPath(skinFile), content))
        m_document->xml.load_buffer(content.data(), content.size());
}

LayoutScan::~LayoutScan() = default;

bool LayoutScan::has(std::string_view name) const {
    return static_cast<bool>(m_document->find(name));
}

std::string LayoutScan::attribute(std::string_view name, std::string_view attribute) const {
    for (pugi::xml_attribute a : m_document->find(name).attributes())
        if (EqualsIgnoreCase(a.name(), attribute))
            return a.value();
    return {};
}

int LayoutScan::childCount(std::string_view name) const {
    int count = 0;
    for (pugi::xml_node child : m_document->find(name).children())
        count += child.type() == pugi::node_element ? 1 : 0;
    return count;
}

bool LayoutScan::visible(std::string_view name) const {
    const std::string value = attribute(name, "visible");
    // The result is true for a found element that has no visible attribute, or one that ParseBool
    // accepts.
    return has(name) && (value.empty() || ParseBool(value));
}

}  // namespace ui
