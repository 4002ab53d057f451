#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "ui/TextTable.h"

namespace pugi {
struct xml_parse_result;
}

namespace ui {

// Skin and language files are small; anything larger is refused rather than read.
inline constexpr size_t kMaxXmlFileBytes = 4 * 1024 * 1024;

// Reads a whole XML file with a size bound; a missing or oversized file is an error.
LoadResult ReadXmlFile(const std::filesystem::path& file, std::string& content);

// "line L, column C: <pugixml's description>" for a failed parse of `xml`.
std::string DescribeParseError(std::string_view xml, const pugi::xml_parse_result& result);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace ui
