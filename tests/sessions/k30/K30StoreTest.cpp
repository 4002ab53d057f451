// The K30 keyboard store against the keyboard simulator and the build's default-data file.
#include <gtest/gtest.h>

#include "keys/KeyCodes.h"
#include "macros/MacroFile.h"
#include "macros/NameField.h"
#include "platform/Paths.h"
#include "platform/fake/FakeClock.h"
#include "sessions/k30/K30Store.h"
#include "sim/Presets.h"
#include "tests/support/MacroStreams.h"
#include "tests/support/MouseModelFixture.h"
#include "tests/support/TempFolder.h"

using contract::K30Export;
using testing_support::lines;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

using Calls = std::vector<std::string>;
using ProfileImage = std::array<uint8_t, 216>;

// Each test gets a fresh K30Store built over the simulator's manager, with a fake clock and a
// macro folder under the test's state folder. The store's defaults are loaded and the K30 family
// is opened before the test body runs, so tests start from factory codes on a present keyboard.
class K30StoreTest : public testing_support::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        m_macroRoot = std::filesystem::path(stateFolder()) / "macros";
        std::filesystem::create_directories(m_macroRoot);
        K30StoreServices services;
        services.clock = &m_clock;
        services.programFolder = platform::programFolderPath();
        // The macro storage pairs the created macro folder with a second path under the state
        // folder that this setup never creates.
        services.macroStorage = {m_macroRoot, std::filesystem::path(stateFolder()) / "no-program-folder"};
        m_store = std::make_unique<K30Store>(manager(), services);
        // keyCount must be set before loadDefaults, because the loaded maps are expected to hold
        // exactly kK30KeyCount keys per profile.
        m_store->keyCount = sim::kK30KeyCount;
        ASSERT_TRUE(m_store->loadDefaults());
        ASSERT_EQ(open(Family::K30), 0);
    }
    void TearDown() override {
        // The store is destroyed before the base fixture tears down, so it never outlives the
        // manager it was built with.
        m_store.reset();
        SimulatorTest::TearDown();
    }
    K30Store& store() { return *m_store; }
    const testing_support::SimControl& sim() const { return control(Family::K30); }

    // Puts a profile image and macro slots on the keyboard.
    void deviceHolds(int profile, const ProfileImage& image,
                     const std::vector<std::string>& macroNames = {}) {
        // The image goes in first, then each named macro into the slot of its index, and a reload
        // ends the sequence. Each slot's events start 0x81 followed by slot + 4, so slot 1 carries
        // 5 as its second byte.
        ASSERT_TRUE(manager().writeK30Profile(profile, image));
        for (size_t slot = 0; slot < macroNames.size(); ++slot) {
            // Names are encoded into a 32-byte field and events fill a 144-byte buffer, which are
            // the slot sizes the store's macro file also uses.
            std::vector<uint8_t> name = encodeNameField(macroNames[slot], 32);
            std::array<uint8_t, 144> events{};
            events[0] = 0x81;
            events[1] = static_cast<uint8_t>(slot + 4);
            ASSERT_EQ(manager().k30<K30Export::Device_WriteMacroData>(static_cast<int>(slot), name.data(),
                                                                      events.data()),
                      0);
        }
        ASSERT_EQ(manager().k30<K30Export::Device_ReloadDevice>(), 0);
    }
    // A profile image with the factory's codes.
    static ProfileImage defaultImage() {
        // Bytes 0 to kK30KeyCount-1 hold key codes and bytes 184 to 195 hold the twelve FN codes.
        // Everything else stays zero, including the combination entries from byte 152.
        ProfileImage image{};
        for (int j = 0; j < sim::kK30KeyCount; ++j)
            image[static_cast<size_t>(j)] = static_cast<uint8_t>(sim::k30DefaultKeyCode(j));
        for (int i = 0; i < 12; ++i)
            image[184 + static_cast<size_t>(i)] = static_cast<uint8_t>(sim::k30DefaultFnCode(i));
        return image;
    }
    // at() throws for a name the maps lack, so a wrong index fails loudly instead of inserting an
    // empty record.
    KeyboardKeyRecord& key(int profile, int j) { return store().keyMaps[profile].at(K30Store::keyName(j)); }
    KeyboardKeyRecord& fn(int profile, int i) { return store().fnMaps[profile].at(K30Store::fnName(i)); }
    static MacroRecord macro(const std::string& name, size_t bytes = 10) {
        // A deviceIndex of -1 marks a record not bound to any keyboard slot; the filler byte 0x04
        // only sets its length.
        return {name, std::vector<uint8_t>(bytes, 0x04), -1};
    }

    std::filesystem::path m_macroRoot;
    platform::FakeClock m_clock;
    std::unique_ptr<K30Store> m_store;
};

