/*
 * Checks FamilyTable, a constexpr table built from kFourByteMice and a list of entries and keyed
 * by Family, and it checks the family registry. covers, find and operator[] must each return a
 * family's own entry whatever order the entries were listed in. find gives nullptr for a family
 * with no entry, and operator[] stops the program. Iteration yields entries in family order. The
 * last test checks that each registry row derives its export suffix, open function and library
 * name from its code.
 */
#include <gtest/gtest.h>

#include "device/FamilyRegistry.h"
#include "device/FamilyTable.h"

namespace {

// The family field lets each lookup be checked against the family asked for, so a lookup that
// returns a neighbour's entry fails.
struct Limits {
    Family family;
    int profiles;
};

// Listed out of family order on purpose: lookups and iteration must not depend on it.
constexpr FamilyTable<Limits> kMiceLimits(kFourByteMice, {
                                                             {.family = Family::M72, .profiles = 2},
                                                             {.family = Family::M41, .profiles = 3},
                                                             {.family = Family::M43, .profiles = 4},
                                                         });

// covers is asserted first, so a missing family stops the loop before operator[] would abort the
// program. Then the entry found must carry that family and its own profile count.
TEST(FamilyTableTest, EachCoveredFamilyFindsItsOwnEntry) {
    const struct {
        Family family;
        int profiles;
    } cases[] = {{Family::M41, 3}, {Family::M43, 4}, {Family::M72, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(kMiceLimits.covers(c.family)) << familyInfo(c.family).code;
        EXPECT_EQ(kMiceLimits[c.family].family, c.family);
        EXPECT_EQ(kMiceLimits[c.family].profiles, c.profiles) << familyInfo(c.family).code;
    }
    // static_assert proves operator[] works in a constant expression on the constexpr table.
    static_assert(kMiceLimits[Family::M43].profiles == 4, "lookups work at compile time too");
}

TEST(FamilyTableTest, AFamilyWithoutEntryGetsNoOtherFamilysEntry) {
    // These families have no entry, so find must give nullptr rather than some nearby entry.
    for (Family family : {Family::K30, Family::M20, Family::M20_Driver}) {
        EXPECT_FALSE(kMiceLimits.covers(family)) << familyInfo(family).code;
        EXPECT_EQ(kMiceLimits.find(family), nullptr) << familyInfo(family).code;
    }
}

TEST(FamilyTableDeathTest, IndexingAFamilyWithoutEntryStopsTheProgram) {
    // The expected message carries Family::K30's number as operator[] prints it.
    EXPECT_DEATH((void)kMiceLimits[Family::K30], "no entry for family 0");
}

TEST(FamilyTableTest, IteratesInFamilyOrder) {
    std::vector<Family> order;
    for (const Limits& entry : kMiceLimits)
        order.push_back(entry.family);
    // Entries were listed M72, M41, M43 but must come out M41, M43, M72.
    EXPECT_EQ(order, (std::vector<Family>{Family::M41, Family::M43, Family::M72}));
}

TEST(FamilyTableTest, RegistryNamesEachFamilysPageAndNotifications) {
    // The main window and the pages meet on these names; a slip in one row breaks one family.
    for (const FamilyInfo& info : kFamilies) {
        const std::string code(info.code);
        // K30 is the one family whose suffix is empty. Every other family's suffix is an
        // underscore plus its code, so a code X gives _X.
        EXPECT_EQ(info.exportSuffix, info.family == Family::K30 ? "" : "_" + code);
        // The open function name is a fixed prefix plus that suffix, so K30's is the bare prefix.
        EXPECT_EQ(info.openFunction, "InitMCUDevice" + std::string(info.exportSuffix));
        EXPECT_EQ(info.libraryName, "Corvane_" + code);
    }
    // Notification names are not derived from the code, so one row is checked against its literal
    // strings.
    EXPECT_EQ(familyInfo(Family::M20_Driver).readNotification, "READ_M20_DRIVER_DATA");
    EXPECT_EQ(familyInfo(Family::M20_Driver).lostNotification, "M20_DRIVER_Connet_Error");
}

}  // namespace
