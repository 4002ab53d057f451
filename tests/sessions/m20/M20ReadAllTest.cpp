// Read-all, blank devices, the driver's record and the configuration jobs of the M20 series.
#include <algorithm>

#include "tests/sessions/m20/M20ModelFixture.h"

using contract::M20Export;
using testing_support::kM20Families;
using testing_support::M20ModelTest;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Distinct values on the device, committed, so that a read-all has something to find.
void storeDistinctSettings(DLLFunctionManager& m, Family f) {
    m.writeM20KeyMode(f, 1);
    std::array<std::vector<KeyBytes3>, 2> tables;
    // Each button of the first table gets kind 2 and code 0x04 plus its position, so position 7
    // holds 0x0B. Each button of the second table gets kind 1 and a single bit, 1 << (position %
    // 5), so position 3 holds 8. The read-all test checks exactly these two buttons.
    for (uint8_t position = 0; position < 8; ++position) {
        tables[0].push_back({2, 0, static_cast<uint8_t>(0x04 + position)});
        tables[1].push_back({1, 0, static_cast<uint8_t>(1 << (position % 5))});
    }
    ASSERT_TRUE(m.writeM20KeyTables(f, tables));
    ASSERT_TRUE(m.writeM20Fire(f, 4, 77));
    M20LevelTable levels;
    levels.levelCount = 5;
    levels.currentLevel = 2;
    // All seven level slots are filled, although only five are in use. Level 6 becomes {26, 36, 9,
    // 60}, which a read-all returns as blue 9 and code 60.
    for (int level = 0; level < 7; ++level)
        levels.levels[static_cast<size_t>(level)] = {20 + level, 30 + level, 3 + level, 10 * level};
    ASSERT_TRUE(m.writeM20Levels(f, levels));
    // Only the M20 has lighting and press types. The driver's expected read order in the read-all
    // test has no LED or middle-key call.
    if (f == Family::M20) {
        ASSERT_TRUE(m.writeM20Lighting({1, 1, 5, 3, {1, 0, 1, 1}}));
        ASSERT_TRUE(m.writeM20PressTypes({1, 0, 1}));
    }
    ASSERT_TRUE(m.commitM20(f));
}

// A missing name adds a failure and returns calls.size(). Any comparison that uses it then also
// reads as a misplaced call.
size_t firstIndexOf(const std::vector<std::string>& calls, const std::string& name) {
    const auto it = std::find(calls.begin(), calls.end(), name);
    EXPECT_NE(it, calls.end()) << name << " was never called";
    return static_cast<size_t>(it - calls.begin());
}

TEST_F(M20ModelTest, ReadAllFillsEveryFieldInTheLibrarysOrder) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        // The device is opened here and filled through the manager before any model exists, so the
        // model can only learn these values by reading them.
        ASSERT_EQ(open(family), 0);
        storeDistinctSettings(manager(), family);
        M20Settings& s = makeModel(family);
        // The log is cleared after the model is built, so the order check sees only the read-all's
        // calls.
        sim().clearLog();
        ASSERT_TRUE(s.ReadAll());
        EXPECT_TRUE(s.connected);

        EXPECT_EQ(s.keyMode, 1);
        ASSERT_EQ(s.keyLists[0].size(), 8u);
        ASSERT_EQ(s.keyLists[1].size(), 8u);
        EXPECT_EQ(s.keyLists[0][7].p2, 0x0B);
        EXPECT_EQ(s.keyLists[0][7].position, 7u);
        EXPECT_EQ(s.keyLists[1][3].kind, 1);
        EXPECT_EQ(s.keyLists[1][3].p2, 8);
        EXPECT_EQ(s.fireCountCode, 4);
        EXPECT_EQ(s.fireTime, 77);
        EXPECT_EQ(s.levels.levelCount, 5);
        EXPECT_EQ(s.levels.levels[6].code, 60);
        EXPECT_EQ(s.levels.levels[6].blue, 9);

        const std::vector<std::string> c = calls();
        // Only the first call of each name counts. Adjacent pairs are compared through suffixed(),
        // which appends the family's export suffix.
        std::vector<std::string> order = {
            "InitMCUDevice",         "ReadMCUDevice",       "Device_Get_Pro_File_Data",
            "Device_Get_Fire_Count", "Device_Get_CPI_Step", "Device_Get_Key_Mode"};
        if (family == Family::M20) {
            EXPECT_EQ(s.levels.currentLevel, 2);
            EXPECT_EQ(s.lighting.mode, 5);
            EXPECT_EQ(s.lighting.speed, 3);
            EXPECT_EQ(s.lighting.specialKeys, (std::array<int, 4>{1, 0, 1, 1}));
            EXPECT_EQ(m_pressTypes.middle, 1);
            EXPECT_EQ(m_pressTypes.gun, 1);
            EXPECT_EQ(s.fireBuffers[9].commands[4], 4 + 9) << "the factory's tenth fire buffer";
            order = {"InitMCUDevice",
                     "ReadMCUDevice",
                     "Device_Get_Pro_File_Data",
                     "Device_Get_Fire_Macro_Data",
                     "Device_Get_Fire_Count",
                     "Device_Get_CPI_Step",
                     "Device_Get_Led_On_Off",
                     "Device_Get_MiddleKey_Press_Type",
                     "Device_Get_Key_Mode",
                     "Device_SetCallBack"};
        } else {
            // The driver does not take its current level from the device; it must match the level
            // stored in the driver record.
            EXPECT_EQ(s.levels.currentLevel, driver_record::currentLevel(s.driverRecord))
                << "the driver's current level is its record's";
            EXPECT_EQ(std::count(c.begin(), c.end(), "Device_SetCallBack_M20_Driver"), 0);
        }
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LT(firstIndexOf(c, suffixed(order[i - 1])), firstIndexOf(c, suffixed(order[i])))
                << order[i - 1] << " must come before " << order[i];
    }
}

