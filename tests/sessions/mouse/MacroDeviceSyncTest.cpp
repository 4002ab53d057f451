// Macro device synchronisation of the encoding-A mice: the device table, the page records
// and the buttons that play them stay in step.
#include "sessions/mouse/MacroDeviceSync.h"
#include "tests/support/MacroStreams.h"
#include "tests/support/MouseModelFixture.h"

using testing_support::MouseModelTest;

namespace {

// Fixture for the macro tests; each helper reaches the simulated device through manager() so the
// device side can be set up and checked apart from the model under test.
class MacroSyncTest : public MouseModelTest {
protected:
    // A model of `family` whose device holds exactly the macros `names` (bytes differ by name).
    MouseSettings& modelWithMacros(Family family, const std::vector<std::string>& names) {
        // gtest's ASSERT_ macros only work in void functions, and this helper returns a reference;
        // the wrapper below only records a mismatch, and the set-up goes on.
        ASSERT_EQ_OR_FAIL(open(family), 0);
        std::vector<DeviceMacro> existing;
        manager().readMacros(family, existing);
        // Deleting from the highest index down means each index passed still names an entry that
        // has not yet been removed.
        for (size_t i = existing.size(); i > 0; --i)
            manager().deleteMacro(family, static_cast<int>(i - 1));
        for (const std::string& name : names)
            EXPECT_TRUE(manager().writeMacro(family, -1, DeviceMacro{utf16(name), bytesOf(name), -1}));
        MouseSettings& s = makeModel(family);
        EXPECT_TRUE(s.ReadAll());
        return s;
    }
    static void ASSERT_EQ_OR_FAIL(int value, int expected) { EXPECT_EQ(value, expected); }
    // Widens each char to one UTF-16 unit, which gives the right text only for ASCII names.
    static std::u16string utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }
    // Every stream is eight bytes long, and only the fourth byte varies, taking the name's length;
    // "one" and "two" therefore get identical bytes.
    static std::vector<uint8_t> bytesOf(const std::string& name) {
        return {0xFD, 0x01, 0x82, static_cast<uint8_t>(name.size()), 0x02, 0x04, 0xFC, 0x00};
    }
    // Kind 16 is the assignment the tests treat as playing a macro; the device index is split into
    // p1 (high byte) and p2 (low byte), so index 300 gives p1 1 and p2 44.
    static KeyAssignment macroKey(int deviceIndex, uint32_t position) {
        return {16, static_cast<uint8_t>(deviceIndex >> 8), static_cast<uint8_t>(deviceIndex), 0, position};
    }
    // The page's copy of device macro `position`.
    static MacroRecord pageRecord(const MouseSettings& s, size_t position) {
        // at() throws when position is past the list; the result is a copy, so editing it leaves
        // the page list alone until sync code updates it.
        return *s.deviceMacros.at(position);
    }
    // Writes the model's key maps to the device so the buttons there match.
    void storeKeys(MouseSettings& s) {
        // Writes every assignment of every profile to its own position, so the device's buttons
        // match the model before a sync call repoints them.
        for (int profile = 0; profile < s.keyProfileCount(); ++profile)
            for (const KeyAssignment& a : s.keyMaps[profile]) {
                const KeyBytes bytes{a.kind, a.p1, a.p2, a.p3};
                ASSERT_TRUE(
                    manager().writeKeyAssignment(s.family(), profile, static_cast<int>(a.position), &bytes));
            }
    }
    // Reads records from position 0 up to and including `position`, then keeps only the last one.
    KeyBytes deviceKey(Family family, int profile, int position) {
        std::vector<KeyBytes> records;
        EXPECT_TRUE(manager().readKeyAssignments(family, profile, position + 1, records));
        return records.at(static_cast<size_t>(position));
    }
    // Undoes macroKey's split: p1 256 + p2.
    static int indexOf(const KeyBytes& b) { return b[1] * 256 + b[2]; }
};

