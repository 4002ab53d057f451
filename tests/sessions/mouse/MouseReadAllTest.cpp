// Read-all of the three encoding-A mice against their simulators.
#include "device/UsbIdentity.h"
#include "tests/support/MouseModelFixture.h"

using contract::MouseExport;
using testing_support::MouseModelTest;

namespace {

// Each family is seeded through the library with values unlike any default, then read back through
// a fresh model.
class ReadAllTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {
protected:
    // Writes distinctive values into the device through the library.
    void seed() {
        const Family f = GetParam();
        // A fatal failure here only ends seed; the test body still runs and fails on the values it
        // checks.
        ASSERT_EQ(open(f), 0);
        DLLFunctionManager& m = manager();
        ASSERT_TRUE(m.writeKeyMode(f, 1));
        LevelTable levels;
        levels.currentLevel = 3;
        levels.levelCount = 5;
        // Seven levels, matching the seven value and color reads ReadsInTheDeviceOrder expects.
        levels.levels.assign(7, DpiLevel{});
        levels.levels[1] = {11, 22, 33, 1234};
        ASSERT_TRUE(m.writeLevels(f, levels, 2));
        ASSERT_TRUE(m.writeFireSlot(f, 1, 4, 300));
        const KeyBytes record{2, 1, 0, 6};
        // Profile 1, position 2; the model must return it as kind 2, p1 1, p2 0, p3 6, at position
        // 2.
        ASSERT_TRUE(m.writeKeyAssignment(f, 1, 2, &record));
        // Index -1 on the write; the read must report the index the device gave it.
        ASSERT_TRUE(m.writeMacro(f, -1, DeviceMacro{u"Seed", {0xFD, 0x01, 0xFC, 0x00}, -1}));
        FireMacroBuffer fire;
        fire.xCorrection = 3;
        fire.red = 200;
        ASSERT_TRUE(m.writeFireMacro(f, 0, fire));
        BreathLighting lighting{4, 5, 1};
        ASSERT_TRUE(m.writeBreathLighting(f, lighting));
        // Only the M72 has combination records and a random time; the random-time export is called
        // without a family suffix.
        if (f == Family::M72) {
            ASSERT_TRUE(m.writeComboKeys({7, 0xD1, 0xF0, 0x18}, {14, 0, 0, 0}));
            ASSERT_EQ(m.mouse<MouseExport::Device_Set_Increased_Random_Time>(f, 9), 0);
        }
    }
};

TEST_P(ReadAllTest, FillsEveryFieldFromTheDevice) {
    const Family f = GetParam();
    seed();
    MouseSettings& s = makeModel(f);
    ASSERT_TRUE(s.ReadAll());

    EXPECT_TRUE(s.connected);
    EXPECT_EQ(s.keyMode, 1);
    EXPECT_EQ(s.levels.currentLevel, 3);
    EXPECT_EQ(s.levels.levelCount, 5);
    ASSERT_EQ(s.levels.levels.size(), 7u);
    EXPECT_EQ(s.levels.levels[1].code, 1234);
    EXPECT_EQ(s.levels.levels[1].red, 11);
    EXPECT_EQ(s.levels.levels[1].blue, 33);
    EXPECT_EQ(s.fireSlots[1].countCode, 4);
    EXPECT_EQ(s.fireSlots[1].time, 300);
    // Six keys per profile come from the model's default key count.
    for (int profile = 0; profile < s.keyProfileCount(); ++profile)
        EXPECT_EQ(s.keyMaps[profile].size(), 6u) << "profile " << profile + 1 << " key map";
    const KeyAssignment& key = s.keyMaps[1][2];
    EXPECT_EQ((std::array<int, 5>{key.kind, key.p1, key.p2, key.p3, static_cast<int>(key.position)}),
              (std::array<int, 5>{2, 1, 0, 6, 2}));
    ASSERT_FALSE(s.deviceMacros.empty());
    EXPECT_EQ(s.deviceMacros.back()->name, "Seed");
    EXPECT_EQ(s.deviceMacros.back()->bytes, (std::vector<uint8_t>{0xFD, 0x01, 0xFC, 0x00}));
    EXPECT_NE(s.deviceMacros.back()->deviceIndex, -1);
    EXPECT_EQ(static_cast<int>(s.fireMacros.size()), s.fireMacroCount());
    EXPECT_EQ(s.fireMacros[0].xCorrection, 3);
    EXPECT_EQ(s.fireMacros[0].red, 200);
    EXPECT_EQ(s.lighting.mode, 4);
    EXPECT_EQ(s.lighting.speed, 5);
    if (f == Family::M72) {
        EXPECT_EQ(s.comboRecord2, (ComboRecord{7, 0xD1, 0xF0, 0x18}));
        EXPECT_EQ(s.comboRecord4, (ComboRecord{14, 0, 0, 0}));
        EXPECT_EQ(s.randomTime, 9);
    }
    // The M43 sleeps 500 ms on the fake clock before its first read; the other families never
    // sleep.
    if (f == Family::M43)
        EXPECT_EQ(m_clock.sleeps(), std::vector<uint32_t>{500}) << "the M43 waits 500 ms before it reads";
    else
        EXPECT_TRUE(m_clock.sleeps().empty());
}

TEST_P(ReadAllTest, ReadsInTheDeviceOrder) {
    const Family f = GetParam();
    MouseSettings& s = makeModel(f);
    // One key keeps the log short; key reads repeat per key anyway and collapse below.
    s.keyCount = 1;
    sim().clearLog();
    ASSERT_TRUE(s.ReadAll());
    // The first call of each group, in order; groups repeat per element.
    std::vector<std::string> order;
    // Equal neighbours collapse, so A A B A becomes A B A. That is why the seven value and color
    // pairs stay as fourteen alternating entries.
    for (const std::string& call : calls())
        if (order.empty() || order.back() != call)
            order.push_back(call);
    std::vector<std::string> expected{suffixed("InitMCUDevice"),
                                      suffixed("ReadDeviceData"),
                                      suffixed("Devcie_Get_Key_Mode"),
                                      suffixed("Device_Get_Macro_Data"),
                                      suffixed("Device_Get_Fire_Key_Data"),
                                      suffixed("Devcie_Get_Macro_Key"),
                                      suffixed("Device_Get_Fire_Macro_Data"),
                                      suffixed("Device_Get_Current_CPI_Gear"),
                                      suffixed("Device_Get_Number_CPI")};
    for (int level = 0; level < 7; ++level) {
        expected.push_back(suffixed("Device_Get_CPI_Value"));
        expected.push_back(suffixed("Device_Get_CPI_Color"));
    }
    expected.push_back(suffixed("Devcie_Get_Report_Rate"));
    expected.push_back(suffixed("Device_Get_LED_Breath_Rate"));
    expected.push_back(suffixed("Device_Get_LED_Breath_Mode"));
    if (f == Family::M41)
        expected.push_back("Devcie_Get_Led_Mode_Data_M41");
    if (f == Family::M72) {
        expected.push_back("Devcie_Get_Combo_Key_M72");
        expected.push_back("Device_Get_Increased_Random_Time");
    }
    // Registering the device callback is the read's last step.
    expected.push_back(suffixed("Device_SetCallBack"));
    EXPECT_EQ(order, expected);
}

TEST_P(ReadAllTest, ADeviceWithFewerLevelsLeavesTheListShort) {
    MouseSettings& s = makeModel(GetParam());
    // The fourth level's value read fails: three levels stay.
    sim().clearLog();
    ASSERT_TRUE(s.ReadAll());
    // The first read numbers the calls; the number of the fourth CPI value read is then made to
    // fail on the second read, which must stop with three levels.
    int callNumber = 0, valueReads = 0;
    for (const std::string& call : calls()) {
        ++callNumber;
        if (call == suffixed("Device_Get_CPI_Value") && ++valueReads == 4)
            break;
    }
    sim().failCall(callNumber);
    ASSERT_TRUE(s.ReadAll());
    EXPECT_EQ(s.levels.levels.size(), 3u);
}

TEST_P(ReadAllTest, KeyCountZeroGivesEmptyKeyMaps) {
    MouseSettings& s = makeModel(GetParam());
    s.keyCount = 0;
    sim().clearLog();
    ASSERT_TRUE(s.ReadAll());
    for (const KeyMap& map : s.keyMaps)
        EXPECT_TRUE(map.empty());
    // With no keys, no key record is read at all.
    EXPECT_EQ(countCalls(suffixed("Devcie_Get_Macro_Key")), 0);
}

TEST_P(ReadAllTest, ABlankDeviceIsResetFromFactoryFileOneAndTheReadStops) {
    const Family f = GetParam();
    MouseSettings& s = makeModel(f);
    // A blank device makes ReadAll restore factory file 1 and return false. The device image
    // afterwards must equal that file byte for byte.
    sim().makeBlank();
    sim().clearLog();
    EXPECT_FALSE(s.ReadAll());

    const std::vector<std::string> log = calls();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(),
              f == Family::M41 ? "Device_SetResetCallBack_M41" : suffixed("EEPROM_Write_Configuration"));
    EXPECT_EQ(countCalls(suffixed("Devcie_Get_Key_Mode")), 0) << "the read goes on after the reset";
    EXPECT_FALSE(m_pointerSystem.liveChanges.empty()) << "a factory reset also resets the pointer settings";
    EXPECT_EQ(deviceImage(), testing_support::readBytes(s.factoryFilePath(1)));
    if (f == Family::M41) {
        // The restart after the reset is reported like the one after job 9.
        ASSERT_TRUE(testing_support::waitFor([&] {
            m_ui.pump();
            return !m_events.empty();
        }));
        EXPECT_EQ(m_events.back().kind, MouseDeviceEvent::Kind::DeviceBack);
        EXPECT_EQ(m_events.back().followUp, RestartFollowUp::FullRead);
    }
}

