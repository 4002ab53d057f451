/*
 * Checks that device-held macro names are found by device address, both from an in-memory macro
 * list and from a map that fetches macros from a device on demand. The fake device keeps buffers
 * per address and counts every read. This lets the tests check four things: the map keeps
 * successful reads, tries failed ones again, never reads an address that formats to fixed text,
 * and reads again after clear. FormatAssignment gets the name source through AssignmentContext,
 * which ties the lookup to assignment text.
 */
#include <gtest/gtest.h>

#include <map>

#include "keys/AssignmentText.h"
#include "macros/DeviceMacroNames.h"
#include "macros/NameField.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A device that holds macros at addresses and counts how often each is read.
class FakeMacroDevice : public DeviceMacroReader {
public:
    // An address missing from this map makes the read fail with nullopt.
    std::map<uint16_t, Buffer> stored;
    std::map<uint16_t, int> reads;
    std::optional<Buffer> readMacroBuffer(uint16_t address) override {
        // Counting happens before the lookup, so failed reads are counted too, which the retry
        // check below relies on.
        ++reads[address];
        auto it = stored.find(address);
        if (it == stored.end())
            return std::nullopt;
        return it->second;
    }
};

// The record with deviceIndex -1 is not on the device. The other two share 0x0102, and the lookup
// must return the earlier one.
TEST(DeviceMacroListNames, FirstRecordWithTheIndexWins) {
    MacroList list;
    list.push_back(std::make_unique<MacroRecord>(MacroRecord{"Local", {0x00}, -1}));
    list.push_back(std::make_unique<MacroRecord>(MacroRecord{"First", {0x00}, 0x0102}));
    list.push_back(std::make_unique<MacroRecord>(MacroRecord{"Second", {0x00}, 0x0102}));
    DeviceMacroListNames names(list);
    EXPECT_EQ(names.macroName(0x0102), "First");
    EXPECT_EQ(names.macroName(5), std::nullopt);

    FireSlots slots{};
    int fireValue = 0;
    AssignmentContext ctx{&slots, &fireValue, &names};
    // With 0x01 and 0x02 as the two assignment bytes, the text resolves to the record at 0x0102,
    // so the list's name reaches formatting.
    EXPECT_EQ(FormatAssignment(Family::M43, 16, 0x01, 0x02, 0, ctx), "First");
}

TEST(DeviceMacroMap, ReadsAnAddressOnceOnFirstUse) {
    FakeMacroDevice device;
    Bytes data = {0x00, 0x06, 0xFD, 0xFF, 0xA1, 0x21, 0xFC, 0x00};
    // Padding to 224 with 0xEE shows the stored stream is cut by its header: data[1] is 0x06, and
    // 6 + 2 gives the 8 bytes expected below.
    data.resize(224, 0xEE);
    device.stored[0x0100] = {encodeNameField("Burst", 32), data};
    DeviceMacroMap map(Family::M20, device);
    AssignmentContext ctx{nullptr, nullptr, &map};

    EXPECT_EQ(FormatAssignment(Family::M20, 6, 0x01, 0x00, 0, ctx), "Burst");
    EXPECT_EQ(FormatAssignment(Family::M20, 14, 0x01, 0x00, 0, ctx), "Burst");
    EXPECT_EQ(device.reads[0x0100], 1) << "the second text comes from the map";
    MacroRecord* stored = map.macroAt(0x0100);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->bytes, (Bytes{0x00, 0x06, 0xFD, 0xFF, 0xA1, 0x21, 0xFC, 0x00}))
        << "first data[1] + 2 bytes";
    EXPECT_EQ(stored->deviceIndex, 0x0100);

    EXPECT_EQ(FormatAssignment(Family::M20, 6, 0x02, 0x00, 0, ctx), "") << "the device cannot deliver it";
    EXPECT_EQ(FormatAssignment(Family::M20, 6, 0x02, 0x00, 0, ctx), "");
    EXPECT_EQ(device.reads[0x0200], 2) << "a failed read is tried again next time";
    EXPECT_EQ(FormatAssignment(Family::M20, 6, 0x00, 0xF0, 0, ctx),
              FormatAssignment(Family::M20, 6, 0x00, 0xF0, 0, ctx));
    // count() is used here instead of reads[...], because operator[] would insert a zero entry and
    // hide a real read.
    EXPECT_EQ(device.reads.count(0x00F0), 0u) << "0x00F0 is a fixed text, not a macro address";

    map.clear();
    FormatAssignment(Family::M20, 6, 0x01, 0x00, 0, ctx);
    EXPECT_EQ(device.reads[0x0100], 2) << "an emptied map reads again";
}

// Unlike M20, the driver family keeps all 2016 bytes rather than cutting the buffer by a header
// length.
TEST(DeviceMacroMap, DriverKeepsTheWholeBuffer) {
    FakeMacroDevice device;
    device.stored[0x0800] = {encodeNameField("Long", 32), Bytes(2016, 0x01)};
    DeviceMacroMap map(Family::M20_Driver, device);
    MacroRecord* stored = map.macroAt(0x0800);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->name, "Long");
    EXPECT_EQ(stored->bytes.size(), 2016u);
}

}  // namespace
