// Macro storage of the simulated mice: the M41/M43/M72 macro table and the M20 macro
// memory by address, and the fire macro records of each family.

#include <gtest/gtest.h>

#include "tests/support/SimulatorFixture.h"

using contract::M20Export;
using contract::MouseExport;
using contract::u8;
using testing_support::SimulatorTest;

namespace {

// Builds a macro whose data is `length` copies of `fill`, so each macro can be told apart by its
// bytes; the last field is -1.
DeviceMacro macro(const char16_t* name, size_t length, uint8_t fill) {
    return {name, std::vector<uint8_t>(length, fill), -1};
}

}  // namespace

// The same sequence runs on each table family in turn. Deleting position 0 must shift the later
// macros down. Their data stays the same, but their device index changes, so the index a read
// reports is where the macro now lies, not a fixed id.
TEST_F(SimulatorTest, DeletingAMacroMovesTheDeviceIndexOfLaterOnes) {
    for (const Family family : {Family::M41, Family::M43, Family::M72}) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        ASSERT_EQ(open(family), 0);
        ASSERT_TRUE(manager().writeMacro(family, -1, macro(u"First", 10, 1)));
        ASSERT_TRUE(manager().writeMacro(family, -1, macro(u"Second", 20, 2)));
        ASSERT_TRUE(manager().writeMacro(family, -1, macro(u"Third", 30, 3)));
        std::vector<DeviceMacro> before;
        manager().readMacros(family, before);
        ASSERT_EQ(before.size(), 3u);

        // Of the three macros, removing position 0 leaves Second at position 0 and Third at
        // position 1, so position 2 is out of range afterwards.
        EXPECT_TRUE(manager().deleteMacro(family, 0));
        std::vector<DeviceMacro> after;
        manager().readMacros(family, after);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0].name, u"Second");
        EXPECT_EQ(after[0].data, before[1].data);
        // Same data as before[1] but a different index: the rename below must use the index from
        // the latest read, not the one from before the delete.
        EXPECT_NE(after[0].deviceIndex, before[1].deviceIndex);
        EXPECT_NE(after[1].deviceIndex, before[2].deviceIndex);
        EXPECT_FALSE(manager().deleteMacro(family, 2)) << "there is no third macro any more";

        // Rename by device index.
        EXPECT_TRUE(manager().renameMacro(family, after[1].deviceIndex, u"Renamed"));
        // One past the last macro's device index names no macro, so the rename has to fail and
        // change nothing.
        EXPECT_FALSE(manager().renameMacro(family, after[1].deviceIndex + 1, u"Nowhere"));
        manager().readMacros(family, after);
        EXPECT_EQ(after[1].name, u"Renamed");
        // Deletes from the front until deleteMacro reports false, which leaves this family's table
        // empty.
        while (manager().deleteMacro(family, 0)) {
        }
    }
}

TEST_F(SimulatorTest, MacroLengthCheckAndTableCapacity) {
    ASSERT_EQ(open(Family::M72), 0);
    // check(position, length) asks whether the macro at `position` may be changed to `length`
    // bytes; 0 means the library allows it.
    const auto check = [&](int position, int length) {
        return manager().mouse<MouseExport::Device_Check_Change_Macro_Length>(Family::M72, position, length);
    };
    // 488 bytes is the largest M72 macro this test expects: the 489-byte check below is refused.
    ASSERT_TRUE(manager().writeMacro(Family::M72, -1, macro(u"Big", 488, 7)));
    EXPECT_EQ(check(0, 300), 0);
    EXPECT_NE(check(0, 489), 0) << "longer than an M72 macro can be";
    EXPECT_NE(check(1, 10), 0) << "no macro at position 1";
    // Two 488-byte macros take 976 bytes. A third would need 1464, and growing macro 1 by 200
    // would need 1176. Both are over the table size, so both are refused.
    ASSERT_TRUE(manager().writeMacro(Family::M72, -1, macro(u"Big2", 488, 8)));
    // The table holds about 1100 bytes: a third big macro does not fit.
    EXPECT_FALSE(manager().writeMacro(Family::M72, -1, macro(u"Big3", 488, 9)));
    EXPECT_NE(check(1, 488 + 200), 0);
    std::vector<DeviceMacro> macros;
    manager().readMacros(Family::M72, macros);
    // The refused third write must leave nothing behind: there are still two macros, and the
    // second still holds its 488 bytes of 8.
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1].data, std::vector<uint8_t>(488, 8));
}