TEST_F(M20ModelTest, AKeyTableReadThatFailsKeepsTheButtonsReadBefore) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        ASSERT_EQ(open(family), 0);
        storeDistinctSettings(manager(), family);
        M20Settings& s = makeModel(family);
        ASSERT_TRUE(s.ReadAll());
        // Only the key-table read fails on this second read-all, and its result is ignored. The
        // clear that follows keeps the fault from reaching the next family.
        sim().failExport(suffixed("Device_Get_Pro_File_Data").c_str());
        s.ReadAll();
        sim().failExport("");
        ASSERT_EQ(s.keyLists[0].size(), 8u) << "buttons left blank and unusable";
        ASSERT_EQ(s.keyLists[1].size(), 8u);
        EXPECT_EQ(s.keyLists[0][7].p2, 0x0B);
        EXPECT_EQ(s.keyLists[1][3].kind, 1);
    }
}

TEST_F(M20ModelTest, ABlankDeviceIsResetFromFactoryFile1AndReadBackByTheResetsOwnLoop) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        M20Settings& s = makeModel(family);
        // With the device blank, the read-all is expected to run factory reset 1 itself. It
        // reports failure, yet the reset's own read-back leaves the page connected. Exactly one
        // image write is expected.
        sim().makeBlank();
        m_pointerSystem.liveChanges.clear();
        sim().clearLog();
        EXPECT_FALSE(s.ReadAll()) << "the read-all that found the device blank reports failure";
        EXPECT_TRUE(s.connected) << "the reset's read-back connected the page";
        EXPECT_EQ(countCalls(suffixed("Device_Set_Device_Data")), 1);
        EXPECT_FALSE(m_pointerSystem.liveChanges.empty()) << "a factory reset resets the pointer settings";
        const std::vector<uint8_t> factory = readBytes(s.factoryFilePath(1));
        const std::vector<uint8_t> device = deviceImage();
        // In the image, byte 9 holds the level count, and every byte from 256 on must match
        // factory file 1.
        EXPECT_EQ(s.levels.levelCount, device[9]);
        EXPECT_EQ(std::vector<uint8_t>(device.begin() + 256, device.end()),
                  std::vector<uint8_t>(factory.begin() + 256, factory.end()));
    }
}