TEST_F(MacroSyncTest, ReadDeviceMacrosListsTheTableInOrder) {
    MouseSettings& s = modelWithMacros(Family::M43, {"one", "two"});
    // With the page list emptied, ReadDeviceMacros has to rebuild it entirely from the device
    // table.
    s.deviceMacros.clear();
    MacroDeviceSync(s).ReadDeviceMacros();
    ASSERT_EQ(s.deviceMacros.size(), 2u);
    EXPECT_EQ(s.deviceMacros[0]->name, "one");
    EXPECT_EQ(s.deviceMacros[1]->name, "two");
    EXPECT_EQ(s.deviceMacros[1]->bytes, bytesOf("two"));
    // Device indices rise in table order.
    EXPECT_LT(s.deviceMacros[0]->deviceIndex, s.deviceMacros[1]->deviceIndex);
}

TEST_F(MacroSyncTest, EditingAMacroThatIsNotOnTheDeviceChangesNothing) {
    MouseSettings& s = modelWithMacros(Family::M72, {"one"});
    MacroRecord record{"loose", bytesOf("loose!"), -1};
    sim().clearLog();
    // A record with index -1 is not on the device, so the upload makes no call and the record
    // keeps -1.
    MacroDeviceSync(s).UploadMacro(record);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(record.deviceIndex, -1);
    EXPECT_EQ(s.deviceMacros.size(), 1u);
}

TEST_F(MacroSyncTest, EditingAMacroOnTheDeviceMovesItLastAndItsButtonsStillPlayIt) {
    MouseSettings& s = modelWithMacros(Family::M72, {"alpha", "beta", "gamma"});
    const int alpha = s.deviceMacros[0]->deviceIndex;
    const int gamma = s.deviceMacros[2]->deviceIndex;
    // alpha is played by two buttons in two profiles and gamma by one, so the test can check that
    // both kinds of button are repointed.
    s.keyMaps[0][0] = macroKey(alpha, 0);
    s.keyMaps[1][4] = macroKey(alpha, 4);
    s.keyMaps[0][1] = macroKey(gamma, 1);
    storeKeys(s);

    MacroRecord page = pageRecord(s, 0);
    page.bytes = {0xFD, 0x02, 0x82, 0x05, 0x02, 0x05, 0x82, 0x06, 0x02, 0x06, 0xFC, 0x00};
    MacroDeviceSync(s).UploadMacro(page);

    std::vector<DeviceMacro> table;
    manager().readMacros(Family::M72, table);
    ASSERT_EQ(table.size(), 3u);
    // The edited macro is appended at the end of the table with its new bytes; gamma moves up from
    // slot 2 to slot 1.
    EXPECT_EQ(table[2].name, u"alpha");
    EXPECT_EQ(table[2].data, page.bytes);
    EXPECT_EQ(page.deviceIndex, table[2].deviceIndex) << "the page record takes its new index";
    ASSERT_EQ(s.deviceMacros.size(), 3u);
    EXPECT_EQ(s.deviceMacros[2]->name, "alpha");
    EXPECT_EQ(s.deviceMacros[2]->deviceIndex, table[2].deviceIndex);
    EXPECT_EQ(s.deviceMacros[1]->deviceIndex, table[1].deviceIndex) << "gamma moved up and was re-indexed";

    // Buttons on the device follow their macros: alpha's two buttons take its new index, and
    // gamma's button takes gamma's new one.
    EXPECT_EQ(indexOf(deviceKey(Family::M72, 0, 0)), table[2].deviceIndex);
    EXPECT_EQ(indexOf(deviceKey(Family::M72, 1, 4)), table[2].deviceIndex);
    EXPECT_EQ(indexOf(deviceKey(Family::M72, 0, 1)), table[1].deviceIndex) << "gamma's button follows gamma";
}

