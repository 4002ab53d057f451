/*
 * Unit tests of TextTable on its own instance. LoadXml merges Text entries into the table, and
 * Text returns the id itself when the id is absent. A malformed or missing file is reported in
 * LoadResult.error and leaves the table as it was. Substitute replaces each complete %{id} in a
 * string.
 */
#include <gtest/gtest.h>

#include "ui/TextTable.h"

namespace {

TEST(TextTable, SwitchKeepsIdsTheNewFileLacks) {
    ui::TextTable table;
    ASSERT_TRUE(table.LoadXml(
        R"(<Language><Text id="*200" value="Old"/><Text id="*088" value="Title"/></Language>)"));
    // The element name here is TEXT in upper case, and it is still accepted, as the expected
    // "Titel" shows.
    ASSERT_TRUE(table.LoadXml(R"(<Language><TEXT id="*088" value="Titel"/></Language>)"));
    EXPECT_EQ(table.Text("*200"), "Old") << "an id the new language lacks must keep its previous text";
    EXPECT_EQ(table.Text("*088"), "Titel");
}

TEST(TextTable, MissingIdShowsItself) {
    ui::TextTable table;
    EXPECT_EQ(table.Text("*088"), "*088");
}

TEST(TextTable, EntriesWithoutIdOrValueAndOtherElementsAreIgnored) {
    ui::TextTable table;
    ASSERT_TRUE(table.LoadXml(
        R"(<L><Text id="*1"/><Text value="x"/><Note id="*2" value="n"/><Text id="*3" value="ok"/></L>)"));
    EXPECT_EQ(table.Entries().size(), 1u);
    EXPECT_EQ(table.Text("*3"), "ok");
}

TEST(TextTable, MalformedFileChangesNothingAndSaysWhere) {
    ui::TextTable table;
    ASSERT_TRUE(table.LoadXml(R"(<L><Text id="*1" value="kept"/></L>)"));
    ui::LoadResult r = table.LoadXml("<L>\n<Text id=\"*1\" value=\"lost\"/>\n<Text id=</L>");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;
    EXPECT_EQ(table.Text("*1"), "kept");
}

TEST(TextTable, MissingFileIsAClearError) {
    ui::TextTable table;
    ui::LoadResult r = table.LoadFile("/nonexistent/English.xml");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("English.xml"), std::string::npos) << r.error;
}

TEST(TextTable, SubstitutesPercentBraceIds) {
    ui::TextTable table;
    ASSERT_TRUE(table.LoadXml(R"(<L><Text id="*054" value="Left"/></L>)"));
    // An unknown id becomes the id itself, and braces without a leading percent sign are left as
    // written.
    EXPECT_EQ(table.Substitute("%{*054} / %{*999} {x 4}"), "Left / *999 {x 4}");
    EXPECT_EQ(table.Substitute("broken %{*054"), "broken %{*054");
    // The bare 54 is looked up as *054.
    EXPECT_EQ(table.Substitute("%{54}"), "Left") << "a bare number names the program's three-digit id";
}

}  // namespace
