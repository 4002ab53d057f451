// Save, import and the factory resets of the three encoding-A mice.
#include <filesystem>

#include "tests/support/MouseModelFixture.h"

using testing_support::MouseModelTest;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Fixture run once for each of the three families named in INSTANTIATE_TEST_SUITE_P; every test
// gets a "files" folder of its own under the state folder, created in SetUp.
class ConfigurationFileTest : public MouseModelTest, public ::testing::WithParamInterface<Family> {
protected:
    // The base set-up runs before stateFolder() is used, so the files folder is made inside the
    // fixture's own state folder.
    void SetUp() override {
        MouseModelTest::SetUp();
        m_folder = std::filesystem::path(stateFolder()) / "files";
        std::filesystem::create_directories(m_folder);
    }
    // A failed ReadAll is only recorded with EXPECT_TRUE, so the test carries on with the model it
    // got.
    MouseSettings& readModel() {
        MouseSettings& s = makeModel(GetParam());
        EXPECT_TRUE(s.ReadAll());
        return s;
    }
    std::filesystem::path m_folder;
};

TEST_P(ConfigurationFileTest, SaveThenImportGivesBackExactlyTheBytesThatWereRead) {
    MouseSettings& s = readModel();
    const std::vector<uint8_t> before = deviceImage();
    s.configPath = m_folder / "saved.bin";
    // Job 10 is the save: the file must hold exactly the image the device had after the read-all,
    // and the last recorded sleep must be 100.
    ASSERT_TRUE(s.RunJob(10).ok);
    EXPECT_EQ(readBytes(s.configPath), before);
    EXPECT_EQ(m_clock.sleeps().back(), 100u) << "the save waits for the device";

    // Change the device, then import the file: the device holds the saved image again.
    ASSERT_TRUE(reopen(GetParam()));
    // 1 - keyMode flips a 0/1 mode straight on the device, so the image differs from the saved one
    // before the import runs; the ASSERT_NE proves the difference.
    ASSERT_TRUE(manager().writeKeyMode(GetParam(), 1 - s.keyMode));
    ASSERT_NE(deviceImage(), before);
    ASSERT_TRUE(reopen(GetParam()));
    // Clearing the log makes countCalls see only the import's calls, which must hold exactly one
    // configuration write.
    sim().clearLog();
    const JobResult result = s.RunJob(11);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.keepDisabled);
    EXPECT_EQ(countCalls(suffixed("EEPROM_Write_Configuration")), 1);
    EXPECT_EQ(deviceImage(), before);
}

TEST_P(ConfigurationFileTest, SaveWritesNoFileWhenTheDeviceIsAbsentOrTheReadFails) {
    MouseSettings& s = readModel();
    s.configPath = m_folder / "absent.bin";
    sim().setPresent(false);
    EXPECT_FALSE(s.RunJob(10).ok);
    EXPECT_FALSE(std::filesystem::exists(s.configPath));
    sim().setPresent(true);
    // The M72 reads its data through a differently named export than the other two families, so
    // the fault goes on whichever call that family's save uses.
    sim().failExport(
        suffixed(GetParam() == Family::M72 ? "Devcie_Get_Device_Data" : "EEPROM_Save_Configuration").c_str());
    EXPECT_FALSE(s.RunJob(10).ok);
    EXPECT_FALSE(std::filesystem::exists(s.configPath));
}

TEST_P(ConfigurationFileTest, AnImageOfTheWrongSizeIsRefusedAndTheDeviceIsUnchanged) {
    MouseSettings& s = readModel();
    const std::vector<uint8_t> before = deviceImage();
    // Sizes on either side of 2048 and at twice it, plus empty; each one must be refused with
    // WrongImageSize, and keepDisabled stays false, unlike a successful import.
    for (size_t size : {size_t{0}, size_t{2047}, size_t{2049}, size_t{4096}}) {
        std::vector<uint8_t> image = before;
        image.resize(size, 0);
        s.configPath = m_folder / "odd.bin";
        writeBytes(s.configPath, image);
        sim().clearLog();
        const JobResult result = s.RunJob(11);
        EXPECT_EQ(result.message, JobMessage::WrongImageSize) << size << " bytes";
        EXPECT_FALSE(result.keepDisabled);
        // The size is checked before any device call, so a refused image leaves the simulator's
        // log empty.
        EXPECT_TRUE(calls().empty()) << size << " bytes reached the device";
    }
    EXPECT_EQ(deviceImage(), before);
}