// The saved file holds one named and one nameless record, and a store built separately must skip
// the nameless one while filling both profiles from the defaults.
TEST_F(K30StoreTest, LoadingDefaultsFillsEveryKeyAndFnKeyOfBothProfilesAndTheMacroLibrary) {
    MacroList saved;
    saved.push_back(std::make_unique<MacroRecord>(MacroRecord{"Combo", {0x81, 0x04, 0x01, 0x04, 0x06}, -1}));
    saved.push_back(std::make_unique<MacroRecord>(MacroRecord{"", {0x81}, -1}));  // an empty record
    ASSERT_TRUE(SaveMacroFile(saved, m_macroRoot / K30Store::kMacroFile, 32, 144));
    // The services aggregate is filled in order (clock, program folder, macro storage), with an
    // empty second storage path here.
    K30Store fresh(manager(), {&m_clock, platform::programFolderPath(), {m_macroRoot, {}}});
    fresh.keyCount = sim::kK30KeyCount;
    ASSERT_TRUE(fresh.loadDefaults());
    for (int profile = 0; profile < 2; ++profile) {
        ASSERT_EQ(fresh.keyMaps[profile].size(), static_cast<size_t>(sim::kK30KeyCount));
        ASSERT_EQ(fresh.fnMaps[profile].size(), 12u);
        for (int j = 0; j < sim::kK30KeyCount; ++j) {
            const KeyboardKeyRecord& k = fresh.keyMaps[profile].at(K30Store::keyName(j));
            EXPECT_EQ(k.code, static_cast<uint32_t>(sim::k30DefaultKeyCode(j))) << K30Store::keyName(j);
            EXPECT_EQ(k.defaultCode, k.code);
            EXPECT_EQ(k.displayText, KeyCodeName(static_cast<uint8_t>(k.code)));
        }
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(fresh.fnMaps[profile].at(K30Store::fnName(i)).defaultCode,
                      static_cast<uint32_t>(sim::k30DefaultFnCode(i)));
    }
    EXPECT_EQ(fresh.keyMaps[0].at("KB_0A").displayText, "F10");
    // The trailing space is part of the expected multimedia name, the same text checked for 0xA3
    // in the next test.
    EXPECT_EQ(fresh.fnMaps[1].at("FN_4").displayText, "Play/Pause ");
    ASSERT_EQ(fresh.macroLibrary.size(), 1u) << "records without a name are skipped";
    EXPECT_EQ(fresh.macroLibrary[0]->name, "Combo");
    EXPECT_EQ(fresh.macroLibrary[0]->deviceIndex, -1);
}

