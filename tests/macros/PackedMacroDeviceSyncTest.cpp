// The packed macro memory of the M20 and M20_Driver against their simulators: macros move,
// buttons follow, and the device ends up holding exactly what the program laid out.
#include <gtest/gtest.h>

#include "macros/MacroCodec.h"
#include "macros/PackedMacroDeviceSync.h"
#include "tests/support/MacroStreams.h"
#include "tests/support/SimulatorFixture.h"

namespace {

using contract::M20Export;
using KeyLists = PackedMacroDeviceSync::KeyLists;

constexpr Family kBothFamilies[] = {Family::M20, Family::M20_Driver};

using testing_support::streamOfLength;

// Builds a button that plays the macro at `address`: kind 6 unless another is given, the address's
// high byte then its low byte, a zero, and the button's position. Address 289 gives the bytes 6,
// 1, 33.
KeyAssignment plays(uint16_t address, uint32_t position, uint8_t kind = 6) {
    return {kind, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), 0, position};
}

class PackedMacroSyncTest : public testing_support::SimulatorTest {
protected:
    // Both key lists with eight left clicks, the device open, no macro on it.
    PackedMacroDeviceSync& makeSync(Family family) {
        m_family = family;
        EXPECT_EQ(open(family), 0);
        // Every button starts as kind 1, a kind the sync leaves alone, so any rewrite outside the
        // macro buttons shows up.
        for (auto& list : m_keys) {
            list.clear();
            for (uint32_t position = 0; position < 8; ++position)
                list.push_back({1, 0, 1, 0, position});
        }
        // The sync rewrites m_keys itself, as the checks on m_keys after each change show. Edits
        // the tests make to the lists are therefore seen by the sync.
        m_sync = std::make_unique<PackedMacroDeviceSync>(family, manager(), m_keys);
        return *m_sync;
    }
    // Where the family puts a block that starts at `blockStart`.
    uint16_t at(int blockStart) const {
        // The M20 adds 33 to the block start and the driver adds 32, so at(256) is 289 on the M20
        // and 288 on the driver.
        return static_cast<uint16_t>(blockStart + (m_family == Family::M20 ? 33 : 32));
    }

    // Reads a button's three bytes back from the device, not from m_keys.
    KeyBytes3 deviceButton(int list, int position) {
        KeyBytes3 b{};
        EXPECT_EQ(
            manager().m20<M20Export::Device_Get_Pro_File_Data>(m_family, list, position, &b[0], &b[1], &b[2]),
            0);
        return b;
    }
    std::optional<DeviceMacro> deviceMacro(uint16_t address) {
        DeviceMacro macro;
        if (!manager().readM20Macro(m_family, address, macro))
            return std::nullopt;
        return macro;
    }
    static KeyBytes3 bytesOf(const KeyAssignment& a) { return {a.kind, a.p1, a.p2}; }

    Family m_family = Family::M20;
    KeyLists m_keys;
    std::unique_ptr<PackedMacroDeviceSync> m_sync;
};

