// The packed macro memory of the M20 series: where each macro goes, and which ones fit.
#include <gtest/gtest.h>

#include "macros/PackMacroMemory.h"

namespace {

using Addresses = std::vector<std::optional<uint16_t>>;

// Blocks start at 256, and each takes 32 bytes plus its stream. The address is the block start
// plus 33 on the M20 and plus 32 on the driver. With sizes 10, 20 and 30, the M20 gives 256 + 33 =
// 289, 289 + 10 + 32 = 331 and 331 + 20 + 32 = 383. The added macro's block starts at 412, so 800
// bytes land at 445. They fit because 412 + 800 − 224 = 988 stays within 1024.
TEST(PackMacroMemory, LaysMacrosOutFromOffset256WithTheFamilysAddressOffset) {
    struct Case {
        Family family;
        std::optional<size_t> added;
        Addresses addresses;
        std::optional<uint16_t> addedAddress;
    };
    const std::vector<size_t> sizes = {10, 20, 30};
    const Case cases[] = {
        {Family::M20, std::nullopt, {289, 331, 383}, std::nullopt},
        {Family::M20, 900, {289, 331, 383}, std::nullopt},  // 412 + 900 - 224 > 1024
        {Family::M20, 800, {289, 331, 383}, 445},
        {Family::M20_Driver, 800, {288, 330, 382}, 444},
        {Family::M20_Driver, 40000, {288, 330, 382}, 444},  // the driver's memory is far larger
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(familyInfo(c.family).code) + " adding " +
                     (c.added ? std::to_string(*c.added) : "nothing"));
        const PackedMacros packed = PackMacroMemory(c.family, sizes, c.added);
        EXPECT_EQ(packed.addresses, c.addresses);
        EXPECT_EQ(packed.addedAddress, c.addedAddress);
    }
}

TEST(PackMacroMemory, TheLastByteOfTheLimitStillFits) {
    // A lone macro starts at 256: it fits while 256 + bytes - 224 stays within the limit.
    const std::pair<Family, size_t> limits[] = {{Family::M20, 1024}, {Family::M20_Driver, 40448}};
    for (const auto& [family, limit] : limits) {
        // The limit minus 32: 992 bytes on the M20 and 40416 on the driver.
        const size_t largest = limit + 224 - 256;
        EXPECT_TRUE(PackMacroMemory(family, {}, largest).addedAddress) << familyInfo(family).code;
        EXPECT_FALSE(PackMacroMemory(family, {}, largest + 1).addedAddress) << familyInfo(family).code;
    }
}

TEST(PackMacroMemory, AMacroThatDoesNotFitTakesNoRoom) {
    const std::vector<size_t> sizes = {10, 2000, 20};
    const PackedMacros packed = PackMacroMemory(Family::M20, sizes);
    // The 2000-byte macro gets no address, and the 20-byte one moves up to 331, where the second
    // macro would otherwise go.
    EXPECT_EQ(packed.addresses, (Addresses{289, std::nullopt, 331}));
}

TEST(PackMacroMemoryDeathTest, OnlyTheM20SeriesPacksItsMacros) {
    // A family without packed memory has no traits entry, so the call aborts with a message naming
    // the family's number.
    EXPECT_DEATH((void)macroMemoryTraits(Family::M72), "no entry for family 5");
}

}  // namespace
