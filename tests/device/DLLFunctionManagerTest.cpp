// DLLFunctionManager against the native simulator builds: binding, empty slots and the
// wrapper conventions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/ExportTable.h"
#include "platform/fake/FakeLibraryLoader.h"
#include "tests/support/SimulatorFixture.h"

using contract::MouseExport;
using testing_support::SimulatorTest;

namespace {

// Occurrences of an export name in a call log.
int callsOf(const std::string& log, const std::string& name) {
    // Counts only whole log lines equal to name. A match must end in a newline and start either at
    // the log's start or just after a newline, so the name inside a longer export name is not
    // counted. For example, "A\nBA\nA\n" with name A gives 2.
    int count = 0;
    size_t at = 0;
    while ((at = log.find(name + "\n", at)) != std::string::npos) {
        if (at == 0 || log[at - 1] == '\n')
            ++count;
        // Skipping past the match keeps one occurrence from being found twice.
        at += name.size();
    }
    return count;
}

// Serves the real simulators but hides one export name.
class HidingLoader final : public platform::LibraryLoader {
public:
    // Loads from the given folder through the ordinary folder loader, and wraps each library it
    // finds so that one export name looks unbound.
    HidingLoader(const std::string& folder, std::string hidden)
        : m_inner(platform::makeFolderLibraryLoader(folder)), m_hidden(std::move(hidden)) {}

    std::unique_ptr<platform::Library> load(std::string_view name) override {
        auto library = m_inner->load(name);
        // A library the folder lacks stays missing rather than being wrapped.
        if (!library)
            return nullptr;
        return std::make_unique<Hiding>(std::move(library), m_hidden);
    }

private:
    class Hiding final : public platform::Library {
    public:
        Hiding(std::unique_ptr<platform::Library> inner, std::string hidden)
            : m_inner(std::move(inner)), m_hidden(std::move(hidden)) {}
        void* symbol(const char* name) const override {
            // Only the hidden name yields null; every other lookup goes to the real library.
            return m_hidden == name ? nullptr : m_inner->symbol(name);
        }

    private:
        std::unique_ptr<platform::Library> m_inner;
        std::string m_hidden;
    };

    std::unique_ptr<platform::LibraryLoader> m_inner;
    std::string m_hidden;
};

// Counts the non-null slots of a family across all its slot numbers.
int countBound(const DLLFunctionManager& manager, Family family) {
    int bound = 0;
    for (int slot = 0; slot < contract::slotCount(family); ++slot)
        bound += manager.slot(family, slot) != nullptr;
    return bound;
}

}  // namespace

// ---- binding ----

TEST_F(SimulatorTest, EveryListedExportOfEveryFamilyIsBound) {
    struct Case {
        Family family;
        int names;
    };
    // The per-family counts add up to 12 + 76 + 29 + 55 + 46 + 51 = 269, the total checked below.
    const Case cases[] = {{Family::K30, 12}, {Family::M20, 76}, {Family::M20_Driver, 29},
                          {Family::M41, 55}, {Family::M43, 46}, {Family::M72, 51}};
    int total = 0;
    for (const Case& c : cases) {
        int listed = 0;
        for (int slot = 0; slot < contract::slotCount(c.family); ++slot) {
            const std::string name = contract::exportName(c.family, slot);
            // A slot with no name for this family is not listed and need not be bound.
            if (name.empty())
                continue;
            ++listed;
            EXPECT_NE(manager().slot(c.family, slot), nullptr) << name << " is not bound";
        }
        EXPECT_EQ(listed, c.names) << "names listed for " << familyInfo(c.family).code;
        total += listed;
    }
    EXPECT_EQ(total, 269);
}

