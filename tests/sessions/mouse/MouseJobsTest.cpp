// The numbered write jobs: each writes exactly the calls of its row and nothing else.
#include <filesystem>

#include "sessions/mouse/KeySwitchRules.h"
#include "tests/support/MouseModelFixture.h"

using contract::MouseExport;
using testing_support::MouseModelTest;

namespace {

// One row of the job table. An empty calls list means the job number must run nothing.
struct JobCase {
    Family family;
    int job;
    std::vector<std::string> calls;  // base names; the family suffix is added
};

// gtest prints a parameter with this operator, so a failing row shows as its family code and job
// number.
std::ostream& operator<<(std::ostream& out, const JobCase& c) {
    return out << familyInfo(c.family).code << " job " << c.job;
}

// The single configuration write that jobs 9 and 11 on the M72 and M43, and jobs 14 and 15 on the
// M72, expect.
const std::vector<std::string> kFactoryWrite{"EEPROM_Write_Configuration"};
// The M41's restarting jobs reinitialise, write the configuration, then register the reset
// callback that reports the device's return.
const std::vector<std::string> kM41Restart{"InitMCUDevice", "EEPROM_Write_Configuration",
                                           "Device_SetResetCallBack"};

// Jobs 1 to 11 exist for every family, jobs 12 upward differ per family, and out-of-range numbers
// (-1, 0, 17, 100), plus the M43's 12 and 15, must log no call at all.
std::vector<JobCase> jobCases() {
    std::vector<JobCase> cases;
    for (Family f : {Family::M72, Family::M41, Family::M43}) {
        cases.push_back({f, 1, {"Devcie_Set_Key_Mode"}});
        cases.push_back({f,
                         2,
                         {"Device_Set_Current_CPI_Gear", "Device_Set_Number_CPI", "Device_Set_CPI_Value",
                          "Device_Set_CPI_Color"}});
        cases.push_back({f, 3, {"Devcie_Set_Macro_Key"}});
        for (int job = 4; job <= 6; ++job)
            cases.push_back({f, job, {"Device_Set_Fire_Key_Data"}});
        // Only on the M41 is the report-rate write followed by registering the reset callback.
        cases.push_back({f, 7,
                         f == Family::M41
                             ? std::vector<std::string>{"Devcie_Set_Report_Rate", "Device_SetResetCallBack"}
                             : std::vector<std::string>{"Devcie_Set_Report_Rate"}});
        cases.push_back({f, 8, {"Device_Set_LED_Breath_Rate", "Device_Set_LED_Breath_Mode"}});
        cases.push_back({f, 9, f == Family::M41 ? kM41Restart : kFactoryWrite});
        // Job 10 reads the device data on the M72, but saves the configuration on the other two
        // families.
        cases.push_back(
            {f,
             10,
             {"InitMCUDevice", f == Family::M72 ? "Devcie_Get_Device_Data" : "EEPROM_Save_Configuration"}});
        cases.push_back({f, 11, f == Family::M41 ? kM41Restart : kFactoryWrite});
    }
    // The two writes are combination records 2 and 4; KeySwitchTest reads both back.
    cases.push_back({Family::M72, 12, {"Devcie_Set_Combo_Key", "Devcie_Set_Combo_Key"}});
    cases.push_back({Family::M72, 13, {"Device_Set_Increased_Random_Time"}});
    cases.push_back({Family::M72, 14, kFactoryWrite});
    cases.push_back({Family::M72, 15, kFactoryWrite});
    cases.push_back({Family::M41, 12, {"Devcie_Set_Uart_Led_Data"}});
    cases.push_back({Family::M41, 13, {"Device_Set_Uart_Led_Voice_Control"}});
    cases.push_back({Family::M41, 14, {"Devcie_Set_LED_Power"}});
    cases.push_back({Family::M41, 15, kM41Restart});
    cases.push_back({Family::M41, 16, kM41Restart});
    // Out-of-range job numbers for every family, each with no expected call.
    for (Family f : {Family::M72, Family::M41, Family::M43})
        for (int job : {-1, 0, 17, 100})
            cases.push_back({f, job, {}});
    cases.push_back({Family::M43, 12, {}});
    cases.push_back({Family::M43, 15, {}});
    return cases;
}

class JobTableTest : public MouseModelTest, public ::testing::WithParamInterface<JobCase> {
protected:
    // The files folder gives configPath a directory that exists for the jobs that read or write an
    // image file.
    void SetUp() override {
        MouseModelTest::SetUp();
        m_folder = std::filesystem::path(stateFolder()) / "files";
        std::filesystem::create_directories(m_folder);
    }
    std::filesystem::path m_folder;
};

TEST_P(JobTableTest, WritesExactlyTheCallsOfItsRow) {
    const JobCase& c = GetParam();
    MouseSettings& s = makeModel(c.family);
    ASSERT_TRUE(s.ReadAll());
    // No fire-key records, so a fire slot job writes only the slot.
    for (KeyMap& map : s.keyMaps)
        for (KeyAssignment& a : map)
            a = {1, 1, 0, 0, a.position};
    // Jobs 2 and 3 and the fire slot jobs read these pending values and boxes, so every row has
    // input to write.
    s.pendingDpiLevel = 2;
    s.pendingPosition = 1;
    s.fireBoxes[0] = {"3", "100", false};
    s.configPath = m_folder / "image.bin";
    // Job 11 reads its image from configPath, so the file is filled with the current device image
    // first.
    if (c.job == 11)
        testing_support::writeBytes(s.configPath, deviceImage());
    // The M43's job 9 is pointed at factory file 2 instead of the image file.
    if (c.family == Family::M43 && c.job == 9)
        s.configPath = s.factoryFilePath(2);
    ASSERT_TRUE(reopen(c.family));
    // Cleared after the reopen, so the log holds only the calls the job itself makes.
    sim().clearLog();

    const JobResult result = s.RunJob(c.job);

    std::vector<std::string> expected;
    for (const std::string& base : c.calls)
        expected.push_back(suffixed(base));
    // This export has no family suffix, so the suffixed name built above is replaced. Job 13
    // exists only for the M72.
    if (c.family == Family::M72 && c.job == 13)
        expected = {"Device_Set_Increased_Random_Time"};
    EXPECT_EQ(calls(), expected);
    // ran is true exactly for the rows that list calls, and false for the out-of-range numbers and
    // the M43's missing jobs.
    EXPECT_EQ(result.ran, !c.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(AllJobs, JobTableTest, ::testing::ValuesIn(jobCases()));

class JobStateTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {};

// Runs jobs 1, 2, 3 and 8, then reads a second model from the device, so each value is checked as
// stored on the mouse and not only in memory.
TEST_P(JobStateTest, JobsChangeTheDevice) {
    const Family f = GetParam();
    MouseSettings& s = makeModel(f);
    ASSERT_TRUE(s.ReadAll());
    s.keyMode = 1;
    EXPECT_TRUE(s.RunJob(1).ok);
    s.levels.levelCount = 4;
    s.levels.currentLevel = 2;
    // By the read-all test, the first field is red and the last is the code; only those two are
    // checked back.
    s.levels.levels[3] = {9, 8, 7, 321};
    s.pendingDpiLevel = 4;
    EXPECT_TRUE(s.RunJob(2).ok);
    // Position 2 matches pendingPosition, the key job 3 writes.
    s.keyMaps[1][2] = {2, 0, 0x05, 0, 2};
    s.pendingPosition = 2;
    EXPECT_TRUE(s.RunJob(3).ok);
    s.lighting = {3, 6, 0};
    EXPECT_TRUE(s.RunJob(8).ok);

    MouseSettings& again = makeModel(f);
    ASSERT_TRUE(again.ReadAll());
    EXPECT_EQ(again.keyMode, 1);
    EXPECT_EQ(again.levels.levelCount, 4);
    EXPECT_EQ(again.levels.currentLevel, 2);
    EXPECT_EQ(again.levels.levels[3].code, 321);
    EXPECT_EQ(again.levels.levels[3].red, 9);
    EXPECT_EQ(again.keyMaps[1][2].p2, 0x05);
    EXPECT_EQ(again.lighting.mode, 3);
    EXPECT_EQ(again.lighting.speed, 6);
}

TEST_P(JobStateTest, ReportRateJobRestartsTheDeviceAndKeepsThePageDisabled) {
    const Family f = GetParam();
    MouseSettings& s = makeModel(f);
    ASSERT_TRUE(s.ReadAll());
    // (rate + 1) % 4 always differs from the rate just read, for example 3 becomes 0, so the
    // readback proves a write.
    s.reportRate = (s.reportRate + 1) % 4;
    const int rate = s.reportRate;
    const JobResult result = s.RunJob(7);
    EXPECT_TRUE(result.keepDisabled);
    // The device restarts after this job, so it is reopened before the rate is read back.
    ASSERT_TRUE(reopen(f));
    int read = -1;
    ASSERT_TRUE(manager().readReportRate(f, read));
    EXPECT_EQ(read, rate);
}

// When the write itself fails, nothing is left waiting, so the page is not held disabled by a
// restart that never comes.
TEST_P(JobStateTest, AFailedRestartingWriteDoesNotKeepThePageDisabled) {
    const Family f = GetParam();
    MouseSettings& s = makeModel(f);
    ASSERT_TRUE(s.ReadAll());
    sim().failExport(suffixed("Devcie_Set_Report_Rate").c_str());
    const JobResult result = s.RunJob(7);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.keepDisabled);
    EXPECT_FALSE(s.waitingForDevice());
}

INSTANTIATE_TEST_SUITE_P(Families, JobStateTest, ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

// ---- fire slots ----

class FireSlotTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {
protected:
    MouseSettings& readModel() {
        MouseSettings& s = makeModel(GetParam());
        EXPECT_TRUE(s.ReadAll());
        // Every key becomes an ordinary record, so the only fire records are the kind-6 ones each
        // test sets.
        for (KeyMap& map : s.keyMaps)
            for (KeyAssignment& a : map)
                a = {1, 1, 0, 0, a.position};
        return s;
    }
    KeyBytes deviceKey(int profile, int position) {
        std::vector<KeyBytes> records;
        // Reads position + 1 records from the first key and returns the last one; at() throws if
        // the device returns fewer.
        EXPECT_TRUE(manager().readKeyAssignments(GetParam(), profile, position + 1, records));
        return records.at(static_cast<size_t>(position));
    }
};

// Job 4 applies box 0 to slot 0. The count code is the box count minus one, so "5" gives 4. The
// record's p1 is (code | 0x10), plus bit 7 when continuous is ticked: 4 | 0x10 = 0x14, and with
// bit 7 that is 0x94. The time 300 goes out as 0x01, 0x2C (1 * 256 + 44). The record in profile 1
// has the same count (0x92 = 2 | 0x10 | 0x80), so it follows too.
TEST_P(FireSlotTest, RecordsOfEverySlotWithTheSameCountFollowAChange) {
    MouseSettings& s = readModel();
    s.fireSlots[0] = {2, 100, 0};
    s.fireSlots[1] = {2, 200, 0};  // the same count as slot 1
    s.keyMaps[0][0] = {6, 0x12, 0, 100, 0};
    s.keyMaps[1][3] = {6, 0x92, 0, 200, 3};
    s.fireBoxes[0] = {"5", "300", true};

    ASSERT_TRUE(s.RunJob(4).ok);

    const KeyBytes expected0{6, 0x94, 0x01, 0x2C};
    EXPECT_EQ(deviceKey(0, 0), expected0) << "slot 1's own record";
    EXPECT_EQ(deviceKey(1, 3), expected0) << "slot 2's record has the same count and follows too";
    EXPECT_EQ(s.keyMaps[1][3].p1, 0x94);
    EXPECT_EQ(s.fireSlots[0].countCode, 4);
    EXPECT_EQ(s.fireSlots[0].time, 300);
    int code = 0, time = 0;
    ASSERT_TRUE(manager().readFireSlot(GetParam(), 0, code, time));
    EXPECT_EQ(code, 4);
    EXPECT_EQ(time, 300);
}

// The record's p3, which holds its time, is 0, so job 6 leaves it alone even though its count
// matches slot 2; no key write happens at all.
TEST_P(FireSlotTest, ARecordWithTimeZeroIsNeverRewritten) {
    MouseSettings& s = readModel();
    s.fireSlots[2] = {1, 50, 0};
    s.keyMaps[0][1] = {6, 0x11, 0, 0, 1};
    s.fireBoxes[2] = {"4", "60", false};
    sim().clearLog();
    ASSERT_TRUE(s.RunJob(6).ok);
    EXPECT_EQ(countCalls(suffixed("Devcie_Set_Macro_Key")), 0);
    EXPECT_EQ(s.keyMaps[0][1].p1, 0x11);
}

// An empty count box counts as zero, giving code -1. Time 80 fits in one byte, so the high time
// byte is 0.
TEST_P(FireSlotTest, AnEmptyCountBoxWritesCountCodeMinusOne) {
    MouseSettings& s = readModel();
    s.fireSlots[1] = {3, 40, 0};
    s.keyMaps[0][2] = {6, 0x13, 0, 40, 2};
    s.fireBoxes[1] = {"", "80", false};
    ASSERT_TRUE(s.RunJob(5).ok);
    int code = 0, time = 0;
    ASSERT_TRUE(manager().readFireSlot(GetParam(), 1, code, time));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(s.fireSlots[1].countCode, -1);
    // -1 | 0x10 is all ones; the continuous box is clear, so bit 7 goes.
    EXPECT_EQ(deviceKey(0, 2), (KeyBytes{6, 0x7F, 0, 80}));
}

INSTANTIATE_TEST_SUITE_P(Families, FireSlotTest, ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

// ---- key-switch job (M72) ----

class KeySwitchTest : public MouseModelTest {
protected:
    MouseSettings& readModel() {
        MouseSettings& s = makeModel(Family::M72);
        EXPECT_TRUE(s.ReadAll());
        // Middle, back, forward, DPI, fire and an ordinary key in both profiles, p3 all set.
        const std::vector<KeyAssignment> keys{{1, 4, 0, 9, 0}, {1, 8, 0, 9, 1},  {1, 16, 0, 9, 2},
                                              {9, 1, 0, 9, 3}, {11, 3, 1, 9, 4}, {2, 0, 4, 9, 5}};
        s.keyMaps[0] = keys;
        s.keyMaps[1] = keys;
        // This difference lets the no-option test show that profile 1's fire key decides for
        // profile 2 as well.
        s.keyMaps[1][4] = {2, 0, 5, 9, 4};  // profile 2 has an ordinary key where profile 1 fires
        return s;
    }
    void select(MouseSettings& s, KeySwitchOption o) { s.keySwitch[static_cast<size_t>(o)] = true; }
    // The p3 column in key order: middle, back, forward, DPI, fire, ordinary.
    std::vector<int> p3s(const KeyMap& map) {
        std::vector<int> out;
        for (const KeyAssignment& a : map)
            out.push_back(a.p3);
        return out;
    }
    // The device holds both records together; any number other than 2 returns record 4.
    ComboRecord deviceCombo(int record) {
        ComboRecord r2{}, r4{};
        EXPECT_TRUE(manager().readComboKeys(r2, r4));
        return record == 2 ? r2 : r4;
    }
};

// With nothing selected, p3 is cleared on the five special positions and kept (9) on the ordinary
// key. The combination records go out unchanged, and key records change only in memory.
TEST_F(KeySwitchTest, NoOptionClearsP3WhereTheRulesNameItAndWritesBothRecordsAsTheyAre) {
    MouseSettings& s = readModel();
    s.comboRecord2 = {1, 2, 3, 4};
    s.comboRecord4 = {5, 6, 7, 8};
    sim().clearLog();
    const JobResult result = s.RunJob(12);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.deselected.empty());
    EXPECT_EQ(p3s(s.keyMaps[0]), (std::vector<int>{0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(p3s(s.keyMaps[1]), (std::vector<int>{0, 0, 0, 0, 0, 9}))
        << "profile 1's fire key clears profile 2";
    EXPECT_EQ(deviceCombo(2), (ComboRecord{1, 2, 3, 4}));
    EXPECT_EQ(deviceCombo(4), (ComboRecord{5, 6, 7, 8}));
    EXPECT_EQ(countCalls("Devcie_Set_Macro_Key_M72"), 0) << "key records change in memory only";
}

// The back light switch and the forward mode switch cannot both stay, so the job clears the
// forward option, reports it in deselected, and writes only the light switch's p3 and record 2.
TEST_F(KeySwitchTest, BackKeyLightSwitchDeselectsTheBackAndForwardModeSwitches) {
    MouseSettings& s = readModel();
    select(s, KeySwitchOption::BackKeyLightSwitch);
    select(s, KeySwitchOption::ForwardKeyModeSwitch);
    const JobResult result = s.RunJob(12);
    EXPECT_EQ(result.deselected, std::vector<KeySwitchOption>{KeySwitchOption::ForwardKeyModeSwitch});
    EXPECT_TRUE(s.keySwitch[static_cast<size_t>(KeySwitchOption::BackKeyLightSwitch)]);
    EXPECT_EQ(p3s(s.keyMaps[0]), (std::vector<int>{0, 2, 0, 0, 0, 9}));
    EXPECT_EQ(deviceCombo(2), (ComboRecord{14, 0, 0, 0}));
}

// Each mode switch gives its own key and the fire key the same p3 (8 for middle and DPI, 2 for
// back and forward). Middle and DPI write the mode record into record 4, back and forward into
// record 2, and the other record is zeroed. Middle, for example, gives {8, 0, 0, 0, 8, 9}.
TEST_F(KeySwitchTest, ModeSwitchRules) {
    struct Case {
        KeySwitchOption option;
        std::vector<int> p3;
        ComboRecord record2, record4;
    };
    const ComboRecord none{0, 0, 0, 0}, modeSwitch{7, 0xD1, 0xF0, 0x18};
    const std::vector<Case> cases{
        {KeySwitchOption::MiddleKeyModeSwitch, {8, 0, 0, 0, 8, 9}, none, modeSwitch},
        {KeySwitchOption::DpiKeyModeSwitch, {0, 0, 0, 8, 8, 9}, none, modeSwitch},
        {KeySwitchOption::DpiMinusKeyModeSwitch, {0, 0, 0, 8, 8, 9}, none, modeSwitch},
        {KeySwitchOption::BackKeyModeSwitch, {0, 2, 0, 0, 2, 9}, modeSwitch, none},
        {KeySwitchOption::ForwardKeyModeSwitch, {0, 0, 2, 0, 2, 9}, modeSwitch, none},
    };
    for (const Case& c : cases) {
        // Each case reads the model again and rewrites its key maps before selecting its single
        // option.
        MouseSettings& s = readModel();
        select(s, c.option);
        const JobResult result = s.RunJob(12);
        const int which = static_cast<int>(c.option);
        EXPECT_TRUE(result.deselected.empty()) << "option " << which;
        EXPECT_EQ(p3s(s.keyMaps[0]), c.p3) << "option " << which;
        EXPECT_EQ(deviceCombo(2), c.record2) << "option " << which;
        EXPECT_EQ(deviceCombo(4), c.record4) << "option " << which;
    }
}

// keySwitchOptionsToSelect derives the shown options from the key maps and combination records. In
// the table above, every mode-switch job also gives the fire key the switched key's p3, and every
// such case shows the fire option too.
TEST_F(KeySwitchTest, ARefreshSelectsWhatTheJobWrote) {
    using O = KeySwitchOption;
    struct Case {
        O option;
        std::vector<O> shown;
    };
    // The fixture's DPI key is DPI+ (p1 1), so any DPI option shows as DPI+.
    const std::vector<Case> cases{
        {O::BackKeyLightSwitch, {O::BackKeyLightSwitch}},
        {O::MiddleKeyModeSwitch, {O::MiddleKeyModeSwitch, O::FireKeyModeSwitch}},
        {O::DpiKeyModeSwitch, {O::DpiPlusKeyModeSwitch, O::FireKeyModeSwitch}},
        {O::BackKeyModeSwitch, {O::BackKeyModeSwitch, O::FireKeyModeSwitch}},
        {O::ForwardKeyModeSwitch, {O::ForwardKeyModeSwitch, O::FireKeyModeSwitch}},
    };
    for (const Case& c : cases) {
        MouseSettings& s = readModel();
        select(s, c.option);
        s.RunJob(12);
        KeySwitchOptions expected{};
        for (O o : c.shown)
            expected[static_cast<size_t>(o)] = true;
        EXPECT_EQ(keySwitchOptionsToSelect(s), expected) << "option " << static_cast<int>(c.option);
    }
    MouseSettings& s = readModel();
    // With both records zeroed, no option is derived, whatever the key maps hold.
    s.comboRecord2 = {};
    s.comboRecord4 = {};
    EXPECT_EQ(keySwitchOptionsToSelect(s), KeySwitchOptions{}) << "without combination records nothing shows";
}

TEST_F(KeySwitchTest, KeyCountZeroStillWritesBothCombinationRecords) {
    MouseSettings& s = makeModel(Family::M72);
    // Set before ReadAll, so the read leaves every key map empty; job 12 still sends both
    // combination writes and nothing else.
    s.keyCount = 0;
    ASSERT_TRUE(s.ReadAll());
    sim().clearLog();
    EXPECT_TRUE(s.RunJob(12).ok);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Devcie_Set_Combo_Key_M72", "Devcie_Set_Combo_Key_M72"}));
}

}  // namespace