// Three special key classes (combination, macro, multimedia) and one changed FN key are put on the
// device, then read back into the store.
TEST_F(K30StoreTest, AProfileImageGivesEachKeyItsClassTextAndCode) {
    ProfileImage image = defaultImage();
    image[0] = 0xE1;  // combination entry 1 ...
    // Combination entry n occupies bytes 152 + 2n and 153 + 2n, high byte first, so entry 1 is
    // bytes 154 and 155 and reads as 0x8304.
    image[154] = 0x83;
    image[155] = 0x04;      // ... Ctrl+Shift and key 0x04
    image[1] = 0xC1;        // macro slot 1
    image[2] = 0xA3;        // a multimedia function
    image[184 + 5] = 0x05;  // FN_6 off its default
    // Slot 0 is "Zero" and slot 1 is "Boom", which is the slot key 1 points at through 0xC1.
    deviceHolds(0, image, {"Zero", "Boom"});
    // FN_3 holds something the device does not know; its code on the device is the default.
    fn(0, 2).displayText = "kept";
    fn(0, 2).kind = KeyboardKeyRecord::kCombination;

    // ReadAll replaces what the device differs on; fn(0, 2) was edited beforehand to show that a
    // device value equal to the default leaves the store's record alone.
    ASSERT_TRUE(store().ReadAll());
    EXPECT_TRUE(store().connected);
    EXPECT_EQ(key(0, 0).kind, KeyboardKeyRecord::kCombination);
    EXPECT_EQ(key(0, 0).displayText, "Ctrl+Shift+" + KeyCodeName(0x04));
    ASSERT_EQ(store().combinations.size(), 1u);
    EXPECT_EQ(store().combinations[0].value, 0x8304) << "kept for the next write-all";
    // Only one entry survives the read, so the key that used device entry 1 now carries the
    // store's entry 0 code.
    EXPECT_EQ(key(0, 0).code, keyboardCombinationSlotCode(0));
    EXPECT_EQ(key(0, 1).kind, KeyboardKeyRecord::kMacro);
    EXPECT_EQ(key(0, 1).displayText, "Boom");
    ASSERT_NE(key(0, 1).macro, nullptr);
    // Byte 5 is the slot-index marker deviceHolds wrote for slot 1 (1 + 4), proving the macro's
    // events came from the device.
    EXPECT_EQ(key(0, 1).macro->bytes[1], 5);
    EXPECT_EQ(key(0, 2).kind, KeyboardKeyRecord::kMultimedia);
    EXPECT_EQ(key(0, 2).displayText, "Play/Pause ");
    EXPECT_EQ(fn(0, 5).displayText, KeyCodeName(0x05));
    EXPECT_EQ(fn(0, 2).displayText, "kept") << "an FN key on its default keeps the store's record";
    EXPECT_EQ(fn(0, 2).kind, KeyboardKeyRecord::kCombination);

    // The key goes back to a plain key on the device.
    image[1] = 0x05;
    // Rewriting the image without macro names leaves the slots as they were, so only the key byte
    // changes the result.
    deviceHolds(0, image);
    ASSERT_TRUE(store().ReadAll());
    EXPECT_EQ(key(0, 1).kind, KeyboardKeyRecord::kKey);
    EXPECT_EQ(key(0, 1).displayText, KeyCodeName(0x05));
    EXPECT_EQ(key(0, 1).macro, nullptr);
}

// Macro slots hold six entries and combinations sixteen; a name already present returns its old
// index instead of taking a new one.
TEST_F(K30StoreTest, TablesReuseEntriesAndRefuseWhatDoesNotFit) {
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(store().findOrAddMacro(macro("m" + std::to_string(i))), i);
    EXPECT_EQ(store().findOrAddMacro(macro("seventh")), std::nullopt) << "six slots only";
    EXPECT_EQ(store().findOrAddMacro(macro("m3")), 3) << "a macro in the table keeps its slot";
    // Dropping the last slot frees index 5, so the next two calls test only the 144-byte length
    // limit and not a full table.
    store().macroSlots.pop_back();
    EXPECT_EQ(store().findOrAddMacro(macro("long", 145)), std::nullopt)
        << "longer than a slot: refused, not cut";
    EXPECT_EQ(store().findOrAddMacro(macro("fits", 144)), 5);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(store().findOrAddCombination("c" + std::to_string(i), static_cast<uint16_t>(i)), i);
    EXPECT_EQ(store().findOrAddCombination("c17", 17), std::nullopt);
    // The existing name wins even with a different value, 99, and index 9 is returned.
    EXPECT_EQ(store().findOrAddCombination("c9", 99), 9);
}

// The keyboard's room is its slot table: the room says "fits" exactly when findOrAddMacro
// gives the macro a slot, for encoded streams at and just past a slot's 144 bytes and for a
// full table.
TEST_F(K30StoreTest, MacroRoomFitsExactlyWhenTheSlotTableTakesTheMacro) {
    // slotsTaken fills the table first, and breaks is the limit macroRoomFor must report for that
    // case.
    struct Case {
        int slotsTaken;
        std::string name;
        size_t length;
        MacroRoomLimit breaks;
    };
    const Case cases[] = {
        {0, "first", 144, MacroRoomLimit::None}, {5, "last", 144, MacroRoomLimit::None},
        {0, "long", 145, MacroRoomLimit::Size},  {6, "seventh", 20, MacroRoomLimit::TableFull},
        {6, "m2", 20, MacroRoomLimit::None},  // a macro in the table keeps its slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is cleared per case, so each case starts from exactly slotsTaken filler macros
        // named m0, m1 and so on.
        store().macroSlots.clear();
        for (int i = 0; i < c.slotsTaken; ++i)
            ASSERT_TRUE(store().findOrAddMacro(macro("m" + std::to_string(i))));
        const MacroRecord record{c.name, testing_support::streamOfLength(Family::K30, c.length), -1};
        const MacroRoom room = store().macroRoomFor(record);
        EXPECT_EQ(room.bytes, c.length);
        EXPECT_EQ(room.breaks, c.breaks);
        EXPECT_EQ(room.macroLimit, 6);
        // The room's verdict and the table's acceptance must agree, including the case where "m2"
        // already sits in a full table.
        EXPECT_EQ(store().findOrAddMacro(record).has_value(), room.fits());
    }
    store().macroSlots.clear();
    // The name limit is sixteen characters: sixteen passes and seventeen reports NameLength.
    EXPECT_EQ(store().macroRoomFor({"Sixteen chars ok", {0x05, 0x00, 0x06}, -1}).breaks,
              MacroRoomLimit::None);
    EXPECT_EQ(store().macroRoomFor({"Seventeen chars!!", {0x05, 0x00, 0x06}, -1}).breaks,
              MacroRoomLimit::NameLength);
}