TEST(ExportTable, NamesCarryTheFamilySuffixExceptTheBareM72Names) {
    using contract::exportName;
    // K30 names carry no suffix; M20_Driver and M41 add their family code; a slot a family does
    // not list gives "".
    EXPECT_EQ(exportName(Family::K30, static_cast<int>(contract::K30Export::InitMCUDevice)), "InitMCUDevice");
    EXPECT_EQ(exportName(Family::M20_Driver, static_cast<int>(contract::M20Export::Device_WriteLedCPIData)),
              "Device_WriteLedCPIData_M20_Driver");
    EXPECT_EQ(exportName(Family::M20, static_cast<int>(contract::M20Export::Device_WriteLedCPIData)), "");
    EXPECT_EQ(exportName(Family::M41, static_cast<int>(MouseExport::Devcie_Get_Uart_Led_Data)),
              "Devcie_Get_Uart_Led_Data_M41");
    EXPECT_EQ(exportName(Family::M43, static_cast<int>(MouseExport::Devcie_Get_Uart_Led_Data)), "");
    // This M72 export has no suffix and is empty for M41.
    EXPECT_EQ(exportName(Family::M72, static_cast<int>(MouseExport::Device_Get_Increased_Random_Time)),
              "Device_Get_Increased_Random_Time");
    EXPECT_EQ(exportName(Family::M41, static_cast<int>(MouseExport::Device_Get_Increased_Random_Time)), "");
}

TEST(DLLFunctionManagerLoading, LoadsTheLibrariesInTheFixedFamilyOrder) {
    platform::FakeLibraryLoader loader;
    DLLFunctionManager manager(loader);
    const std::vector<std::string> expected = {"Corvane_K30", "Corvane_M20", "Corvane_M20_Driver",
                                               "Corvane_M41", "Corvane_M43", "Corvane_M72"};
    // The fake loader records each requested name, so the test fixes both which six libraries are
    // asked for and their order.
    EXPECT_EQ(loader.requests(), expected);
}

TEST(DLLFunctionManagerLoading, WithoutLibraryFilesEveryOpenFailsAndNothingCrashes) {
    // mkdtemp replaces the X's and creates a new empty folder, so every load fails.
    char pattern[] = "/tmp/talvoran-empty-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    auto loader = platform::makeFolderLibraryLoader(pattern);
    DLLFunctionManager manager(*loader);
    for (const FamilyInfo& info : kFamilies) {
        EXPECT_FALSE(manager.hasLibrary(info.family));
        EXPECT_EQ(countBound(manager, info.family), 0);
        // With no library, open returns kEmptySlot for every family.
        EXPECT_EQ(manager.open(info.family, info.productId), DLLFunctionManager::kEmptySlot) << info.code;
    }
    // Wrappers over empty slots fail and leave the store alone.
    int keyMode = 7;
    // A failed scalar read leaves the caller's 7 in place.
    EXPECT_FALSE(manager.readKeyMode(Family::M72, keyMode));
    EXPECT_EQ(keyMode, 7);
    LevelTable table;
    EXPECT_FALSE(manager.readLevels(Family::M43, table));
    std::vector<DeviceMacro> macros;
    // The macro list ends at the first refusal, so an empty slot gives success with no macros.
    EXPECT_TRUE(manager.readMacros(Family::M41, macros));  // the list simply ends at once
    EXPECT_TRUE(macros.empty());
    std::array<uint8_t, 216> profile{};
    EXPECT_FALSE(manager.readK30Profile(0, profile));
    M20LevelTable m20Levels;
    EXPECT_FALSE(manager.readM20Levels(Family::M20_Driver, m20Levels));
    // Removes the temporary folder the test made.
    std::filesystem::remove_all(pattern);
}

TEST_F(SimulatorTest, ALibraryLackingOneExportKeepsAllItsOtherSlots) {
    // Hiding one M72 export leaves 50 of its 51 slots bound, and M43 keeps all 46 of its own.
    HidingLoader loader(platform::programFolder(), "Devcie_Get_Key_Mode_M72");
    DLLFunctionManager manager(loader);
    EXPECT_EQ(manager.slot(Family::M72, static_cast<int>(MouseExport::Devcie_Get_Key_Mode)), nullptr);
    EXPECT_EQ(countBound(manager, Family::M72), 50);
    EXPECT_EQ(countBound(manager, Family::M43), 46);
}