TEST_F(MacroSyncTest, TheLengthCheckRefusingStopsTheUpload) {
    MouseSettings& s = modelWithMacros(Family::M72, {"alpha"});
    MacroRecord page = pageRecord(s, 0);
    // 600 bytes exceed the M72's data field, so only the length check is called, nothing is
    // deleted, and the record keeps its index.
    page.bytes.assign(600, 0x00);  // longer than the M72 data field
    sim().clearLog();
    MacroDeviceSync(s).UploadMacro(page);
    EXPECT_EQ(calls(), std::vector<std::string>{"Device_Check_Change_Macro_Length_M72"});
    EXPECT_NE(page.deviceIndex, -1);
}

TEST_F(MacroSyncTest, TwoDeviceMacrosWithTheSameNameEndUpAtTheLastMatch) {
    // "twin" and "TWIN" differ only in case, yet they are treated as one name, so the name match
    // in RepointMacroAssignments ignores case.
    MouseSettings& s = modelWithMacros(Family::M72, {"twin", "other", "TWIN"});
    const int first = s.deviceMacros[0]->deviceIndex;
    const int other = s.deviceMacros[1]->deviceIndex;
    const int last = s.deviceMacros[2]->deviceIndex;
    s.keyMaps[0][0] = macroKey(first, 0);
    s.keyMaps[1][0] = macroKey(last, 0);
    s.keyMaps[0][1] = macroKey(other, 1);
    // Passing the same list as old and new leaves each name to resolve to its last match in the
    // list.
    MacroDeviceSync(s).RepointMacroAssignments(s.deviceMacros, s.deviceMacros);
    EXPECT_EQ(indexOf(deviceKey(Family::M72, 0, 0)), last);
    EXPECT_EQ(indexOf(deviceKey(Family::M72, 1, 0)), last);
    // The model's key maps are repointed as well, while the button playing "other" keeps its
    // index.
    EXPECT_EQ(s.keyMaps[0][0].p1 * 256 + s.keyMaps[0][0].p2, last);
    EXPECT_EQ(s.keyMaps[0][1].p1 * 256 + s.keyMaps[0][1].p2, other);
}

TEST_F(MacroSyncTest, RenamingRenamesOnTheDeviceAndInTheList) {
    MouseSettings& s = modelWithMacros(Family::M41, {"old"});
    MacroRecord page = pageRecord(s, 0);
    page.name = "new";
    MacroDeviceSync(s).SetDeviceMacroName(page);
    std::vector<DeviceMacro> table;
    manager().readMacros(Family::M41, table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].name, u"new");
    EXPECT_EQ(s.deviceMacros[0]->name, "new");
}

TEST_F(MacroSyncTest, DeletingAnM41MacroResetsItsButtonsToTheListDefaults) {
    MouseSettings& s = modelWithMacros(Family::M41, {"gone", "kept"});
    const int gone = s.deviceMacros[0]->deviceIndex;
    const int kept = s.deviceMacros[1]->deviceIndex;
    for (int profile = 0; profile < 3; ++profile)
        s.keyMaps[profile][0] = macroKey(gone, 0);
    s.keyMaps[0][1] = macroKey(kept, 1);
    // A keyboard key whose p1:p2 happens to equal the deleted index.
    s.keyMaps[1][2] = {2, static_cast<uint8_t>(gone >> 8), static_cast<uint8_t>(gone), 0, 2};
    storeKeys(s);

    MacroRecord page = pageRecord(s, 0);
    MacroDeviceSync(s).DeleteDeviceMacro(page);

    // Defaults differ by profile: profile 0 gets all zeros and profiles 1 and 2 get 0,1,1,0.
    EXPECT_EQ(deviceKey(Family::M41, 0, 0), (KeyBytes{0, 0, 0, 0}));
    EXPECT_EQ(deviceKey(Family::M41, 1, 0), (KeyBytes{0, 1, 1, 0}));
    EXPECT_EQ(deviceKey(Family::M41, 2, 0), (KeyBytes{0, 1, 1, 0}));
    EXPECT_EQ(deviceKey(Family::M41, 1, 2),
              (KeyBytes{2, static_cast<uint8_t>(gone >> 8), static_cast<uint8_t>(gone), 0}));
    ASSERT_EQ(s.deviceMacros.size(), 1u);
    // The table closes up: kept slides into the deleted macro's index.
    EXPECT_EQ(s.deviceMacros[0]->deviceIndex, gone) << "the kept macro moved to the front of the table";
    EXPECT_EQ(indexOf(deviceKey(Family::M41, 0, 1)), s.deviceMacros[0]->deviceIndex)
        << "kept's button follows";
}