TEST_F(K30StoreTest, RebuildingAssignsSlotsInTheOrderTheKeysUseThem) {
    // Slots start as unused, second, first; the rebuild must drop the unreferenced one and reorder
    // the other two by use.
    store().findOrAddMacro(macro("unused"));
    store().findOrAddMacro(macro("second"));
    store().findOrAddMacro(macro("first"));
    // The lambda binds the key to the slot with that name and marks it as a macro key without
    // touching its code, leaving the code to rebuildTables.
    auto useMacro = [&](KeyboardKeyRecord& k, const std::string& name) {
        for (const auto& slot : store().macroSlots)
            if (slot->name == name)
                k.macro = slot.get();
        k.kind = KeyboardKeyRecord::kMacro;
    };
    useMacro(fn(0, 0), "second");
    useMacro(key(1, 7), "first");
    useMacro(key(0, 9), "first");
    // "first" is reached through a key before "second" is reached through FN_1, so it takes slot
    // 0; the key codes and macro pointers are rewritten to the new indices.
    store().rebuildTables();
    ASSERT_EQ(store().macroSlots.size(), 2u);
    EXPECT_EQ(store().macroSlots[0]->name, "first");
    EXPECT_EQ(store().macroSlots[1]->name, "second");
    EXPECT_EQ(key(0, 9).code, keyboardMacroSlotCode(0));
    EXPECT_EQ(key(1, 7).macro, store().macroSlots[0].get());
    EXPECT_EQ(fn(0, 0).code, keyboardMacroSlotCode(1));
}

TEST_F(K30StoreTest, WriteAllSendsImagesIndexMacroSlotsLightingAndReloadInOrder) {
    ASSERT_TRUE(store().ReadAll());
    key(1, 3).code = 0x1E;
    fn(0, 0).code = 0x04;
    // Profile 1 becomes active, and its index is expected on the device afterwards through
    // Device_GetProFileIndex.
    store().currentProfile = 1;
    store().lighting[1] = {5, 6, 7, 1};
    store().findOrAddMacro(macro("first"));
    // Sixteen UTF-16 units fit the name field; the seventeenth character may not be halved.
    store().findOrAddMacro(macro(std::string(15, 'a') + "\xF0\x9F\x98\x80"));
    store().findOrAddCombination("Ctrl+A", 0x8104);
    sim().clearLog();
    // RunJob opens with a device init and an EEPROM read, then writes both profile images, the
    // active index, the macro slots, both lighting records and finally the reload.
    store().RunJob();

    Calls expected{"InitMCUDevice", "Device_ReadEEPromData", "Device_WriteProFileData",
                   "Device_WriteProFileData", "Device_WriteProFileIndex"};
    for (int slot = 0; slot < 7; ++slot)  // the seventh answers -1 and ends the slots
        expected.push_back("Device_WriteMacroData");
    expected.insert(expected.end(), {"Device_WriteLedData", "Device_WriteLedData", "Device_ReloadDevice"});
    EXPECT_EQ(lines(sim().log()), expected);

    ProfileImage back{};
    ASSERT_TRUE(manager().readK30Profile(1, back));
    // Profile 1 shows the key edit at byte 3 and combination entry 0 at bytes 152 and 153, holding
    // 0x8104 split high byte first.
    EXPECT_EQ(back[3], 0x1E);
    EXPECT_EQ(back[152], 0x81);
    EXPECT_EQ(back[153], 0x04);
    ASSERT_TRUE(manager().readK30Profile(0, back));
    // Byte 184 is FN_1 of profile 0, where the FN edit lands.
    EXPECT_EQ(back[184], 0x04);
    int active = -1;
    EXPECT_EQ(manager().k30<K30Export::Device_GetProFileIndex>(&active), 0);
    EXPECT_EQ(active, 1);
    std::array<uint8_t, 4> led{};
    ASSERT_TRUE(manager().readK30Lighting(1, led));
    EXPECT_EQ(led, (std::array<uint8_t, 4>{5, 6, 7, 1}));
    K30Macro slot;
    ASSERT_TRUE(manager().readK30Macro(1, slot));
    EXPECT_EQ(slot.name, std::u16string(15, u'a')) << "the name was cut inside a character";
    EXPECT_FALSE(manager().readK30Macro(2, slot)) << "slots past the table are emptied";
}