TEST_F(PackedMacroSyncTest, PlacedMacrosArePackedAndTheButtonsThatPlayThemFollowEveryChange) {
    for (Family family : kBothFamilies) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        PackedMacroDeviceSync& sync = makeSync(family);
        MacroRecord a{"Alpha", streamOfLength(family, 10, 0x04), -1};
        MacroRecord b{"Beta", streamOfLength(family, 20, 0x05), -1};
        MacroRecord c{"Gamma", streamOfLength(family, 30, 0x06), -1};
        // Alpha takes 32 + 10 bytes from 256, so Beta's block starts at 298 and Gamma's at 298 +
        // 32 + 20 = 350.
        ASSERT_EQ(sync.PlaceMacro(a), at(256));
        m_keys[0][0] = plays(at(256), 0);
        ASSERT_EQ(sync.PlaceMacro(b), at(298));
        m_keys[1][2] = plays(at(298), 2, 14);
        m_keys[0][3] = plays(at(298), 3);
        ASSERT_EQ(sync.PlaceMacro(c), at(350));
        m_keys[1][7] = plays(at(350), 7);
        EXPECT_EQ(sync.PlaceMacro(b), at(298)) << "a macro on the device is not placed twice";

        // Alpha grows and moves behind the others; Beta and Gamma close up.
        a.bytes = streamOfLength(family, 40, 0x07);
        // Alpha's old block is removed and Alpha goes after the others: Beta at 256, Gamma at 256
        // + 32 + 20 = 308, Alpha at 308 + 32 + 30 = 370. Every button that played a moved macro,
        // of kind 6 or kind 14, now carries the new address.
        sync.UploadMacro(a);
        const uint16_t beta = at(256), gamma = at(308), alpha = at(370);
        EXPECT_EQ(a.deviceIndex, alpha);
        EXPECT_EQ(bytesOf(m_keys[0][0]), (KeyBytes3{6, uint8_t(alpha >> 8), uint8_t(alpha)}));
        EXPECT_EQ(bytesOf(m_keys[1][2]), (KeyBytes3{14, uint8_t(beta >> 8), uint8_t(beta)})) << "kind 14 too";
        EXPECT_EQ(bytesOf(m_keys[0][3]), (KeyBytes3{6, uint8_t(beta >> 8), uint8_t(beta)}));
        EXPECT_EQ(bytesOf(m_keys[1][7]), (KeyBytes3{6, uint8_t(gamma >> 8), uint8_t(gamma)}));
        // The device must hold every button of both lists exactly as m_keys does, so the rewritten
        // buttons have to be written out as well.
        for (int list = 0; list < 2; ++list)
            for (int position = 0; position < 8; ++position)
                EXPECT_EQ(deviceButton(list, position), bytesOf(m_keys[list][position]))
                    << "button " << position << " of list " << list << " was not rewritten";
        ASSERT_TRUE(deviceMacro(alpha));
        EXPECT_EQ(deviceMacro(alpha)->data, a.bytes);
        EXPECT_EQ(deviceMacro(alpha)->name, u"Alpha");
        ASSERT_TRUE(deviceMacro(gamma));
        EXPECT_EQ(deviceMacro(gamma)->data, c.bytes);

        // Beta leaves: its buttons are reset, the others close up again.
        b.deviceIndex = beta;
        // Beta's record is first given its current address, 256, because Alpha's upload moved Beta
        // there.
        sync.DeleteDeviceMacro(b);
        EXPECT_EQ(b.deviceIndex, -1);
        EXPECT_EQ(bytesOf(m_keys[1][2]), (KeyBytes3{0, 0, 0}));
        EXPECT_EQ(deviceButton(0, 3), (KeyBytes3{0, 0, 0}));
        // With Beta gone, Gamma starts the memory at 256 and Alpha follows at 256 + 32 + 30 = 318.
        EXPECT_EQ(bytesOf(m_keys[1][7]), (KeyBytes3{6, uint8_t(at(256) >> 8), uint8_t(at(256))}));
        EXPECT_EQ(bytesOf(m_keys[0][0]), (KeyBytes3{6, uint8_t(at(318) >> 8), uint8_t(at(318))}));
        EXPECT_EQ(deviceMacro(at(318))->data, a.bytes);
        EXPECT_EQ(bytesOf(m_keys[0][1]), (KeyBytes3{1, 0, 1})) << "other kinds are left alone";
    }
}

TEST_F(PackedMacroSyncTest, AMacroWithoutRoomIsRefusedAndNothingChanges) {
    PackedMacroDeviceSync& sync = makeSync(Family::M20);
    // The three blocks take 42 + 52 + 62 bytes, filling the memory from 256 up to 412.
    for (size_t length : {10, 20, 30}) {
        MacroRecord r{"m" + std::to_string(length), streamOfLength(Family::M20, length), -1};
        ASSERT_TRUE(sync.PlaceMacro(r));
    }
    // 900 bytes is more than an M20 stream holds, so only the layout can refuse it.
    MacroRecord big{"big", std::vector<uint8_t>(900, 0), -1};
    const KeyLists before = m_keys;
    // Clearing the simulator log makes any device access during the refused placement visible.
    control(Family::M20).clearLog();
    EXPECT_EQ(sync.PlaceMacro(big), std::nullopt);
    EXPECT_EQ(big.deviceIndex, -1);
    EXPECT_EQ(control(Family::M20).log(), "") << "a refused macro writes nothing";
    EXPECT_EQ(sync.deviceMacros().entries().size(), 3u);
    big.bytes.resize(800);
    // 800 bytes do fit: 412 + 800 − 224 = 988, which is within 1024, and the address is 412 + 33 =
    // 445.
    EXPECT_EQ(sync.PlaceMacro(big), 445);
}

