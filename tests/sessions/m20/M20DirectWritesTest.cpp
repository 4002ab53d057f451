// Direct writes of the M20 series: each group sends exactly its calls, in order.
#include "tests/sessions/m20/M20ModelFixture.h"

using testing_support::kM20Families;
using testing_support::M20ModelTest;

namespace {

using Calls = std::vector<std::string>;

// Concatenates group times in order; a times of zero gives an empty list.
Calls repeated(const Calls& group, int times) {
    Calls out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), group.begin(), group.end());
    return out;
}

class M20WritesTest : public M20ModelTest {
protected:
    // The calls `write` sent, with the family suffix taken off.
    Calls callsOf(const std::function<void(M20Settings&)>& write) {
        sim().clearLog();
        write(model());
        model().drainWrites();
        Calls out;
        const std::string suffix(exportSuffixOf(m_family));
        for (std::string call : calls())
            out.push_back(call.substr(0, call.size() - suffix.size()));
        return out;
    }
};

TEST_F(M20WritesTest, EachGroupSendsExactlyItsCallsInOrder) {
    // The sensitivity group is the step and current level followed by seven value-and-colour
    // pairs, 16 calls in all.
    const Calls sensitivity = [] {
        Calls c{"Device_Set_CPI_Step", "Device_Set_Current_CPI"};
        const Calls level = repeated({"Device_Set_CPI_Value", "Device_Set_CPI_RGB"}, 7);
        c.insert(c.end(), level.begin(), level.end());
        return c;
    }();
    struct Case {
        const char* group;
        std::function<void(M20Settings&)> write;
        Calls m20;
        Calls driver;
    };
    // The lighting and press-type groups send nothing on the driver family, and the driver LED
    // mode sends nothing directly on either family.
    const Case cases[] = {
        {"key mode",
         [](M20Settings& s) { s.writeKeyMode(); },
         {"Device_Set_Key_Mode"},
         {"Device_Set_Key_Mode"}},
        {"key lists", [](M20Settings& s) { s.writeKeyLists(); }, repeated({"Device_Set_Pro_File_Data"}, 16),
         repeated({"Device_Set_Pro_File_Data"}, 16)},
        {"sensitivity", [](M20Settings& s) { s.writeSensitivity(); }, sensitivity, sensitivity},
        {"fire",
         [](M20Settings& s) { s.writeFire(); },
         {"Device_Set_Fire_Count", "Device_Set_Fire_Time"},
         {"Device_Set_Fire_Count", "Device_Set_Fire_Time"}},
        {"lighting",
         [](M20Settings& s) { s.writeLighting(); },
         {"Device_Set_Led_On_Off", "Device_Set_MCULED_Control", "Device_Set_MCULED_Current_Mode",
          "Device_Set_MCULED_Current_Step", "Device_Set_LedSpecialKeys"},
         {}},
        {"press types",
         [](M20Settings& s) { s.writePressTypes(); },
         {"Device_Set_MiddleKey_Press_Type", "Device_Set_CPIKey_Press_Type", "Device_Set_GunKey_Press_Type"},
         {}},
        {"driver LED mode", [](M20Settings& s) { s.setDriverLedMode(3); }, {}, {}},
    };
    // Each family gets a freshly made model read from the simulator before the groups are checked.
    for (Family family : kM20Families) {
        makeModel(family);
        ASSERT_TRUE(model().ReadAll());
        for (const Case& c : cases)
            EXPECT_EQ(callsOf(c.write), family == Family::M20 ? c.m20 : c.driver)
                << c.group << " on " << familyInfo(family).code;
    }
}

TEST_F(M20WritesTest, TheSensitivityGroupStopsAtTheFirstFailingCall) {
    M20Settings& s = makeModel(Family::M20);
    ASSERT_TRUE(s.ReadAll());
    // The log keeps the failing CPI_Value call itself, and nothing after it is sent.
    sim().failExport("Device_Set_CPI_Value_M20");
    EXPECT_EQ(callsOf([](M20Settings& m) { m.writeSensitivity(); }),
              (Calls{"Device_Set_CPI_Step", "Device_Set_Current_CPI", "Device_Set_CPI_Value"}));
    sim().failExport("");
}