TEST_F(MacroSyncTest, TheKeyDialogPlacesAMacroOnceAndReleasesItWithItsLastButton) {
    MouseSettings& s = modelWithMacros(Family::M43, {"first"});
    MacroDeviceSync sync(s);
    MacroRecord page{"second", bytesOf("second"), -1};
    const std::optional<int> placed = sync.PlaceMacro(page);
    ASSERT_TRUE(placed);
    EXPECT_EQ(page.deviceIndex, *placed);
    EXPECT_EQ(sync.macroNames().macroName(static_cast<uint16_t>(*placed)), "second");
    // A second placement of a record already on the device returns the same index and appends
    // nothing.
    EXPECT_EQ(sync.PlaceMacro(page), placed) << "a macro on the device is not appended twice";
    ASSERT_EQ(s.deviceMacros.size(), 2u);

    // "first" is played by two buttons, "second" by one in the third profile.
    const int first = s.deviceMacros[0]->deviceIndex;
    s.keyMaps[0][0] = macroKey(first, 0);
    s.keyMaps[1][1] = macroKey(first, 1);
    s.keyMaps[2][3] = macroKey(*placed, 3);
    storeKeys(s);
    // Arguments are profile then position; "first" stays because the button at profile 1, position
    // 1 still plays it.
    sync.ReleaseButtonMacro(0, 0);
    EXPECT_EQ(s.deviceMacros.size(), 2u) << "another button still plays it";
    // Once no other button plays "first", releasing its last button removes it from the device,
    // and "second" slides to the front.
    s.keyMaps[0][0] = {1, 0, 1, 0, 0};  // what the dialog then gives that button
    sync.ReleaseButtonMacro(1, 1);
    ASSERT_EQ(s.deviceMacros.size(), 1u);
    EXPECT_EQ(s.deviceMacros[0]->name, "second");
    EXPECT_EQ(indexOf(deviceKey(Family::M43, 2, 3)), s.deviceMacros[0]->deviceIndex)
        << "the third profile's button follows its macro to its new index";
}

// A macro that leaves the device and then finds no room (the key dialog's new macro, or an
// edited macro appended again) never leaves a button pointing at the macro that moved into
// its index: each button plays its old macro or nothing, in the store and on the device.
TEST_F(MacroSyncTest, AFailedPlacementLeavesNoButtonPlayingAnotherMacro) {
    // Each family is run down both paths: an upload of an edited macro, and the key dialog placing
    // a new macro.
    for (Family family : {Family::M41, Family::M43, Family::M72}) {
        for (const bool upload : {false, true}) {
            SCOPED_TRACE(std::string(familyInfo(family).code) + (upload ? ": upload" : ": key dialog"));
            MouseSettings& s = modelWithMacros(family, {"old", "next"});
            s.keyMaps[0][0] = macroKey(s.deviceMacros[0]->deviceIndex, 0);
            s.keyMaps[0][1] = macroKey(s.deviceMacros[1]->deviceIndex, 1);
            storeKeys(s);
            MacroDeviceSync sync(s);
            if (upload) {
                MacroRecord edited = pageRecord(s, 0);
                edited.bytes.insert(edited.bytes.begin() + 2, {0x82, 0x07, 0x02, 0x07});
                // failCall(n) fails the nth device call from here: the length check and the delete
                // pass, and the append fails.
                sim().failCall(3);  // the length check and the delete pass, the append fails
                EXPECT_FALSE(sync.UploadMacro(edited));
            } else {
                // Releasing button 0 drops "old", since no other button plays it, so "next" moves
                // into old's index before the placement fails.
                sync.ReleaseButtonMacro(0, 0);
                MacroRecord chosen{"new", bytesOf("new"), -1};
                sim().failCall(1);  // the table is full
                EXPECT_EQ(sync.PlaceMacro(chosen), std::nullopt);
            }
            // Faults are switched off so the device reads below succeed.
            sim().failCall(0);
            ASSERT_EQ(s.deviceMacros.size(), 1u);
            ASSERT_EQ(s.deviceMacros[0]->name, "next");
            const int next = s.deviceMacros[0]->deviceIndex;
            // Neither the model nor the device may still give button 0 a macro kind, since its
            // index now belongs to "next".
            EXPECT_NE(s.keyMaps[0][0].kind, 16) << "the button still points into the macro table";
            EXPECT_NE(deviceKey(family, 0, 0)[0], 16) << "the device's button plays another macro";
            EXPECT_EQ(s.keyMaps[0][1].p1 * 256 + s.keyMaps[0][1].p2, next);
            EXPECT_EQ(indexOf(deviceKey(family, 0, 1)), next) << "next's button follows next";
        }
    }
}

}  // namespace