// ---- empty slots and the wrapper conventions ----

TEST_F(SimulatorTest, CallsThroughAnEmptySlotFailWithoutWriting) {
    // M43 does not bind the M41 light-strip names.
    std::array<uint8_t, 3> entry{9, 9, 9};
    ASSERT_EQ(open(Family::M43), 0);
    // M43 lists no name for this light-strip slot, so the call returns kEmptySlot and the 9, 9, 9
    // preset in entry stays.
    EXPECT_EQ(manager().mouse<MouseExport::Devcie_Get_Uart_Led_Data>(Family::M43, 0, &entry[0], &entry[1],
                                                                     &entry[2]),
              DLLFunctionManager::kEmptySlot);
    EXPECT_EQ(entry, (std::array<uint8_t, 3>{9, 9, 9}));
}

TEST_F(SimulatorTest, Convention1ScalarReadStoresOnlyOnSuccess) {
    ASSERT_EQ(open(Family::M72), 0);
    // Sets a known value so the read has something to return.
    ASSERT_TRUE(manager().writeKeyMode(Family::M72, 1));
    int keyMode = -5;
    EXPECT_TRUE(manager().readKeyMode(Family::M72, keyMode));
    EXPECT_EQ(keyMode, 1);

    // After this every call to the export fails, and the -5 preset must survive.
    control(Family::M72).failExport("Devcie_Get_Key_Mode_M72");
    keyMode = -5;
    EXPECT_FALSE(manager().readKeyMode(Family::M72, keyMode));
    EXPECT_EQ(keyMode, -5) << "a failed read must leave the store unchanged";
}

TEST_F(SimulatorTest, Convention2ScalarWriteIsTrueOnlyForZero) {
    ASSERT_EQ(open(Family::M72), 0);
    EXPECT_TRUE(manager().writeKeyMode(Family::M72, 0));
    // Any nonzero return counts as failure, and the M72 refuses profile 2.
    EXPECT_FALSE(manager().writeKeyMode(Family::M72, 2)) << "the M72 has two profiles";
    control(Family::M72).failExport("Devcie_Set_Key_Mode_M72");
    EXPECT_FALSE(manager().writeKeyMode(Family::M72, 1));
}

TEST_F(SimulatorTest, Convention3GroupCallsEveryExportEvenAfterAFailure) {
    ASSERT_EQ(open(Family::M20), 0);
    // Stores fire count 4 and time 77, so the time read has a value to deliver.
    ASSERT_TRUE(manager().writeM20Fire(Family::M20, 4, 77));
    // Failing the first export of the group, and clearing the log, lets the checks below count the
    // later call.
    control(Family::M20).failExport("Device_Get_Fire_Count_M20");
    control(Family::M20).clearLog();
    int count = -1, time = -1;
    EXPECT_FALSE(manager().readM20Fire(Family::M20, count, time));
    EXPECT_EQ(count, -1);
    // count keeps its -1 because its read failed, while time still gets 77, and the log shows the
    // time export called once.
    EXPECT_EQ(time, 77) << "the second read of the group still runs";
    EXPECT_EQ(callsOf(control(Family::M20).log(), "Device_Get_Fire_Time_M20"), 1);
}

