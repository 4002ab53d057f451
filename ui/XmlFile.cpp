/*
 * Helpers for XML files. ReadXmlFile reads a whole file into a string after checking its size
 * against kMaxXmlFileBytes. DescribeParseError turns pugixml's byte offset into a line and column,
 * and EqualsIgnoreCase compares ASCII text without regard to case.
 */
#include "ui/XmlFile.h"

#include <fstream>
#include <pugixml.hpp>

namespace ui {

LoadResult ReadXmlFile(const std::filesystem::path& file, std::string& content) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return LoadResult::Failure(file.string() + ": cannot open file");
    // The size comes from the file system before the file is opened, so an oversized file is
    // refused without being read.
    if (size > kMaxXmlFileBytes)
        return LoadResult::Failure(file.string() + ": file is too large");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return LoadResult::Failure(file.string() + ": cannot open file");
    content.assign(static_cast<size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(size));
    // Trims the string to the bytes actually read, in case the file shrank after its size was
    // taken.
    content.resize(static_cast<size_t>(in.gcount()));
    return {};
}

std::string DescribeParseError(std::string_view xml, const pugi::xml_parse_result& result) {
    size_t line = 1, column = 1;
    size_t end = std::min(static_cast<size_t>(result.offset), xml.size());
    for (size_t i = 0; i < end; ++i) {
        if (xml[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           result.description();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded; every other byte, including those of multi-byte UTF-8
        // characters, must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace ui