TEST_P(ReadAllTest, AnAbsentDeviceLeavesThePageDisconnected) {
    MouseSettings& s = makeModel(GetParam());
    ASSERT_TRUE(s.ReadAll());
    sim().setPresent(false);
    sim().clearLog();
    EXPECT_FALSE(s.ReadAll());
    EXPECT_FALSE(s.connected);
    // Only the open is tried; its failure ends the read, so connected stays false.
    EXPECT_EQ(calls(), std::vector<std::string>{suffixed("InitMCUDevice")});
}

TEST_P(ReadAllTest, OpensWithTheIdsTheMainWindowChose) {
    MouseSettings& s = makeModel(GetParam());
    UsbIdentity& id = usbIdentity(GetParam());
    const uint16_t productId = id.productId.load();
    // The cast wraps 0xFFFF to 0, so the id always differs from the real one and the open fails.
    // Restoring it lets the next read succeed.
    id.productId = static_cast<uint16_t>(productId + 1);  // a skin that names another mouse
    EXPECT_FALSE(s.ReadAll());
    id.productId = productId;
    EXPECT_TRUE(s.ReadAll());
}

INSTANTIATE_TEST_SUITE_P(Families, ReadAllTest, ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

// The M41 reads by hardware variant.
TEST_F(MouseModelTest, M41LightStripVariantReadsTwoKeyMapsSevenFireMacrosAndTheStrip) {
    ASSERT_EQ(open(Family::M41), 0);
    // Strip entry 5 is seeded before the model exists, so the read must bring it back.
    ASSERT_TRUE(manager().writeStripEntry(5, {1, 2, 3}));
    // Variant 1, the light-strip variant: two key maps, seven fire macros, and 32 strip entry
    // reads plus one voice and one power read.
    MouseSettings& s = makeModel(Family::M41, 1);
    sim().clearLog();
    ASSERT_TRUE(s.ReadAll());
    EXPECT_EQ(s.variant, 1);
    EXPECT_EQ(s.keyMaps[0].size(), 6u);
    EXPECT_EQ(s.keyMaps[1].size(), 6u);
    EXPECT_TRUE(s.keyMaps[2].empty());
    EXPECT_EQ(s.fireMacros.size(), 7u);
    EXPECT_EQ(s.lightStrip.strip.entries[5], (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(countCalls("Devcie_Get_Uart_Led_Data_M41"), 32);
    EXPECT_EQ(countCalls("Device_Get_Uart_Led_Voice_Control_M41"), 1);
    EXPECT_EQ(countCalls("Devcie_Get_LED_Power_M41"), 1);
}

// A strip switched off stays off after the next read, and on stays on.
TEST_F(MouseModelTest, M41StripPowerReadsBackAsWritten) {
    MouseSettings& s = makeModel(Family::M41, 1);
    ASSERT_EQ(open(Family::M41), 0);
    // Power 0 is written and read first, then 1, so each pass proves that a change on the device
    // reaches the model.
    for (const int power : {0, 1}) {
        ASSERT_EQ(manager().mouse<MouseExport::Devcie_Set_LED_Power>(Family::M41, power), 0);
        ASSERT_TRUE(s.ReadAll());
        EXPECT_EQ(s.lightStrip.strip.power, power);
    }
}

TEST_F(MouseModelTest, M41VariantZeroReadsThreeKeyMapsAndTenFireMacrosAndNoStrip) {
    // Variant 0: three key maps, ten fire macros and no strip reads.
    MouseSettings& s = makeModel(Family::M41, 0);
    sim().clearLog();
    ASSERT_TRUE(s.ReadAll());
    EXPECT_EQ(s.keyMaps[2].size(), 6u);
    EXPECT_EQ(s.fireMacros.size(), 10u);
    EXPECT_EQ(countCalls("Devcie_Get_Uart_Led_Data_M41"), 0);
    EXPECT_EQ(countCalls("Device_Get_Uart_Led_Voice_Control_M41"), 0);
}

TEST_F(MouseModelTest, M41KeyModeTwoSelectsProfileThreeOnVariantZero) {
    ASSERT_EQ(open(Family::M41), 0);
    const KeyBytes record{2, 0, 0x04, 0};
    // Written to profile 2, the third map, so only a model that follows key mode 2 sees p2 0x04.
    ASSERT_TRUE(manager().writeKeyAssignment(Family::M41, 2, 0, &record));
    ASSERT_TRUE(manager().writeKeyMode(Family::M41, 2));
    MouseSettings& s = makeModel(Family::M41, 0);
    ASSERT_TRUE(s.ReadAll());
    EXPECT_EQ(s.keyMode, 2);
    ASSERT_EQ(s.activeKeyMap(), &s.keyMaps[2]);
    EXPECT_EQ(s.activeKeyMap()->at(0).p2, 0x04);
}

TEST_F(MouseModelTest, M41LightStripVariantInKeyModeTwoHasNoActiveKeyMap) {
    MouseSettings& s = makeModel(Family::M41, 1);
    ASSERT_TRUE(s.ReadAll());
    // Key mode 2 names the third map, which variant 1 leaves empty, so there is no active key map;
    // job 3 must fail before logging any call.
    s.keyMode = 2;
    s.pendingPosition = 0;
    EXPECT_EQ(s.activeKeyMap(), nullptr);
    sim().clearLog();
    EXPECT_FALSE(s.RunJob(3).ok) << "job 3 must not write a record the key map does not hold";
    EXPECT_TRUE(calls().empty());
}

}  // namespace
