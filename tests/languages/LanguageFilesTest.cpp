// The language files shipped in res/Skin/Languages: every one loads, defines exactly the ids
// of English.xml with non-empty texts, keeps the English placeholders and markup, and covers
// every id the program and its skins ask for.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ui/TextTable.h"
#include "ui/XmlFile.h"

namespace {

namespace fs = std::filesystem;

// Directory fixed at build time; every file path below is joined onto it.
const fs::path kLanguagesDir = TALVORAN_LANGUAGES_DIR;
// Other files are checked against this file's ids, placeholders and markup.
const char* const kReference = "English.xml";

// The files the language choice of the main window offers.
const char* const kLanguageFiles[] = {
    "CA-French.xml", "Denmark.xml", "English.xml", "EU-French.xml",  "Finland.xml",
    "Germany.xml",   "Norway.xml",  "Poland.xml",  "Portuguese.xml", "Russian.xml",
    "SC.xml",        "Spanish.xml", "Sweden.xml",  "TC.xml",         "Thailand.xml",
};

struct RequiredId {
    const char* id;
    // Where the id is shown; it is used only in failure messages.
    const char* user;
};

// Ids the code and the skins look up; a file missing one shows the bare id (or, after a
// switch, the previous language's text) in that place.
const RequiredId kRequiredIds[] = {
    {"*009", "K30 key dialog: current assignment"},
    {"*015", "cached macro event text"},
    {"*016", "cached macro event text"},
    {"*017", "cached macro event text"},
    {"*019", "consumer usage 0x00B5"},
    {"*020", "consumer usage 0x00B6"},
    {"*021", "consumer usage 0x00B7"},
    {"*022", "consumer usage 0x00CD"},
    {"*023", "consumer usage 0x00E2"},
    {"*024", "consumer usage 0x00E9"},
    {"*025", "consumer usage 0x00EA"},
    {"*026", "multimedia list item"},
    {"*027", "consumer usage 0x018A"},
    {"*028", "consumer usage 0x0192"},
    {"*029", "consumer usage 0x0194"},
    {"*030", "consumer usage 0x0221"},
    {"*031", "consumer usage 0x0223"},
    {"*032", "consumer usage 0x0224"},
    {"*033", "consumer usage 0x0225"},
    {"*034", "consumer usage 0x0226"},
    {"*035", "consumer usage 0x0227"},
    {"*036", "consumer usage 0x022A"},
    {"*039", "K30 key dialog: macro key"},
    {"*042", "record button, idle"},
    {"*043", "record button, recording"},
    {"*054", "left button"},
    {"*055", "right button"},
    {"*056", "middle button"},
    {"*078", "back button"},
    {"*079", "forward button"},
    {"*080", "message: no free macro slot"},
    {"*081", "message: device not connected"},
    {"*083", "message: image transfer failed"},
    {"*088", "main window title"},
    {"*089", "assignment text"},
    {"*090", "assignment text"},
    {"*091", "assignment text"},
    {"*092", "assignment text"},
    {"*093", "assignment text"},
    {"*094", "assignment text"},
    {"*095", "assignment text"},
    {"*096", "assignment text"},
    {"*097", "assignment text"},
    {"*098", "assignment text"},
    {"*099", "assignment text: Win+D"},
    {"*100", "gun preset 0"},
    {"*101", "gun preset 1"},
    {"*102", "gun preset 2"},
    {"*103", "gun preset 3"},
    {"*104", "gun preset 4"},
    {"*105", "gun preset 5"},
    {"*106", "gun preset 6"},
    {"*115", "assignment text"},
    {"*116", "assignment text"},
    {"*119", "assignment text"},
    {"*120", "assignment text"},
    {"*121", "assignment text"},
    {"*122", "fire key 1"},
    {"*123", "fire key 2"},
    {"*124", "fire key 3"},
    {"*125", "assignment text"},
    {"*126", "assignment text"},
    {"*127", "assignment text"},
    {"*128", "assignment text"},
    {"*129", "assignment text"},
    {"*130", "built-in left click"},
    {"*131", "M72 gun preset 143"},
    {"*183", "message: last left click"},
    {"*195", "cached macro event text"},
    {"*196", "cached macro event text"},
    {"*200", "French keyboard layout name"},
    {"*300", "main window: device label"},
    {"*301", "main window: language label"},
    {"*302", "close button"},
    {"*303", "minimise button"},
    {"*304", "progress window title"},
    {"*305", "progress window text"},
    {"*306", "OK button"},
    {"*307", "Cancel button"},
    {"*308", "colour picker title"},
    {"*309", "colour picker: lightness"},
    {"*310", "colour picker: red"},
    {"*311", "colour picker: green"},
    {"*312", "colour picker: blue"},
    {"*313", "colour picker: current colour"},
    {"*314", "main window subtitle"},
    {"*315", "main window: not connected"},
    {"*316", "main window: connected"},
};

using Texts = std::map<std::string, std::string, std::less<>>;

// Loads through the program's own TextTable so parsing rules match. A failed load is recorded as a
// failure, and the test goes on with the table's entries.
Texts Load(const std::string& file) {
    ui::TextTable table;
    ui::LoadResult r = table.LoadFile(kLanguagesDir / file);
    EXPECT_TRUE(r) << r.error;
    return table.Entries();
}

std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids)
        out += (out.empty() ? "" : " ") + id;
    // "none" keeps a failure message readable when one of the two lists is empty.
    return out.empty() ? "none" : out;
}