TEST_F(M20ModelTest, ADeviceThatNeverAnswersAfterAnImportIsGivenUpAfter21Tries) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        M20Settings& s = makeModel(family);
        ASSERT_TRUE(s.ReadAll());
        // The restart time is set long enough that every read-back try finds the mouse away. It is
        // set back to 0 at the end so the next family starts normally.
        sim().setRestartTime(60'000);  // the mouse restarts after the import and stays away
        sim().clearLog();
        // Only the sleeps recorded after this point belong to the job.
        const size_t sleepsBefore = m_clock.sleeps().size();
        const M20JobResult result = s.RunJob(1);
        const std::vector<uint32_t> all = m_clock.sleeps();
        EXPECT_TRUE(result.ran);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(s.connected) << "the page stays disabled";
        // One open comes from the job itself, and one more from each read-back try.
        EXPECT_EQ(countCalls(suffixed("InitMCUDevice")), 1 + M20Settings::kReadBackTries);
        const std::vector<uint32_t> sleeps(all.begin() + static_cast<long>(sleepsBefore), all.end());
        const long settle = family == Family::M20 ? 1 : 0;  // the M20 also settles 500 ms after writing
        // Between tries there is one 500 ms wait for each try after the first. The M20 adds one
        // more 500 ms settle after its write.
        EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 500u), M20Settings::kReadBackTries - 1 + settle);
        sim().setRestartTime(0);
    }
}

TEST_F(M20ModelTest, TheDriverOpensWithItsRecordFromTheMacroFolderElseTheProgramFolderElse0102FF04) {
    struct Case {
        const char* what;
        std::optional<DriverCode> inMacroFolder;
        std::optional<DriverCode> inProgramFolder;
        DriverCode expected;
    };
    // The driver record is looked up in the macro folder first, then in the program folder, and
    // falls back to 01 02 FF 04 when neither has it.
    const Case cases[] = {
        {"no file anywhere", std::nullopt, std::nullopt, {0x01, 0x02, 0xFF, 0x04}},
        {"program folder only", std::nullopt, DriverCode{0x02, 0x03, 0x00, 0x07}, {0x02, 0x03, 0x00, 0x07}},
        {"both",
         DriverCode{0x13, 0x05, 0x01, 0x09},
         DriverCode{0x02, 0x03, 0x00, 0x07},
         {0x13, 0x05, 0x01, 0x09}},
    };
    // Pointing the program folder at the test's own folder keeps any record shipped with the build
    // out of the lookup.
    m_programFolder = recordFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed before each case, so a file written by an earlier case cannot
        // decide a later one.
        std::filesystem::remove(macroFolder() / kDriverRecordFileName);
        std::filesystem::remove(recordFolder() / kDriverRecordFileName);
        if (c.inMacroFolder)
            writeBytes(macroFolder() / kDriverRecordFileName,
                       {c.inMacroFolder->begin(), c.inMacroFolder->end()});
        if (c.inProgramFolder)
            writeBytes(recordFolder() / kDriverRecordFileName,
                       {c.inProgramFolder->begin(), c.inProgramFolder->end()});
        M20Settings& s = makeModel(Family::M20_Driver);
        EXPECT_EQ(s.driverRecord, c.expected);
        ASSERT_TRUE(s.ReadAll());
        const std::vector<uint8_t> image = deviceImage();
        // Bytes 160 to 163 of the device image hold the code the device was opened with.
        EXPECT_EQ(DriverCode({image[160], image[161], image[162], image[163]}), c.expected)
            << "the device was opened with another code";
        EXPECT_EQ(driverDeviceCode(), c.expected) << "the hot-plug probe would open with another code";
    }
}

TEST_F(M20ModelTest, SavedImagesImportBackExactly) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        M20Settings& s = makeModel(family);
        ASSERT_TRUE(s.ReadAll());
        // drainWrites waits until the queued level writes reach the device, so the save below
        // includes them.
        s.chooseLevelCount(3);  // for the driver this also changes its record
        s.drainWrites();
        s.configPath = m_folders / "saved.bin";
        ASSERT_TRUE(s.RunJob(2).ok);
        const std::vector<uint8_t> saved = readBytes(s.configPath);
        ASSERT_EQ(saved.size(), m20FamilyTraits(family).imageSize);
        if (family == Family::M20_Driver) {
            EXPECT_EQ(DriverCode({saved[160], saved[161], saved[162], saved[163]}), s.driverRecord);
        }

        // The level count is changed to 6 only so that the import has something to undo. It must
        // bring the count back to 3.
        s.chooseLevelCount(6);
        s.drainWrites();
        const M20JobResult imported = s.RunJob(3);
        EXPECT_TRUE(imported.ok);
        EXPECT_EQ(s.levels.levelCount, 3);
        s.configPath = m_folders / "again.bin";
        ASSERT_TRUE(s.RunJob(2).ok);
        EXPECT_EQ(readBytes(s.configPath), saved) << "save, import, save must give the same image";
        if (family == Family::M20_Driver) {
            // The driver's import also copies bytes 160 to 163 of the image into the record file
            // in the macro folder.
            EXPECT_EQ(readBytes(macroFolder() / kDriverRecordFileName),
                      std::vector<uint8_t>(saved.begin() + 160, saved.begin() + 164))
                << "the import wrote the record back";
        }
    }
}