TEST_F(SimulatorTest, Convention4LevelReadFailingAtIndex3KeepsLevels0To2) {
    ASSERT_EQ(open(Family::M43), 0);
    // Calls: current level, count, then value and colour per level: the value of level 3
    // is the ninth call.
    control(Family::M43).failCall(9);
    LevelTable table;
    EXPECT_FALSE(manager().readLevels(Family::M43, table));
    // The three levels read before the failure are kept.
    ASSERT_EQ(table.levels.size(), 3u);
    EXPECT_GE(table.levelCount, 1);

    LevelTable complete;
    // The second read succeeds and gives all seven levels, which are used to check the first three
    // kept from the failed read.
    EXPECT_TRUE(manager().readLevels(Family::M43, complete));
    EXPECT_EQ(complete.levels.size(), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(table.levels[i].code, complete.levels[i].code) << "level " << i;
}

TEST_F(SimulatorTest, Convention5LevelWriteWithMinusOneWritesOnlyCurrentLevelAndCount) {
    ASSERT_EQ(open(Family::M43), 0);
    LevelTable table;
    table.currentLevel = 2;
    table.levelCount = 5;
    table.levels = {{1, 2, 3, 10}, {4, 5, 6, 20}, {7, 8, 9, 30}};
    control(Family::M43).clearLog();
    // With -1 only the current level and the count are written, in that order, as the exact log
    // shows.
    EXPECT_TRUE(manager().writeLevels(Family::M43, table, -1));
    EXPECT_EQ(control(Family::M43).log(), "Device_Set_Current_CPI_Gear_M43\nDevice_Set_Number_CPI_M43\n");

    // With 3, table.levels[2], {7, 8, 9, 30}, comes back as red 7, blue 9 and code 30, and the
    // current level and count are written too.
    EXPECT_TRUE(manager().writeLevels(Family::M43, table, 3));
    LevelTable back;
    ASSERT_TRUE(manager().readLevels(Family::M43, back));
    EXPECT_EQ(back.currentLevel, 2);
    EXPECT_EQ(back.levelCount, 5);
    EXPECT_EQ(back.levels[2].code, 30);
    EXPECT_EQ(back.levels[2].red, 7);
    EXPECT_EQ(back.levels[2].blue, 9);

    // 4 goes past the three listed entries and is refused.
    EXPECT_FALSE(manager().writeLevels(Family::M43, table, 4)) << "the list has no level 4";
}

TEST_F(SimulatorTest, Convention6MacroListEndsAtTheFirstRefusal) {
    ASSERT_EQ(open(Family::M72), 0);
    const std::vector<DeviceMacro> written = {
        {u"Jump", {1, 2, 3}, -1}, {u"Reload", {4, 5}, -1}, {u"Sprint", {6, 7, 8, 9}, -1}};
    for (const DeviceMacro& macro : written)
        ASSERT_TRUE(manager().writeMacro(Family::M72, -1, macro));
    std::vector<DeviceMacro> read;
    EXPECT_TRUE(manager().readMacros(Family::M72, read));
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].data, written[i].data);
    }
    // The device gives separate macros different indexes.
    EXPECT_NE(read[1].deviceIndex, read[2].deviceIndex);
}

TEST_F(SimulatorTest, Convention7MouseNamesAreSwappedOnTheWayInAndBack) {
    ASSERT_EQ(open(Family::M41), 0);
    // Writes one macro whose name holds a non-ASCII character, U+00E9.
    ASSERT_TRUE(manager().writeMacro(Family::M41, -1, {u"Ab\u00e9", {1, 0}, -1}));
    // The library stores what it was given: the raw name must be big-endian.
    std::array<uint8_t, 18> name{};
    std::array<uint8_t, 256> data{};
    int index = 0, length = 0;
    ASSERT_EQ(manager().mouse<MouseExport::Device_Get_Macro_Data>(Family::M41, 0, name.data(), data.data(),
                                                                  &index, &length),
              0);
    // Each UTF-16 unit is stored high byte first: 'A' is 00 41, and U+00E9 at bytes 4 and 5 is 00
    // E9.
    EXPECT_EQ(name[0], 0x00);
    EXPECT_EQ(name[1], 'A');
    EXPECT_EQ(name[4], 0x00);
    EXPECT_EQ(name[5], 0xE9);
    std::vector<DeviceMacro> read;
    // readMacros swaps the bytes back, so the name reads as written.
    manager().readMacros(Family::M41, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, u"Ab\u00e9");
}