// printf placeholders in order (their order is the argument order). The space flag is left
// out so that French "100 % de" is not taken for one.
std::vector<std::string> Placeholders(const std::string& text) {
    // Matches flags from -+#0 only, then width, precision, an ll/l/h length and a conversion.
    // "%-5.2ld" is one placeholder, while "% de" is not, because the space breaks the match.
    static const std::regex kPrintf(R"(%[-+#0]*[0-9]*(?:\.[0-9]+)?(?:ll|l|h)?[diuxXsc])");
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), kPrintf), end; it != end; ++it)
        found.push_back(it->str());
    return found;
}

// Toolkit markup ("{x 4}", "{i icons.png 18 %d}", "%{*054}"), in any order.
std::multiset<std::string> Markup(const std::string& text) {
    // Matches an optional % and then braces with no nested braces, kept whole, so "%{*054}" is one
    // match. A multiset lets order differ between languages but not counts.
    static const std::regex kMarkup(R"(%?\{[^{}]*\})");
    std::multiset<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), kMarkup), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xxxxxxx is 1, 110xxxxx is 2,
        // 1110xxxx is 3 and 11110xxx is 4. Any other lead byte, such as 0xFF, gives 0 and fails.
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 0;
        // Also fails when a sequence would run past the end of the string.
        if (len == 0 || i + len > s.size())
            return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2)
                return false;
        i += len;
    }
    return true;
}

class LanguageFile : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(kLanguagesDir / GetParam()))
            << "missing language file " << GetParam();
        m_texts = Load(GetParam());
        m_english = Load(kReference);
        // An empty table would let every per-id test pass with nothing checked, so it stops the
        // test here.
        ASSERT_FALSE(m_texts.empty()) << GetParam() << " defines no text";
        ASSERT_FALSE(m_english.empty());
    }
    Texts m_texts;
    Texts m_english;
};

TEST_P(LanguageFile, EachIdIsWellFormedAndDefinedOnce) {
    // The text table keeps the last of two entries with one id silently; catch that here.
    pugi::xml_document doc;
    // Parsed with pugixml rather than TextTable, so duplicates and missing attributes are still
    // visible.
    ASSERT_TRUE(doc.load_file((kLanguagesDir / GetParam()).c_str()));
    // A star followed by exactly three digits, for example *054.
    static const std::regex kIdForm(R"(\*[0-9]{3})");
    std::set<std::string> seen;
    for (pugi::xml_node node : doc.document_element().children()) {
        // Only Text elements directly under the root are checked, with the name compared without
        // case. Comments and other nodes are skipped.
        if (node.type() != pugi::node_element || !ui::EqualsIgnoreCase(node.name(), "Text"))
            continue;
        std::string id = node.attribute("id").value();
        EXPECT_TRUE(std::regex_match(id, kIdForm)) << "badly formed id \"" << id << "\"";
        EXPECT_TRUE(node.attribute("value")) << id << " has no value attribute";
        // insert's second is false when the id was already in the set.
        EXPECT_TRUE(seen.insert(id).second) << id << " is defined twice";
    }
}