TEST_F(K30StoreTest, DeviceImagesExportExactlyAndImportOnlyWhenTheKeyboardTakesThem) {
    ASSERT_TRUE(store().ReadAll());
    const auto folder = std::filesystem::path(stateFolder());
    // An export writes the whole 2048-byte device image as a file.
    EXPECT_EQ(store().exportImage(folder / "k30.bin"), K30FileResult::Done);
    std::vector<uint8_t> image = readBytes(folder / "k30.bin");
    ASSERT_EQ(image.size(), 2048u);

    // An image whose profile 0 starts with a different key.
    image[80] = 0x1F;
    writeBytes(folder / "changed.bin", image);
    // Failing the EEPROM write makes the import report TransferFailed and leave the store's key
    // codes as they were.
    sim().failExport("Device_WriteEEpromData");
    EXPECT_EQ(store().importImage(folder / "changed.bin"), K30FileResult::TransferFailed);
    EXPECT_STREQ(textIdOf(K30FileResult::TransferFailed), "*083");
    EXPECT_EQ(key(0, 0).code, static_cast<uint32_t>(sim::k30DefaultKeyCode(0))) << "the store is unchanged";
    sim().failExport("");

    // Sizes one below and one above 2048 are refused before any call reaches the keyboard.
    for (size_t size : {2047u, 2049u}) {
        writeBytes(folder / "wrong.bin", std::vector<uint8_t>(size, 0));
        sim().clearLog();
        EXPECT_EQ(store().importImage(folder / "wrong.bin"), K30FileResult::WrongSize) << size;
        EXPECT_EQ(sim().log(), "") << "nothing reaches the keyboard";
    }
    // A file that does not exist reports Unreadable rather than WrongSize.
    EXPECT_EQ(store().importImage(folder / "missing.bin"), K30FileResult::Unreadable);

    EXPECT_EQ(store().importImage(folder / "changed.bin"), K30FileResult::Done);
    EXPECT_EQ(key(0, 0).code, 0x1Fu);
    EXPECT_EQ(key(0, 0).displayText, KeyCodeName(0x1F));

    sim().setPresent(false);
    // With the keyboard absent the export reports NotConnected and creates no file.
    EXPECT_EQ(store().exportImage(folder / "absent.bin"), K30FileResult::NotConnected);
    EXPECT_STREQ(textIdOf(K30FileResult::NotConnected), "*081");
    EXPECT_FALSE(std::filesystem::exists(folder / "absent.bin"));
}

