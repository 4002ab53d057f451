// The M20_Driver page: its lighting and level live in the driver record, which only the
// commit sends; its press types stay on the page; every notification leaves a debugger line.
#include "tests/pages/m20/M20PageFixture.h"
#include "ui/Combo.h"

namespace {

using m20pagetest::M20PageTest;
using Jobs = std::vector<std::string>;

// Reads the saved record back from disk, so the tests see what the commit left in the file rather
// than the store's in-memory copy.
std::vector<uint8_t> recordFile(const std::filesystem::path& folder) {
    return testing_support::readBytes(folder / kDriverRecordFileName);
}

TEST_F(M20PageTest, DriverLedModeReachesTheMouseOnlyWithTheCommit) {
    openPage(Family::M20_Driver);
    ASSERT_TRUE(host().Click(named("led_Settings")));
    ASSERT_TRUE(host().Click(named("result_LED_mode_random_sleep")));
    ASSERT_TRUE(host().Click(named("result_LED_status_off")));
    settle();
    // openPage clears the simulator log after the read-all, so any call listed here could only
    // come from the three clicks.
    EXPECT_EQ(calls(), std::vector<std::string>{}) << "nothing is sent before the commit";
    // After these two clicks the low four bits of byte 1 read 11 (0x08 | 3), in memory only.
    EXPECT_EQ(model().driverRecord[1] & 0x0F, 0x08 | 3);

    ASSERT_TRUE(host().Click(named("write_data")));
    // JobLog records the job as its notification type plus wParam, so "0" is the job's parameter,
    // not a count.
    EXPECT_EQ(jobs(), Jobs{"WRITE_M20_DRIVER_DATA 0"});
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(countCalls("Device_WriteLedCPIData_M20_Driver"), 1);
    EXPECT_EQ(countCalls("WriteMCUDevice_M20_Driver"), 1);
    const std::vector<uint8_t> saved = recordFile(macroFolder());
    ASSERT_EQ(saved.size(), 4u) << "the commit keeps DriverTempCPIAndLedData.bin";
    EXPECT_EQ(saved[1] & 0x0F, 0x08 | 3);
    EXPECT_TRUE(pageEnabled());
}

// The record is the program's only copy of the level and lighting: a record file that cannot
// be written is named to the user, and the next commit writes it again.
TEST_F(M20PageTest, ARecordFileThatCannotBeWrittenIsNamedAndTheNextCommitWritesIt) {
    openPage(Family::M20_Driver);
    const std::filesystem::path file = macroFolder() / kDriverRecordFileName;
    std::filesystem::remove(file);
    // A directory at the record's own path makes writing the file fail, while the macro folder
    // itself stays usable.
    std::filesystem::create_directories(file / "held");  // the file is not free
    ASSERT_TRUE(host().Click(named("led_Settings")));
    ASSERT_TRUE(host().Click(named("result_LED_status_off")));
    ASSERT_TRUE(host().Click(named("write_data")));
    ASSERT_TRUE(waitForJobs());
    ASSERT_EQ(messages.size(), 1u);
    // The message must carry the full path, so the user can tell which file could not be written.
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
    EXPECT_EQ(model().driverRecord[1] & 0x08, 0x08) << "the change stays in memory";
    // Freeing the path lets the second commit write the record; the message count stays at one
    // because that commit works.
    std::filesystem::remove_all(file);
    ASSERT_TRUE(host().Click(named("write_data")));
    ASSERT_TRUE(waitForJobs());
    EXPECT_EQ(messages.size(), 1u);
    const std::vector<uint8_t> saved = recordFile(macroFolder());
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1] & 0x08, 0x08);
}

TEST_F(M20PageTest, DriverLevelChoicesLiveInTheRecordAndTheCheckFollowsIt) {
    openPage(Family::M20_Driver);
    ASSERT_TRUE(host().Click(named("advanced_Settings")));
    ASSERT_TRUE(host().Click(named("result_DPI3_check")));
    // Checking level 3 stores its zero-based index 2 in byte 0 and copies that level's code into
    // byte 3.
    EXPECT_EQ(model().driverRecord[0], 2);
    EXPECT_EQ(model().driverRecord[3], model().levels.levels[2].code);
    ASSERT_TRUE(host().PickComboItem(named("result_DPI_count_setting"), 3));  // five levels
    // With five levels the low four bits of byte 0 hold 4, the zero-based index of level 5, which
    // becomes the checked level while level 6 is disabled.
    EXPECT_EQ(model().driverRecord[0] & 0x0F, 4);
    EXPECT_TRUE(selected("result_DPI5_check"));
    EXPECT_FALSE(find("result_DPI6_check")->IsEnabled());
    // readBack reads the mouse through a second store, so a level count of 5 there shows it was
    // written at once, not held for the commit.
    auto mouse = readBack();
    EXPECT_EQ(mouse->levels.levelCount, 5) << "the level count is a direct write";
}

TEST_F(M20PageTest, DriverLayoutLacksFireBrightnessSpeedAndSpecialKeysAndTracesEveryNotification) {
    openPage(Family::M20_Driver);
    for (const char* base :
         {"fire_macro_Settings", "result_LED_light_all", "result_mode_speed", "result_B4CPI_On_Off"})
        EXPECT_EQ(find(base), nullptr) << base;
    // Clearing first keeps the read-all's lines out, so the search looks only at lines from this
    // click.
    debugLines.clear();
    ASSERT_TRUE(host().Click(named("advanced_Settings")));
    EXPECT_NE(std::find(debugLines.begin(), debugLines.end(), "advanced_Settings_M20_Driver----click\n"),
              debugLines.end());
}

TEST_F(M20PageTest, DriverPressTypesStayOnThePageAndTheGunSwitchShowsOnlyInProfile2) {
    openPage(Family::M20_Driver);
    EXPECT_FALSE(find("result_gun_key_switch_pro")->IsVisible()) << "profile 1";
    ASSERT_TRUE(host().Click(named("result_middle_key_switch_pro")));
    // settle drains queued writes, so an empty call list afterwards shows that no write was ever
    // queued for the press type.
    settle();
    EXPECT_EQ(page->pagePressTypes()[0], 1);
    EXPECT_EQ(calls(), std::vector<std::string>{}) << "no library call carries them";
    ASSERT_TRUE(host().Click(named("profile2")));
    EXPECT_TRUE(find("result_gun_key_switch_pro")->IsVisible());
}

TEST_F(M20PageTest, TheM20PressTypesAreWrittenToTheMouse) {
    openPage(Family::M20);
    // On the M20 page the same kind of click does reach the mouse: one export call, and the
    // simulator's stored press type becomes 1.
    ASSERT_TRUE(host().Click(named("result_cpi_key_switch_pro")));
    settle();
    EXPECT_EQ(countCalls("Device_Set_CPIKey_Press_Type_M20"), 1);
    EXPECT_EQ(m_pressTypes.sensitivity.load(), 1);
}

}  // namespace