TEST_P(LanguageFile, DefinesExactlyTheIdsOfEnglish) {
    std::vector<std::string> missing, extra;
    for (const auto& [id, text] : m_english)
        if (!m_texts.count(id))
            missing.push_back(id);
    for (const auto& [id, text] : m_texts)
        if (!m_english.count(id))
            extra.push_back(id);
    // Both directions go in one message, so a renamed id shows as one missing and one extra.
    EXPECT_TRUE(missing.empty() && extra.empty())
        << GetParam() << ": missing " << Join(missing) << "; not in " << kReference << ": " << Join(extra);
}

TEST_P(LanguageFile, TextsAreNonEmptyUtf8AndKeepPlaceholdersAndMarkup) {
    for (const auto& [id, text] : m_texts) {
        EXPECT_FALSE(text.empty()) << id << " is empty";
        EXPECT_TRUE(IsValidUtf8(text)) << id << " is not valid UTF-8";
        auto english = m_english.find(id);
        if (english == m_english.end())
            continue;  // reported by DefinesExactlyTheIdsOfEnglish
        // Placeholders must match in order because order is argument order; markup only has to
        // match as a multiset.
        EXPECT_EQ(Placeholders(text), Placeholders(english->second)) << id << ": \"" << text << "\"";
        EXPECT_EQ(Markup(text), Markup(english->second)) << id << ": \"" << text << "\"";
    }
}

TEST_P(LanguageFile, FrenchLayoutNameIsFrench) {
    // The key tables use the French layout when the shown language name equals this text, so
    // it must be the name EU-French.xml is shown under, whatever the current language.
    auto it = m_texts.find("*200");
    ASSERT_NE(it, m_texts.end());
    EXPECT_EQ(it->second, "French");
}

TEST_P(LanguageFile, DefinesEveryIdTheProgramUses) {
    // kRequiredIds is checked apart from English, so an id dropped from English and from every
    // translation still fails.
    for (const RequiredId& required : kRequiredIds)
        EXPECT_TRUE(m_texts.count(required.id))
            << GetParam() << " lacks " << required.id << " (" << required.user << ")";
}

// gtest parameter names may hold only letters, digits and underscores. The name keeps the
// alphanumeric characters before the first dot, so CA-French.xml becomes CAFrench.
std::string FileTestName(const testing::TestParamInfo<const char*>& info) {
    std::string name;
    for (const char* c = info.param; *c && *c != '.'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

// Runs every LanguageFile test once for each listed file.
INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFile, testing::ValuesIn(kLanguageFiles), FileTestName);

TEST(LanguageFiles, TranslationsAreNotCopiesOfEnglish) {
    // Names (gun presets, the title, "French") stay as they are; most texts must not.
    const Texts english = Load(kReference);
    for (const char* file : kLanguageFiles) {
        // English would match itself completely, so it is skipped.
        if (std::string(file) == kReference)
            continue;
        const Texts texts = Load(file);
        size_t same = 0;
        for (const auto& [id, text] : texts) {
            auto it = english.find(id);
            if (it != english.end() && it->second == text)
                ++same;
        }
        // Fewer than a third may match English. For example, 30 identical texts out of 90 fails,
        // since 90 is not below 90.
        EXPECT_LT(same * 3, texts.size())
            << file << ": " << same << " of " << texts.size() << " texts are the English ones";
    }
}

TEST(LanguageFiles, FolderHoldsNoFileOutsideTheList) {
    // A file the language choice does not offer is dead weight or a misspelt name.
    std::set<std::string> listed(std::begin(kLanguageFiles), std::end(kLanguageFiles));
    for (const fs::directory_entry& entry : fs::directory_iterator(kLanguagesDir)) {
        // Only .xml files are checked; the iterator does not descend into subfolders.
        if (entry.path().extension() != ".xml")
            continue;
        EXPECT_TRUE(listed.count(entry.path().filename().string())) << "unlisted " << entry.path().filename();
    }
}

}  // namespace