// ---- room on the device ----

// For every encoding-A family, at and just past each limit of one macro: the room counts the
// encoder's bytes, and it says "fits" exactly when the device then takes the macro.
TEST_F(MacroSyncTest, RoomCountsTheEncodedStreamAndFitsExactlyWhenTheDeviceTakesTheMacro) {
    struct Case {
        Family family;
        size_t length;
        std::string name;
        MacroRoomLimit breaks;
    };
    // "Eightch8" has eight characters and fits, and "Ninechars" has nine and breaks the name limit
    // on the M72 and M41; sizes sit at and one past 488 for the M72 and 256 for the M41 and M43.
    const Case cases[] = {
        {Family::M72, 488, "Eightch8", MacroRoomLimit::None},
        {Family::M72, 489, "short", MacroRoomLimit::Size},
        {Family::M72, 40, "Ninechars", MacroRoomLimit::NameLength},
        {Family::M43, 256, "m43", MacroRoomLimit::None},
        {Family::M43, 257, "m43", MacroRoomLimit::Size},
        {Family::M41, 256, "Eightch8", MacroRoomLimit::None},
        {Family::M41, 257, "m41", MacroRoomLimit::Size},
        {Family::M41, 12, "Ninechars", MacroRoomLimit::NameLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(familyInfo(c.family).code) + " " + std::to_string(c.length) + " " + c.name);
        MouseSettings& s = modelWithMacros(c.family, {"one", "two"});
        MacroDeviceSync sync(s);
        MacroRecord record{c.name, testing_support::streamOfLength(c.family, c.length), -1};
        const MacroRoom room = sync.roomFor(record);
        // bytes reports the encoded stream's length, which streamOfLength makes exactly the length
        // asked for.
        EXPECT_EQ(room.bytes, c.length);
        EXPECT_EQ(room.breaks, c.breaks);
        EXPECT_EQ(room.storedMacros, 2);
        // Used memory sums the streams stored on the device: two eight-byte streams give 16.
        EXPECT_EQ(room.memoryUsed, bytesOf("one").size() + bytesOf("two").size());
        EXPECT_EQ(room.memoryCapacity, 0u);  // the table does not tell
        if (c.breaks == MacroRoomLimit::NameLength)
            continue;  // the library cuts a long name instead of refusing it
        // Placement succeeds exactly when the room says it fits.
        EXPECT_EQ(sync.PlaceMacro(record).has_value(), room.fits());
    }
}

TEST_F(MacroSyncTest, RoomOfAMacroOnTheDeviceLeavesItsOwnEntryOut) {
    MouseSettings& s = modelWithMacros(Family::M72, {"one", "two"});
    // The record is the device's own "two", so the room counts only "one": one macro and eight
    // bytes.
    MacroRecord record = pageRecord(s, 1);
    const MacroRoom room = MacroDeviceSync(s).roomFor(record);
    EXPECT_EQ(room.storedMacros, 1);
    EXPECT_EQ(room.memoryUsed, bytesOf("one").size());
}