TEST_F(SimulatorTest, M20MacroMemoryIsAddressedByByteAndPaddingDoesNotSpill) {
    // Three macros of 10, 20 and 30 bytes packed from offset 256 lie at 289, 331 and 383.
    for (const Family family : {Family::M20, Family::M20_Driver}) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        ASSERT_EQ(open(family), 0);
        // The M20_Driver's three addresses are 288, 330 and 382.
        const int shift = family == Family::M20 ? 0 : -1;  // the driver's addresses are one lower
        const std::array<int, 3> addresses = {289 + shift, 331 + shift, 383 + shift};
        const std::array<int, 3> lengths = {10, 20, 30};
        for (int i = 0; i < 3; ++i) {
            // Each macro is filled with its own byte (0x40, 0x41, 0x42), so a read that returns
            // another macro's bytes shows up at data[0].
            std::vector<uint8_t> data(lengths[i], static_cast<uint8_t>(0x40 + i));
            // The header counts the bytes after it: one length byte on the M20, two on the driver.
            if (family == Family::M20) {
                // For example, the 10-byte M20 macro gets 8 here, and the driver's 10-byte macro
                // gets 0 and 7.
                data[1] = static_cast<uint8_t>(lengths[i] - 2);
            } else {
                data[1] = 0;
                data[2] = static_cast<uint8_t>(lengths[i] - 3);
            }
            manager().writeM20Macro(family, addresses[i], {u"M" + std::u16string(1, u'0' + i), data, -1});
        }
        for (int i = 0; i < 3; ++i) {
            DeviceMacro back;
            ASSERT_TRUE(manager().readM20Macro(family, addresses[i], back)) << "macro " << i;
            EXPECT_EQ(back.name, u"M" + std::u16string(1, u'0' + i));
            ASSERT_EQ(back.data.size(), static_cast<size_t>(lengths[i]));
            // Only byte 0 is checked, because the header bytes were overwritten. It still holds
            // this macro's fill only if no later write touched this address range.
            EXPECT_EQ(back.data[0], 0x40 + i) << "a later write's padding overwrote macro " << i;
        }
        DeviceMacro none;
        // 100 lies below offset 256, where the macro memory starts. 600 lies past the last macro,
        // which ends at 383 + 30 = 413, so nothing is stored there.
        EXPECT_FALSE(manager().readM20Macro(family, 100, none)) << "below the macro memory";
        EXPECT_FALSE(manager().readM20Macro(family, 600, none)) << "nothing stored there";
    }
    // Beyond the end of the M20 macro memory.
    std::array<u8, 32> name{};
    std::array<u8, 224> events{};
    // events[1] is the M20 header's length byte, as in the writes above. A 200-byte body written
    // at 1400 must be refused with a nonzero result.
    events[1] = 200;
    EXPECT_NE(
        manager().m20<M20Export::Device_Set_Macro_Buffer>(Family::M20, 1400, name.data(), events.data()), 0);
}

TEST_F(SimulatorTest, FireMacroRecordsHaveTheFamilysCommandSize) {
    struct Case {
        Family family;
        int commandBytes;
        int buffers;
    };
    // commandBytes is how many of the buffer's command bytes the family keeps, and buffers is how
    // many fire buffers it has. Index buffers - 1 is the last valid buffer, and index buffers is
    // one past it.
    const Case cases[] = {{Family::M72, 24, 7}, {Family::M43, 32, 10}, {Family::M41, 24, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(familyInfo(c.family).code));
        ASSERT_EQ(open(c.family), 0);
        FireMacroBuffer written;
        written.xCorrection = -3;
        written.yCorrection = 5;
        written.red = 10;
        written.green = 20;
        written.blue = 30;
        for (size_t i = 0; i < written.commands.size(); ++i)
            written.commands[i] = static_cast<uint8_t>(0x80 + i);
        ASSERT_TRUE(manager().writeFireMacro(c.family, c.buffers - 1, written));
        EXPECT_FALSE(manager().writeFireMacro(c.family, c.buffers, written));

        FireMacroBuffer back;
        // Prefilled with 0xEE, so any command byte the read does not copy keeps that value. For
        // the M72, bytes 0..23 come back as 0x80..0x97 and bytes 24..31 stay 0xEE.
        back.commands.fill(0xEE);
        ASSERT_TRUE(manager().readFireMacro(c.family, c.buffers - 1, back));
        EXPECT_EQ(back.xCorrection, -3);
        EXPECT_EQ(back.yCorrection, 5);
        EXPECT_EQ(back.blue, 30);
        for (int i = 0; i < 32; ++i) {
            const uint8_t expected = i < c.commandBytes ? static_cast<uint8_t>(0x80 + i) : 0xEE;
            EXPECT_EQ(back.commands[i], expected) << "command byte " << i;
        }
    }
}