TEST_F(PackedMacroSyncTest, AnEditedMacroThatNoLongerFitsLeavesTheDeviceAndItsButtonsAreReset) {
    PackedMacroDeviceSync& sync = makeSync(Family::M20);
    MacroRecord a{"a", streamOfLength(Family::M20, 200), -1};
    MacroRecord b{"b", streamOfLength(Family::M20, 200), -1};
    ASSERT_TRUE(sync.PlaceMacro(a));
    ASSERT_TRUE(sync.PlaceMacro(b));
    m_keys[0][4] = plays(static_cast<uint16_t>(a.deviceIndex), 4);
    a.bytes.assign(900, 0);
    // At 900 bytes, a would start behind b at 256 + 232 = 488, and 488 + 900 − 224 = 1164 exceeds
    // 1024. The macro leaves the device and its button is cleared.
    sync.UploadMacro(a);
    EXPECT_EQ(a.deviceIndex, -1);
    EXPECT_EQ(bytesOf(m_keys[0][4]), (KeyBytes3{0, 0, 0}))
        << "the button must not play what lies at the old address";
}

TEST_F(PackedMacroSyncTest, DriverMacrosKeepTheirSixteenBitLengthOnTheWayThereAndBack) {
    PackedMacroDeviceSync& sync = makeSync(Family::M20_Driver);
    // Long enough that the length's high byte is not zero.
    MacroRecord record{"Long", streamOfLength(Family::M20_Driver, 301), -1};
    ASSERT_EQ(record.bytes[1], 1);
    const std::optional<int> address = sync.PlaceMacro(record);
    ASSERT_TRUE(address);
    m_keys[0][5] = plays(static_cast<uint16_t>(*address), 5);

    // A second sync over the same device reads the macros from the device itself. The stream and
    // name it finds therefore show what the first sync wrote.
    PackedMacroDeviceSync fresh(Family::M20_Driver, manager(), m_keys);
    fresh.ReadDeviceMacros();
    MacroRecord* back = fresh.deviceMacros().macroAt(static_cast<uint16_t>(*address));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bytes, record.bytes);
    EXPECT_EQ(fresh.macroNames().macroName(static_cast<uint16_t>(*address)), "Long");
    const DecodedMacro decoded = DecodeMacro(Family::M20_Driver, back->bytes);
    EXPECT_EQ(decoded.items.size(), 147u);
}

TEST_F(PackedMacroSyncTest, ReleasingAButtonDropsItsMacroOnlyWhenNoOtherButtonPlaysIt) {
    PackedMacroDeviceSync& sync = makeSync(Family::M20);
    MacroRecord a{"a", streamOfLength(Family::M20, 10), -1};
    MacroRecord b{"b", streamOfLength(Family::M20, 10), -1};
    const auto addressA = static_cast<uint16_t>(*sync.PlaceMacro(a));
    const auto addressB = static_cast<uint16_t>(*sync.PlaceMacro(b));
    // Both lists play a from position 0, while only list 0 plays b, from position 1.
    m_keys[0][0] = plays(addressA, 0);
    m_keys[1][0] = plays(addressA, 0);
    m_keys[0][1] = plays(addressB, 1);

    // Releasing list 0's button 0 leaves a in the map, because list 1's button 0 still plays it.
    // Releasing list 0's button 1 drops b, which no other button plays.
    sync.ReleaseButtonMacro(0, 0);
    EXPECT_TRUE(sync.deviceMacros().entries().count(addressA)) << "list 1 still plays it";
    sync.ReleaseButtonMacro(0, 1);
    EXPECT_FALSE(sync.deviceMacros().entries().count(addressB));
}

}  // namespace

// ---- room on the device ----