// What the write-all sends for a key of profile 0: its code and, for a combination entry or a
// macro slot, what the entry or slot holds on the keyboard.
TEST_F(K30StoreTest, ValuesReadFromTheKeyboardAndMacrosEditedLaterReachTheNextWriteAll) {
    // A combination read from the keyboard survives a new combination entered on another key.
    ProfileImage image = defaultImage();
    // 0xE0 points key 7 at combination entry 0, whose bytes 152 and 153 hold 0x0607.
    image[7] = 0xE0;
    image[152] = 0x06;
    image[153] = 0x07;  // C+D
    deviceHolds(0, image);
    ASSERT_TRUE(store().ReadAll());
    // The new combination entered on key 8 has to take another entry without overwriting the one
    // read for key 7.
    store().enterCombination(key(0, 8), "A+B", 0x0405);
    // A key plays a macro of the manager's list, which is recorded again afterwards.
    store().macroLibrary.push_back(std::make_unique<MacroRecord>(macro("typed", 4)));
    MacroRecord& typed = *store().macroLibrary.back();
    const std::optional<int> slot = store().findOrAddMacro(typed);
    ASSERT_TRUE(slot);
    key(0, 9).kind = KeyboardKeyRecord::kMacro;
    key(0, 9).macro = store().macroSlots[static_cast<size_t>(*slot)].get();
    key(0, 9).displayText = "typed";
    // After the rebuild the library record's bytes change; the assertion below expects the
    // keyboard slot to hold the new bytes, so the write uses the record as it is when RunJob runs.
    store().rebuildTables();
    typed.bytes = {0x81, 0x0B, 0x01, 0x0B, 0x06};
    ASSERT_EQ(store().RunJob(), K30FileResult::Done);

    ProfileImage back{};
    ASSERT_TRUE(manager().readK30Profile(0, back));
    // A key's code minus the code of combination entry 0 gives the entry index n, and the value is
    // read from bytes 152 + 2n (high) and 153 + 2n (low).
    auto entryValue = [&](uint8_t code) {
        const size_t at = 152 + 2 * (code - keyboardCombinationSlotCode(0));
        return back[at] << 8 | back[at + 1];
    };
    EXPECT_EQ(entryValue(back[8]), 0x0405);
    EXPECT_EQ(entryValue(back[7]), 0x0607) << "the combination read from the keyboard lost its value";
    K30Macro played;
    // Key 9's code minus the code of macro slot 0 gives the device slot to read back.
    ASSERT_TRUE(manager().readK30Macro(static_cast<int>(back[9] - keyboardMacroSlotCode(0)), played));
    EXPECT_EQ(std::vector<uint8_t>(played.events.begin(), played.events.begin() + 5), typed.bytes)
        << "the keyboard got the macro as it was before it was recorded again";
}

}  // namespace

namespace {

// Edits the program holds and the keyboard does not: every kind of edit counts until a
// write-all the keyboard took, a refused write-all keeps them, and a replug can keep them
// in place of a read.
TEST_F(K30StoreTest, EditsCountAsUnwrittenUntilAWriteAllTheKeyboardTakes) {
    EXPECT_FALSE(store().holdsUnwrittenChanges()) << "defaults before any read are no edits";
    ASSERT_TRUE(store().ReadAll());
    EXPECT_FALSE(store().holdsUnwrittenChanges()) << "a read shows what the keyboard holds";
    store().currentProfile = 1;
    EXPECT_FALSE(store().holdsUnwrittenChanges()) << "looking at the other profile is no edit";

    // Each edit touches a different part of the store: a key code, an FN code, one lighting bit,
    // or the events of a macro slot that was already written.
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"a key", [&] { key(1, 3).code = 0x1E; }},
        {"an FN key", [&] { fn(0, 0).code = 0x04; }},
        {"the lighting", [&] { store().lighting[0][1] = static_cast<uint8_t>(store().lighting[0][1] ^ 1); }},
        {"a macro slot's events",
         [&] {
             // The macro is written first, so only the later change to its events counts as the
             // unwritten edit.
             store().findOrAddMacro(macro("slot"));
             ASSERT_TRUE(store().RunJob() == K30FileResult::Done);
             store().macroSlots[0]->bytes.assign(12, 0x05);
         }},
    };
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        edit();
        EXPECT_TRUE(store().holdsUnwrittenChanges());
        // Only the final reload fails, so every other call has gone through, yet the write-all
        // still counts as refused and the edit stays unwritten.
        sim().failExport("Device_ReloadDevice");
        EXPECT_EQ(store().RunJob(), K30FileResult::TransferFailed);
        sim().failExport("");
        EXPECT_TRUE(store().holdsUnwrittenChanges()) << "a refused write-all lost the edit";
        EXPECT_EQ(store().RunJob(), K30FileResult::Done);
        EXPECT_FALSE(store().holdsUnwrittenChanges());
    }

    key(0, 2).code = 0x1F;
    store().connected = false;  // pulled out; back again, the user keeps the edit
    // reconnectKeepingChanges marks the store connected again without reading, so the key edit and
    // its unwritten state survive.
    ASSERT_TRUE(store().reconnectKeepingChanges());
    EXPECT_TRUE(store().connected);
    EXPECT_EQ(key(0, 2).code, 0x1Fu);
    EXPECT_TRUE(store().holdsUnwrittenChanges());
    ASSERT_TRUE(store().ReadAll());
    EXPECT_FALSE(store().holdsUnwrittenChanges()) << "a read discards the edits";
}

}  // namespace