TEST_F(M20WritesTest, ContinuousFireSendsCountCode255) {
    for (Family family : kM20Families) {
        M20Settings& s = makeModel(family);
        ASSERT_TRUE(s.ReadAll());
        // The continuous-fire code must reach the mouse as count 255 on both families.
        s.fireCountCode = M20Settings::kContinuousFire;
        s.fireTime = 40;
        callsOf([](M20Settings& m) { m.writeFire(); });
        int count = 0, time = 0;
        ASSERT_TRUE(manager().readM20Fire(family, count, time));
        EXPECT_EQ(count, 255) << familyInfo(family).code;
        EXPECT_EQ(time, 40);
    }
}

TEST_F(M20WritesTest, ChoosingLevelCountNMakesLevelNMinus1CurrentAndSendsTheWholeGroup) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        M20Settings& s = makeModel(family);
        ASSERT_TRUE(s.ReadAll());
        s.driverRecord[0] = 0x51;  // the driver keeps the upper bits of byte 0
        s.levels.levels[3].code = 42;
        const Calls sent = callsOf([](M20Settings& m) { m.chooseLevelCount(4); });
        // Level count 4 sends the whole group: two leading calls plus seven pairs.
        EXPECT_EQ(sent.size(), 2u + 14u);
        EXPECT_EQ(s.levels.levelCount, 4);
        EXPECT_EQ(s.levels.currentLevel, 3);
        M20LevelTable device;
        ASSERT_TRUE(manager().readM20Levels(family, device));
        EXPECT_EQ(device.levelCount, 4);
        EXPECT_EQ(device.currentLevel, 3);
        EXPECT_EQ(device.levels[3].code, 42);
        if (family == Family::M20_Driver) {
            // Choosing level 3 keeps the upper bits 0x50 of 0x51 and sets the low bits to 3,
            // giving 0x53.
            EXPECT_EQ(s.driverRecord[0], 0x53);
            s.chooseCurrentLevel(1);
            s.drainWrites();
            EXPECT_EQ(s.driverRecord[0], 0x01) << "choosing a level clears the upper bits";
            // Byte 3 of the driver record takes the chosen level's code, and the level sent to the
            // mouse follows the record.
            EXPECT_EQ(s.driverRecord[3], s.levels.levels[1].code);
            ASSERT_TRUE(manager().readM20Levels(family, device));
            EXPECT_EQ(device.currentLevel, 1) << "the driver sends its record's level";
        }
    }
}

TEST_F(M20WritesTest, TheDriverCommitSendsItsRecordThenCommitsAndKeepsTheFile) {
    M20Settings& s = makeModel(Family::M20_Driver);
    ASSERT_TRUE(s.ReadAll());
    s.setDriverLedMode(5);
    s.setDriverLightsOff(true);
    sim().clearLog();
    EXPECT_TRUE(s.RunJob(0).ok);
    // The driver commit sends its record and then the commit call, nothing else.
    EXPECT_EQ(calls(), (Calls{"Device_WriteLedCPIData_M20_Driver", "WriteMCUDevice_M20_Driver"}));
    const std::vector<uint8_t> file = testing_support::readBytes(macroFolder() / kDriverRecordFileName);
    ASSERT_EQ(file.size(), 4u);
    // The record file's byte 1 holds the lights-off bit 0x08 with mode 5 in the low bits, 0x0D.
    EXPECT_EQ(file[1] & 0x0F, 0x08 | 5);
}

}  // namespace