namespace {

// These globals are shared with captureK30Macro, a plain function pointer that can hold no state
// of its own. They keep the last 32 name bytes and 144 event bytes it was sent.
std::array<uint8_t, 32> g_capturedName;
std::array<uint8_t, 144> g_capturedEvents;
int g_writesAccepted = 0;

int captureK30Macro(int slot, const uint8_t* name, const uint8_t* events) {
    // Slots below g_writesAccepted are accepted; any later one returns -1.
    if (slot >= g_writesAccepted)
        return -1;
    std::memcpy(g_capturedName.data(), name, g_capturedName.size());
    std::memcpy(g_capturedEvents.data(), events, g_capturedEvents.size());
    return 0;
}

}  // namespace

TEST(DLLFunctionManagerK30, AFiveCharacterMacroNameIsSentAsTenBigEndianBytesAndZeros) {
    platform::FakeLibraryLoader loader;
    // Only this one export exists; all other K30 slots stay unbound.
    loader.addLibrary("Corvane_K30", {{"Device_WriteMacroData", reinterpret_cast<void*>(&captureK30Macro)}});
    DLLFunctionManager manager(loader);
    // Accepts slot 0 only.
    g_writesAccepted = 1;
    K30Macro macro;
    macro.name = u"Macro";
    macro.events[0] = 0x55;
    EXPECT_TRUE(manager.writeK30Macros({macro}));
    // Five UTF-16 characters make ten bytes, high byte first; the remaining 22 of the 32 are zero.
    const std::array<uint8_t, 10> expectedName = {0, 'M', 0, 'a', 0, 'c', 0, 'r', 0, 'o'};
    EXPECT_TRUE(std::equal(expectedName.begin(), expectedName.end(), g_capturedName.begin()));
    EXPECT_TRUE(std::all_of(g_capturedName.begin() + 10, g_capturedName.end(), [](uint8_t b) {
        return b == 0;
    })) << "the 22 bytes after the name must be zero";
    EXPECT_EQ(g_capturedEvents[0], 0x55);

    // A refused slot (-1) stops the writes with false.
    g_writesAccepted = 1;
    // The second macro goes to slot 1, which is refused, so the whole write reports false.
    EXPECT_FALSE(manager.writeK30Macros({macro, macro}));
}

TEST_F(SimulatorTest, K30MacroNamesComeBackReadyToShow) {
    ASSERT_EQ(open(Family::K30), 0);
    K30Macro macro;
    macro.name = u"Combo";
    macro.events[3] = 9;
    ASSERT_TRUE(manager().writeK30Macros({macro}));
    K30Macro back;
    ASSERT_TRUE(manager().readK30Macro(0, back));
    EXPECT_EQ(back.name, u"Combo");
    EXPECT_EQ(back.events[3], 9);
    // Only one macro was written, so slot 1 is empty and the read fails.
    EXPECT_FALSE(manager().readK30Macro(1, back)) << "slot 1 holds no macro";
}

// ---- other wrappers ----

TEST_F(SimulatorTest, M72BreathRateSendsTheRgbFlagFromTheLightingKind) {
    ASSERT_EQ(open(Family::M72), 0);
    // The values are mode 3, speed 5 and brightness 1. They are written with kind "rgb", read with
    // "RGB", and come back unchanged.
    EXPECT_TRUE(manager().writeBreathLighting(Family::M72, {3, 5, 1}, "rgb"));
    BreathLighting back;
    EXPECT_TRUE(manager().readBreathLighting(Family::M72, back, "RGB"));
    EXPECT_EQ(back.mode, 3);
    EXPECT_EQ(back.speed, 5);
    EXPECT_EQ(back.brightness, 1);
}

