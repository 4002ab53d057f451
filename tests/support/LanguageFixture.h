#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "keys/CurrentLanguage.h"
#include "ui/TextTable.h"

namespace testing_support {

// Loads a language whose every text 000..299 reads "<prefix>NNN", so a test sees both that
// the right id was asked for and that it came from the current table. English by default.
class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override { useLanguage("en", "English", "French"); }
    void TearDown() override {
        ui::TextTable::Global().Clear();
        setCurrentLanguageName("");
    }

    // Loads texts "<prefix>NNN", names the language `shownName` and text 200 `text200`.
    static void useLanguage(const std::string& prefix, const std::string& shownName,
                            const std::string& text200) {
        std::string xml = "<Language>";
        for (int i = 0; i < 300; ++i) {
            char id[8];
            std::snprintf(id, sizeof id, "*%03d", i);
            std::string value = i == 200 ? text200 : prefix + (id + 1);
            xml += "<Text id=\"" + std::string(id) + "\" value=\"" + value + "\"/>";
        }
        xml += "</Language>";
        ui::TextTable::Global().Clear();
        ASSERT_TRUE(ui::TextTable::Global().LoadXml(xml));
        setCurrentLanguageName(shownName);
    }

    static std::string text(int n) {
        char id[8];
        std::snprintf(id, sizeof id, "*%03d", n);
        return ui::Text(id);
    }
};

}  // namespace testing_support