// The memory full to the last byte and one byte past it, on both families: the room counts
// the encoder's bytes and each block's name, and says "fits" exactly when the sync places it.
TEST_F(PackedMacroSyncTest, RoomFitsExactlyWhenTheMemoryTakesTheMacro) {
    // Each case fills the memory with equal fillers, then tries a macro one byte too long and then
    // one that takes exactly the last byte.
    struct Case {
        Family family;
        size_t fillers, fillerLength;  // macros placed first
        size_t lastThatFits;
    };
    // M20: 992 bytes from offset 256; four blocks of 32 + 200 leave 64. Driver: 40416 bytes;
    // nineteen blocks of 32 + 2000 leave 1808. The last block's stream may reach the end.
    for (const Case& c : {Case{Family::M20, 4, 200, 64}, Case{Family::M20_Driver, 19, 2000, 1808}}) {
        SCOPED_TRACE(familyInfo(c.family).code);
        PackedMacroDeviceSync& sync = makeSync(c.family);
        for (size_t i = 0; i < c.fillers; ++i) {
            MacroRecord filler{"f" + std::to_string(i), streamOfLength(c.family, c.fillerLength), -1};
            ASSERT_TRUE(sync.PlaceMacro(filler));
        }
        // The one that does not fit first: the one that fits is then placed.
        for (size_t length : {c.lastThatFits + 1, c.lastThatFits}) {
            MacroRecord record{"new", streamOfLength(c.family, length), -1};
            // roomFor reports without placing anything. On the M20, four fillers use 4 × 232 = 928
            // bytes, and 928 + 64 = 992 fills the capacity exactly, so 64 bytes fit and 65 break
            // MemoryFull.
            const MacroRoom room = sync.roomFor(record);
            EXPECT_EQ(room.bytes, length);
            EXPECT_EQ(room.memoryNeeded, length);
            EXPECT_EQ(room.memoryUsed, c.fillers * (32 + c.fillerLength));
            EXPECT_EQ(room.memoryCapacity, c.family == Family::M20 ? 992u : 40416u);
            EXPECT_EQ(room.storedMacros, static_cast<int>(c.fillers));
            const bool fits = length == c.lastThatFits;
            EXPECT_EQ(room.breaks, fits ? MacroRoomLimit::None : MacroRoomLimit::MemoryFull);
            EXPECT_EQ(room.memoryUsed + room.memoryNeeded == room.memoryCapacity, fits);
            // PlaceMacro must agree with the report: it returns nullopt exactly when room.breaks
            // is MemoryFull.
            EXPECT_EQ(sync.PlaceMacro(record).has_value(), fits) << length;
        }
    }
}

TEST_F(PackedMacroSyncTest, RoomMarksAStreamLongerThanTheWriteBufferAndANameLongerThanItsField) {
    for (Family family : kBothFamilies) {
        SCOPED_TRACE(familyInfo(family).code);
        PackedMacroDeviceSync& sync = makeSync(family);
        // The write buffer holds 224 bytes on the M20 and 2016 on the driver; one byte more breaks
        // Size.
        const size_t buffer = family == Family::M20 ? 224 : 2016;
        EXPECT_EQ(sync.roomFor({"at", streamOfLength(family, buffer), -1}).breaks, MacroRoomLimit::None);
        EXPECT_EQ(sync.roomFor({"past", streamOfLength(family, buffer + 1), -1}).breaks,
                  MacroRoomLimit::Size);
        // The name field holds 16 characters: "Sixteen chars ok" has 16 and passes, while
        // "Seventeen chars!!" has 17 and breaks NameLength.
        EXPECT_EQ(sync.roomFor({"Sixteen chars ok", streamOfLength(family, 40), -1}).breaks,
                  MacroRoomLimit::None);
        EXPECT_EQ(sync.roomFor({"Seventeen chars!!", streamOfLength(family, 40), -1}).breaks,
                  MacroRoomLimit::NameLength);
    }
}

TEST_F(PackedMacroSyncTest, RoomOfAMacroInTheMapLeavesItsOwnBlockOut) {
    PackedMacroDeviceSync& sync = makeSync(Family::M20);
    MacroRecord a{"a", streamOfLength(Family::M20, 100), -1};
    MacroRecord b{"b", streamOfLength(Family::M20, 50), -1};
    ASSERT_TRUE(sync.PlaceMacro(a));
    ASSERT_TRUE(sync.PlaceMacro(b));
    // Asking about a, which is already stored, leaves a's own block out. That gives one stored
    // macro and 32 + 50 bytes used, which are b's.
    const MacroRoom room = sync.roomFor(a);
    EXPECT_EQ(room.storedMacros, 1);
    EXPECT_EQ(room.memoryUsed, 32u + 50u);
}