TEST_F(SimulatorTest, M41LightStripVariantHasSevenFireBuffersAndTwoProfiles) {
    // The variant is set on the simulator before open, so the opened device reports it through
    // ReadDeviceData's out parameter.
    control(Family::M41).setVariant(1);
    ASSERT_EQ(open(Family::M41), 0);
    int variant = -1;
    EXPECT_EQ(manager().callAs<contract::FnReadWithVariant>(
                  Family::M41, static_cast<int>(MouseExport::ReadDeviceData), &variant),
              0);
    EXPECT_EQ(variant, 1);
    FireMacroBuffer buffer;
    // Variant 1 has fire buffers 0..6, whereas the plain M41 in the test above has 10. Key mode 2
    // and key map 2 are refused because only profiles 0 and 1 exist.
    EXPECT_TRUE(manager().readFireMacro(Family::M41, 6, buffer));
    EXPECT_FALSE(manager().readFireMacro(Family::M41, 7, buffer));
    EXPECT_FALSE(manager().writeKeyMode(Family::M41, 2));
    std::vector<KeyBytes> keys;
    EXPECT_FALSE(manager().readKeyAssignments(Family::M41, 2, 1, keys)) << "no third key map";

    // Strip entries are three bytes each. Entry 31 is accepted and entry 32 is refused.
    EXPECT_TRUE(manager().writeStripEntry(31, {1, 2, 3}));
    std::array<uint8_t, 3> entry{};
    EXPECT_TRUE(manager().readStripEntry(31, entry));
    EXPECT_EQ(entry, (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_FALSE(manager().readStripEntry(32, entry));
}

TEST_F(SimulatorTest, TheDriverOpensOnlyWithARecordAsItsDeviceCodeAndKeepsIt) {
    const Family driver = Family::M20_Driver;
    const uint16_t pid = familyInfo(driver).productId;
    // The driver opens only with a code it accepts. The accepted code is then stored at bytes
    // 160..163 of the device image.
    EXPECT_NE(manager().open(driver, pid, 0, DriverCode{0, 0, 0, 0}), 0)
        << "a zero code names no lighting mode";
    EXPECT_NE(manager().open(driver, pid, 0, DriverCode{0x07, 0x02, 0xFF, 0x04}), 0) << "there is no level 8";
    ASSERT_EQ(manager().open(driver, pid, 0, DriverCode{0x32, 0x0D, 0x77, 0x09}), 0);
    std::vector<uint8_t> image(contract::kDriverImageSize, 0);
    ASSERT_EQ(manager().m20<M20Export::Device_Get_Device_Data>(driver, image.data(),
                                                               static_cast<int>(image.size())),
              0);
    EXPECT_EQ((std::vector<uint8_t>(image.begin() + 160, image.begin() + 164)),
              (std::vector<uint8_t>{0x32, 0x0D, 0x77, 0x09}));

    // An open that names no code (the hot-plug probe) passes the code the model published.
    const DriverCode published = driverDeviceCode();
    // Without a code, open falls back to the published one. The previously published code is saved
    // first and restored at the end, so later tests see it unchanged.
    publishDriverDeviceCode({0x04, 0x06, 0x00, 0x11});
    ASSERT_EQ(manager().open(driver, pid), 0);
    ASSERT_EQ(manager().m20<M20Export::Device_Get_Device_Data>(driver, image.data(),
                                                               static_cast<int>(image.size())),
              0);
    EXPECT_EQ(image[160], 0x04);
    EXPECT_EQ(image[163], 0x11);
    publishDriverDeviceCode(published);
}
