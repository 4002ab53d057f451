// Names compare as Windows compares file names: group files and macro names alike.
#include <gtest/gtest.h>

#include "macros/MacroNames.h"
#include "platform/FileNameCase.h"

namespace {

// Each pair must compare equal exactly when `same` is true. Case is folded letter by letter in
// Latin, Cyrillic, Greek and fullwidth forms, so both σ and the final ς match Σ. ß does not expand
// to SS, accents are not dropped (Cafe against Café), simplified and traditional characters stay
// apart, and names of different length never match.
TEST(FileNameCase, NamesAlikeInCaseAreOneNameInEveryCoveredScript) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    for (const Case& c : {
             Case{"Shooter", "SHOOTER", true},
             Case{"shooter.hex", "Shooter.HEX", true},
             Case{"Игры", "ИГРЫ", true},
             Case{"ёж", "ЁЖ", true},
             Case{"Ωμέγα", "ΩΜΈΓΑ", true},
             Case{"σοφός", "ΣΟΦΌΣ", true},  // final sigma
             Case{"Café", "CAFÉ", true},
             Case{"ÿ", "Ÿ", true},
             Case{"Łódź", "ŁÓDŹ", true},
             Case{"Việt", "VIỆT", true},
             Case{"ｆｕｌｌ", "ＦＵＬＬ", true},
             Case{"设置", "设置", true},
             Case{"ทดสอบ", "ทดสอบ", true},
             Case{"Straße", "STRASSE", false},
             Case{"Cafe", "Café", false},
             Case{"设置", "設置", false},
             Case{"a\xFF", "A\xFF", true},  // bytes that are no UTF-8 stay as they are
             Case{"ab", "abc", false},
         })
        EXPECT_EQ(platform::sameFileName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(MacroNames, TakenAndFreeWithoutRegardToCase) {
    MacroList list;
    for (const char* n : {"Burst", "Игры"})
        list.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {}, -1}));
    EXPECT_TRUE(macroNameTaken(list, "burst"));
    EXPECT_TRUE(macroNameTaken(list, "иГРЫ"));
    // Passing Burst's own record leaves it out of the search, so renaming a macro to another
    // capitalisation of its own name is allowed.
    EXPECT_FALSE(macroNameTaken(list, "burst", list[0].get())) << "its own name in other capitals";
    EXPECT_FALSE(macroNameTaken(list, "Spray"));
    MacroList twins, fresh;
    for (const char* n : {"jump", "JUMP"})
        twins.push_back(std::make_unique<MacroRecord>(MacroRecord{n, {}, -1}));
    fresh.push_back(std::make_unique<MacroRecord>(MacroRecord{"duck", {}, -1}));
    // A new set whose own names clash only in case is refused, even against an empty list.
    EXPECT_FALSE(macroNamesFree(twins, MacroList{}));
    EXPECT_TRUE(macroNamesFree(fresh, list));
    MacroGroupMap groups;
    groups["Shooter.hex"] = std::move(list);
    // The group map's keys compare the same way, so a file name in other capitals finds the same
    // group. A name search over the map looks through every group's list.
    EXPECT_TRUE(groups.contains("SHOOTER.hex")) << "one group file, however it is written";
    EXPECT_TRUE(macroNameTaken(groups, "BURST"));
}

}  // namespace
