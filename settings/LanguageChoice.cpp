/*
 * Maps a display-language tag to a language file through an ordered prefix table and picks the
 * language to start in. chooseStartLanguage tries the saved file, then the file for the display
 * tag, each only if the exists callback confirms it, and otherwise returns the fallback.
 */
#include "settings/LanguageChoice.h"

#include <cctype>

namespace {

// Most specific first: a tag takes the first entry it starts with.
struct TagFile {
    std::string_view prefix;
    const char* file;
};
constexpr TagFile kTagFiles[] = {
    {"fr-ca", "CA-French.xml"}, {"fr", "EU-French.xml"}, {"sv-fi", "Finland.xml"}, {"sv", "Sweden.xml"},
    {"da", "Denmark.xml"},      {"de", "Germany.xml"},   {"nb", "Norway.xml"},     {"nn", "Norway.xml"},
    {"no", "Norway.xml"},       {"pl", "Poland.xml"},    {"pt", "Portuguese.xml"}, {"ru", "Russian.xml"},
    {"zh-hant", "TC.xml"},      {"zh-tw", "TC.xml"},     {"zh-hk", "TC.xml"},      {"zh-mo", "TC.xml"},
    {"zh", "SC.xml"},           {"es", "Spanish.xml"},   {"th", "Thailand.xml"},   {"en", "English.xml"},
};

bool startsWithTag(const std::string& tag, std::string_view prefix) {
    // "zh" must not take "zhx"; a prefix ends the tag or a subtag.
    return tag.compare(0, prefix.size(), prefix) == 0 &&
           (tag.size() == prefix.size() || tag[prefix.size()] == '-');
}

}  // namespace

std::string languageFileForTag(std::string_view tag) {
    std::string lower;
    // Lowercasing and turning '_' into '-' makes "zh_Hant_TW" read as "zh-hant-tw", which takes
    // TC.xml before the shorter "zh" entry is reached.
    for (char c : tag)
        lower += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const TagFile& entry : kTagFiles)
        if (startsWithTag(lower, entry.prefix))
            return entry.file;
    // No entry matched, for example "ja" or an empty tag.
    return {};
}

std::string chooseStartLanguage(const std::string& saved, std::string_view displayTag,
                                const std::function<bool(const std::string&)>& exists) {
    if (!saved.empty() && exists(saved))
        return saved;
    if (const std::string file = languageFileForTag(displayTag); !file.empty() && exists(file))
        return file;
    return kFallbackLanguageFile;
}