TEST_F(SimulatorTest, KeyAssignmentsAndComboRecordsRoundTrip) {
    ASSERT_EQ(open(Family::M72), 0);
    const KeyBytes record{16, 0, 42, 0};
    // Arguments are profile 1, key 2 and the record; a null record is refused before any write.
    EXPECT_TRUE(manager().writeKeyAssignment(Family::M72, 1, 2, &record));
    EXPECT_FALSE(manager().writeKeyAssignment(Family::M72, 1, 2, nullptr)) << "no record, no write";
    std::vector<KeyBytes> profile2;
    // Reading eight keys of profile 1 returns eight records, and key 2 holds the record just
    // written.
    EXPECT_TRUE(manager().readKeyAssignments(Family::M72, 1, 8, profile2));
    ASSERT_EQ(profile2.size(), 8u);
    EXPECT_EQ(profile2[2], record);

    EXPECT_TRUE(manager().writeComboKeys({14, 0, 0, 0}, {7, 0xD1, 0xF0, 0x18}));
    std::array<uint8_t, 4> r2{}, r4{};
    EXPECT_TRUE(manager().readComboKeys(r2, r4));
    EXPECT_EQ(r2, (std::array<uint8_t, 4>{14, 0, 0, 0}));
    EXPECT_EQ(r4, (std::array<uint8_t, 4>{7, 0xD1, 0xF0, 0x18}));
}

TEST_F(SimulatorTest, M20KeyTablesAndLevelsRoundTripAfterCommit) {
    ASSERT_EQ(open(Family::M20), 0);
    std::array<std::vector<KeyBytes3>, 2> tables = {std::vector<KeyBytes3>{{1, 1, 0}, {2, 0x02, 0x04}},
                                                    std::vector<KeyBytes3>{{3, 0x00, 0xE2}, {0, 0, 0}}};
    EXPECT_TRUE(manager().writeM20KeyTables(Family::M20, tables));
    M20LevelTable levels;
    levels.levelCount = 3;
    levels.currentLevel = 2;
    for (int i = 0; i < 7; ++i)
        levels.levels[i] = {i, 2 * i, 3 * i, 10 + i};
    EXPECT_TRUE(manager().writeM20Levels(Family::M20, levels));
    // The commit comes after the writes and before the read-back below.
    EXPECT_TRUE(manager().commitM20(Family::M20));

    std::array<std::vector<KeyBytes3>, 2> back;
    EXPECT_TRUE(manager().readM20KeyTables(Family::M20, 2, back));
    EXPECT_EQ(back, tables);
    M20LevelTable levelsBack;
    EXPECT_TRUE(manager().readM20Levels(Family::M20, levelsBack));
    EXPECT_EQ(levelsBack.levelCount, 3);
    EXPECT_EQ(levelsBack.currentLevel, 2);
    EXPECT_EQ(levelsBack.levels[6].code, 16);
    EXPECT_EQ(levelsBack.levels[6].blue, 18);
}

TEST_F(SimulatorTest, M20MacroReadKeepsTheCountedBytes) {
    ASSERT_EQ(open(Family::M20), 0);
    DeviceMacro macro{u"Fire", {0x10, 3, 0xA1, 0xB2, 0xC3}, -1};
    // The write's result is unchecked; the read confirms the name, the counted data bytes and
    // index 289.
    manager().writeM20Macro(Family::M20, 289, macro);
    DeviceMacro back;
    ASSERT_TRUE(manager().readM20Macro(Family::M20, 289, back));
    EXPECT_EQ(back.name, u"Fire");
    EXPECT_EQ(back.data, macro.data);
    EXPECT_EQ(back.deviceIndex, 289);
}

TEST_F(SimulatorTest, M41LightingReadAlsoDeliversTheLightStrip) {
    // The variant is set before open.
    control(Family::M41).setVariant(1);
    ASSERT_EQ(open(Family::M41), 0);
    ASSERT_TRUE(manager().writeStripEntry(4, {7, 8, 9}));
    ASSERT_TRUE(manager().writeBreathLighting(Family::M41, {5, 3, 1}));
    // Only the rate export fails. The read reports false but still stores mode 5, and fills the
    // strip's entry 4 and power.
    control(Family::M41).failExport("Device_Get_LED_Breath_Rate_M41");
    BreathLighting lighting;
    M41Strip strip;
    EXPECT_FALSE(manager().readBreathLighting(Family::M41, lighting, {}, &strip));
    EXPECT_EQ(lighting.mode, 5) << "the M41 reads its mode even when the rate read fails";
    EXPECT_EQ(strip.entries[4], (std::array<uint8_t, 3>{7, 8, 9}));
    EXPECT_EQ(strip.power, 1);
}