namespace {

TEST_F(M20WritesTest, ARefusedLightingWriteLeavesTheStoreWithTheModeTheMouseKept) {
    M20Settings& s = makeModel(Family::M20);
    ASSERT_TRUE(s.ReadAll());
    const int kept = s.lighting.mode;
    sim().failExport("Device_Set_MCULED_Current_Mode_M20");
    // Picks 2 or 3, whichever differs from the kept mode, so the refused write is a real change.
    s.lighting.mode = kept == 3 ? 2 : 3;  // what the page shows the user chose
    s.writeLighting();
    s.drainWrites();
    sim().failExport("");
    // Pumping the UI delivers queued device events into m_events.
    m_ui.pump();

    // After the refusal the store holds the mode the mouse kept, and the page gets a single
    // LightingRefused event.
    EXPECT_EQ(s.lighting.mode, kept) << "the store shows the refused mode";
    EXPECT_EQ(m_events, std::vector<M20DeviceEvent>{M20DeviceEvent::LightingRefused});
    M20Lighting device;
    ASSERT_TRUE(manager().readM20Lighting(device));
    EXPECT_EQ(device.mode, kept);
}

TEST_F(M20WritesTest, AWrittenLightingTellsThePageNothing) {
    M20Settings& s = makeModel(Family::M20);
    ASSERT_TRUE(s.ReadAll());
    s.lighting.mode = s.lighting.mode == 3 ? 2 : 3;
    s.writeLighting();
    s.drainWrites();
    m_ui.pump();
    EXPECT_TRUE(m_events.empty());
}

}  // namespace

namespace {

// What the mouse keeps aside until the commit counts as unwritten: a refused commit keeps
// it so (and the driver's record file keeps the record the mouse last took), a commit the
// mouse takes or a read ends it.
TEST_F(M20WritesTest, ChangesStayUnwrittenUntilACommitTheMouseTakes) {
    // make flips one setting away from its current value, so applying it twice always leaves a
    // change to detect.
    struct Change {
        const char* what;
        Family family;
        std::function<void(M20Settings&)> make;
    };
    const Change changes[] = {
        {"key mode", Family::M20,
         [](M20Settings& s) { s.keyMode = s.keyMode == 0 ? 1 : 0, s.writeKeyMode(); }},
        {"level count", Family::M20,
         [](M20Settings& s) { s.chooseLevelCount(s.levels.levelCount == 4 ? 5 : 4); }},
        {"fire", Family::M20, [](M20Settings& s) { s.fireTime = s.fireTime + 1, s.writeFire(); }},
        {"key lists", Family::M20_Driver, [](M20Settings& s) { s.writeKeyLists(); }},
        {"driver lighting mode", Family::M20_Driver,
         [](M20Settings& s) { s.setDriverLedMode((s.driverRecord[1] & 7) == 5 ? 4 : 5); }},
        {"driver lights off", Family::M20_Driver,
         [](M20Settings& s) { s.setDriverLightsOff((s.driverRecord[1] & 8) == 0); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        M20Settings& s = makeModel(change.family);
        ASSERT_TRUE(s.ReadAll());
        ASSERT_TRUE(s.RunJob(0).ok);  // the record file holds what the mouse took
        EXPECT_FALSE(s.holdsUnwrittenChanges());
        // Device work posted outside a commit, drained here, must not count as an unwritten
        // change.
        s.postDeviceWork([] {});  // the fire key editor's writes are kept without a commit
        s.drainWrites();
        EXPECT_FALSE(s.holdsUnwrittenChanges());
        const std::filesystem::path recordFile = macroFolder() / kDriverRecordFileName;
        const std::vector<uint8_t> recordKept = testing_support::readBytes(recordFile);

        change.make(s);
        EXPECT_TRUE(s.holdsUnwrittenChanges());
        // Failing the commit call makes RunJob fail while the changes stay counted and the record
        // file stays as it was.
        sim().failExport(suffixed("WriteMCUDevice").c_str());
        EXPECT_FALSE(s.RunJob(0).ok);
        sim().failExport("");
        EXPECT_TRUE(s.holdsUnwrittenChanges()) << "a refused commit counted as written";
        EXPECT_EQ(testing_support::readBytes(recordFile), recordKept)
            << "the record file took a record the mouse refused";

        EXPECT_TRUE(s.RunJob(0).ok);
        EXPECT_FALSE(s.holdsUnwrittenChanges());
        change.make(s);
        // Forgetting drops the unwritten state without writing, the same as after a read.
        s.forgetUnwrittenChanges();  // the mouse was pulled out
        EXPECT_FALSE(s.holdsUnwrittenChanges());
        change.make(s);
        ASSERT_TRUE(s.ReadAll());
        EXPECT_FALSE(s.holdsUnwrittenChanges()) << "a read shows what the mouse holds";
    }
}

}  // namespace