TEST_F(M20ModelTest, AnImageOfTheWrongSizeIsRefusedAndTheDeviceIsUnchanged) {
    for (Family family : kM20Families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        M20Settings& s = makeModel(family);
        ASSERT_TRUE(s.ReadAll());
        const std::vector<uint8_t> before = deviceImage();
        const size_t size = m20FamilyTraits(family).imageSize;
        // The sizes tried are one byte short, one byte long and the other family's image size,
        // taken as 40960 when this family's is 2048 and 2048 otherwise.
        const size_t otherFamilys = size == 2048 ? 40960 : 2048;
        for (size_t wrong : {size - 1, size + 1, otherFamilys}) {
            s.configPath = m_folders / "wrong.bin";
            writeBytes(s.configPath, std::vector<uint8_t>(wrong, 0x11));
            sim().clearLog();
            const M20JobResult result = s.RunJob(3);
            EXPECT_EQ(result.message, M20JobMessage::WrongImageSize) << wrong << " bytes";
            EXPECT_FALSE(result.ok);
            // No image write may reach the device, because the size check refuses the file first.
            EXPECT_EQ(countCalls(suffixed("Device_Set_Device_Data")), 0);
            EXPECT_TRUE(s.connected) << "a refused file leaves the page as it was";
        }
        EXPECT_EQ(deviceImage(), before);
    }
}

// An import or factory reset the mouse refuses, or whose file is missing, changes nothing:
// the store, the driver's record, the pointer settings; the page stays usable.
TEST_F(M20ModelTest, ARefusedOrMissingImageChangesNothingAndKeepsTheMouseConnected) {
    struct Case {
        const char* what;
        int job;
        bool fileThere;
    };
    for (Family family : kM20Families) {
        for (const Case& c : {Case{"refused import", 3, true}, Case{"refused factory reset", 1, true},
                              Case{"factory reset without its file", 1, false}}) {
            SCOPED_TRACE(std::string(familyInfo(family).code) + ": " + c.what);
            // An empty folder makes the model use the platform's program folder, which holds the
            // factory files. The test's own folder has none, which gives the case with the file
            // missing.
            m_programFolder = c.fileThere ? std::filesystem::path{} : recordFolder();
            M20Settings& s = makeModel(family);
            ASSERT_TRUE(s.ReadAll());
            s.configPath = m_folders / "saved.bin";
            ASSERT_TRUE(s.RunJob(2).ok);
            std::vector<uint8_t> image = readBytes(s.configPath);
            // Changing one record byte gives the import a different driver record. A failed import
            // must not adopt it.
            image[160] ^= 0x01;  // another record in the file (the driver's bytes 160..163)
            writeBytes(s.configPath, image);
            const DriverCode record = s.driverRecord;
            const std::vector<uint8_t> before = deviceImage();
            // A speed of 9, together with an empty change list, shows whether a failed reset
            // touched the pointer settings.
            m_pointer.speedLevel = 9;
            m_pointerSystem.liveChanges.clear();
            // The device refuses every image write until the fault is cleared, so both the import
            // and the reset fail at their write.
            sim().failExport(suffixed("Device_Set_Device_Data").c_str());
            const M20JobResult result = s.RunJob(c.job);
            sim().failExport("");
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(s.connected) << "the mouse is there: the page must take the next change";
            EXPECT_EQ(s.driverRecord, record) << "the next open and commit use the record of a failed import";
            EXPECT_EQ(m_pointer.speedLevel, 9);
            EXPECT_TRUE(m_pointerSystem.liveChanges.empty()) << "the pointer settings were reset";
            EXPECT_EQ(deviceImage(), before);
        }
    }
}

}  // namespace