// A reset that cannot happen changes nothing, the Windows pointer settings included, and
// is reported as failed.
TEST_P(ConfigurationFileTest, AFactoryResetWithoutItsFileOrRefusedChangesNothing) {
    // The program folder now points at the empty files folder, so on the first pass no factory
    // file can be found.
    m_programFolder = m_folder;  // holds no factory files
    MouseSettings& s = readModel();
    const std::vector<uint8_t> before = deviceImage();
    m_pointer.speedLevel = 9;
    // The M43 resets from the file in configPath, so that path is set to factory file 3; the other
    // families find their factory file themselves.
    if (GetParam() == Family::M43)
        s.configPath = s.factoryFilePath(3);
    for (const bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "refused" : "no file");
        // The second pass supplies factory files 1 and 3 but makes the device's configuration
        // write fail, so the reset is refused rather than missing its file.
        if (fileThere) {
            writeBytes(s.factoryFilePath(1), before);
            writeBytes(s.factoryFilePath(3), before);
            sim().failExport(suffixed("EEPROM_Write_Configuration").c_str());
        }
        m_pointerSystem.liveChanges.clear();
        sim().clearLog();
        const JobResult result = s.RunJob(9);
        EXPECT_TRUE(result.ran);
        EXPECT_FALSE(result.ok) << "shown as a failure";
        EXPECT_FALSE(result.keepDisabled);
        // The pointer speed set to 9 before the loop must survive, and no live pointer change may
        // be sent.
        EXPECT_EQ(m_pointer.speedLevel, 9);
        EXPECT_TRUE(m_pointerSystem.liveChanges.empty());
        EXPECT_EQ(deviceImage(), before);
    }
}

TEST_P(ConfigurationFileTest, EachFactoryResetWritesItsFileWithTheFactoryFlag) {
    const Family f = GetParam();
    for (int k = 1; k <= 3; ++k) {
        MouseSettings& s = readModel();
        // M72: jobs 9, 14, 15; M41: 9, 15, 16; M43: job 9 with the file the page chose.
        int job = 9;
        if (k > 1)
            job = f == Family::M72 ? 12 + k : f == Family::M41 ? 13 + k : 9;
        if (f == Family::M43)
            s.configPath = s.factoryFilePath(k);
        const JobResult result = s.RunJob(job);
        EXPECT_TRUE(result.ok) << "factory file " << k;
        // Whatever the family, the run leaves configPath naming the factory file it used.
        EXPECT_EQ(s.configPath, s.factoryFilePath(k));
        EXPECT_EQ(deviceImage(), readBytes(s.factoryFilePath(k))) << "factory file " << k;
        m_ui.pump();
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ConfigurationFileTest,
                         ::testing::Values(Family::M72, Family::M41, Family::M43),
                         [](const auto& info) { return std::string(familyInfo(info.param).code); });

// M72 and M43 refuse to import into a page that is not connected; the M41 opens the device.
TEST_F(MouseModelTest, ImportIntoADisconnectedPage) {
    struct Case {
        Family family;
        bool writes;
        std::string_view text;
    };
    // M72 and M43 make no write and report NotConnected, each with its own descriptor text; the
    // M41 writes once, reports no message and has empty text.
    for (const Case& c : {Case{Family::M72, false, "Connect Error"}, Case{Family::M43, false, "*081"},
                          Case{Family::M41, true, ""}}) {
        MouseSettings& s = makeModel(c.family);
        ASSERT_TRUE(s.ReadAll());
        s.configPath = std::filesystem::path(stateFolder()) / "image.bin";
        writeBytes(s.configPath, deviceImage());
        s.connected = false;
        sim().clearLog();
        const JobResult result = s.RunJob(11);
        EXPECT_EQ(countCalls(suffixed("EEPROM_Write_Configuration")), c.writes ? 1 : 0)
            << familyInfo(c.family).code;
        EXPECT_EQ(result.message, c.writes ? JobMessage::None : JobMessage::NotConnected);
        EXPECT_EQ(s.descriptor().notConnectedText, c.text);
        m_ui.pump();
    }
}

}  // namespace
