// The simulated devices' memory: images round-trip, blank devices, staging, persistence
// across unloading, and the generated factory files.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sim/Presets.h"
#include "tests/support/SimulatorFixture.h"

using contract::K30Export;
using contract::M20Export;
using contract::MouseExport;
using testing_support::SimulatorTest;

namespace {

// Reads the whole file from the program folder in binary mode. A file that cannot be opened gives
// an empty vector, which the callers check for.
std::vector<uint8_t> readFactoryFile(const std::string& name) {
    std::ifstream file(platform::programFolder() + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Saves the configuration image of a family through its own save call.
int saveImage(DLLFunctionManager& m, Family family, std::vector<uint8_t>& image) {
    // Each family saves through a different export. K30, M72 and the export-less mice use 2048
    // bytes and M20_Driver 40960. M72 and M20 take the buffer length, while
    // EEPROM_Save_Configuration takes none, so the buffer is sized to 2048 before the call.
    switch (family) {
        case Family::K30:
            image.assign(2048, 0);
            return m.k30<K30Export::Device_ReadEEPromData>(image.data());
        case Family::M20:
        case Family::M20_Driver:
            image.assign(family == Family::M20 ? 2048 : 40960, 0);
            return m.m20<M20Export::Device_Get_Device_Data>(family, image.data(),
                                                            static_cast<int>(image.size()));
        case Family::M72:
            image.assign(2048, 0);
            return m.mouse<MouseExport::Devcie_Get_Device_Data>(family, image.data(), 2048);
        default:
            image.assign(2048, 0);
            return m.mouse<MouseExport::EEPROM_Save_Configuration>(family, image.data());
    }
}

// Writes a configuration image into a family's device (source flag 0, a user file).
int importImage(DLLFunctionManager& m, Family family, const std::vector<uint8_t>& image) {
    // K30 applies written data only when reloaded, so a successful write is followed by a reload.
    // A failed write returns its own code and skips the reload.
    switch (family) {
        case Family::K30: {
            const int written = m.k30<K30Export::Device_WriteEEpromData>(image.data());
            return written != 0 ? written : m.k30<K30Export::Device_ReloadDevice>();
        }
        case Family::M20:
        case Family::M20_Driver:
            return m.m20<M20Export::Device_Set_Device_Data>(family, image.data(),
                                                            static_cast<int>(image.size()), 0);
        default:
            return m.mouse<MouseExport::EEPROM_Write_Configuration>(family, image.data(), 0);
    }
}

// One setting each family can change and read back: (write value, read value).
int writeSetting(DLLFunctionManager& m, Family family, int value) {
    // On M20 a Set only stages the change, and WriteMCUDevice commits it to the device. Without
    // that commit, the change would be lost on unplug or unload.
    switch (family) {
        case Family::K30:
            return m.k30<K30Export::Device_WriteProFileIndex>(value);
        case Family::M20:
        case Family::M20_Driver: {
            const int result = m.m20<M20Export::Device_Set_Key_Mode>(family, value);
            return result != 0 ? result : m.m20<M20Export::WriteMCUDevice>(family);
        }
        default:
            return m.mouse<MouseExport::Devcie_Set_Key_Mode>(family, value);
    }
}

// value starts at -1 and the export's return code is ignored, so a failed read that leaves value
// untouched shows up as -1.
int readSetting(DLLFunctionManager& m, Family family) {
    int value = -1;
    switch (family) {
        case Family::K30:
            m.k30<K30Export::Device_GetProFileIndex>(&value);
            break;
        case Family::M20:
        case Family::M20_Driver:
            m.m20<M20Export::Device_Get_Key_Mode>(family, &value);
            break;
        default:
            m.mouse<MouseExport::Devcie_Get_Key_Mode>(family, &value);
            break;
    }
    return value;
}

// Makes each family's plain device read and returns its code, which is how a blank device is
// detected. On M41 the same export takes a variant output, so it is called through callAs with its
// own function type. The other mice use the void form.
int readCall(DLLFunctionManager& m, Family family) {
    switch (family) {
        case Family::M20:
        case Family::M20_Driver:
            return m.m20<M20Export::ReadMCUDevice>(family);
        case Family::M41: {
            int variant = -1;
            return m.callAs<contract::FnReadWithVariant>(
                family, static_cast<int>(MouseExport::ReadDeviceData), &variant);
        }
        default:
            return m.callAs<contract::FnVoid>(family, static_cast<int>(MouseExport::ReadDeviceData));
    }
}

}  // namespace

// The test sets the value to 0, saves, changes it to 1 and imports the saved image. The value must
// read 0 again and a second save must match the first byte for byte. reopen is needed because the
// device may leave and come back after taking an image.
TEST_F(SimulatorTest, SavedImageImportedAgainBringsBackTheOriginalSettings) {
    for (const Family family : kAllFamilies) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        ASSERT_EQ(open(family), 0);
        ASSERT_EQ(writeSetting(manager(), family, 0), 0);
        std::vector<uint8_t> saved;
        ASSERT_EQ(saveImage(manager(), family, saved), 0);

        ASSERT_EQ(writeSetting(manager(), family, 1), 0);
        ASSERT_EQ(readSetting(manager(), family), 1);

        ASSERT_EQ(importImage(manager(), family, saved), 0);
        ASSERT_TRUE(reopen(family)) << "the device did not come back after taking the image";
        EXPECT_EQ(readSetting(manager(), family), 0);
        std::vector<uint8_t> again;
        ASSERT_EQ(saveImage(manager(), family, again), 0);
        EXPECT_EQ(again, saved) << "the image does not round-trip byte for byte";
    }
}

// K30 is left out here because a blank keyboard behaves differently; it has its own test below.
TEST_F(SimulatorTest, BlankDeviceAnswersEUnexpectedUntilAFactoryImageIsWritten) {
    const Family families[] = {Family::M20, Family::M20_Driver, Family::M41, Family::M43, Family::M72};
    for (const Family family : families) {
        SCOPED_TRACE(std::string(familyInfo(family).code));
        control(family).makeBlank();
        ASSERT_EQ(open(family), 0) << "a blank device still opens";
        EXPECT_EQ(readCall(manager(), family), contract::kBlankDevice);
        EXPECT_NE(writeSetting(manager(), family, 1), 0) << "a blank device takes no settings";

        // Not a configuration of this family: refused, still blank.
        std::vector<uint8_t> garbage(family == Family::M20_Driver ? 40960 : 2048, 0xAB);
        // The 0xAB fill is sized like a real image but is not this family's configuration, so the
        // import must be refused and leave the device blank.
        EXPECT_NE(importImage(manager(), family, garbage), 0);
        EXPECT_EQ(readCall(manager(), family), contract::kBlankDevice);

        // Preset 1's factory file for the family. It is imported with source flag 0, like any user
        // file.
        const std::vector<uint8_t> factory = readFactoryFile(sim::factoryFileName(family, 1));
        ASSERT_FALSE(factory.empty());
        ASSERT_EQ(importImage(manager(), family, factory), 0);
        ASSERT_TRUE(reopen(family));
        EXPECT_EQ(readCall(manager(), family), 0);
    }
}

// A blank K30 refuses profile reads. importImage writes the defaults and reloads, after which
// profile 0, stored from image offset 80, starts with defaults[80].
TEST_F(SimulatorTest, K30BlankKeyboardReadsNothingUntilAnImageIsReloaded) {
    control(Family::K30).makeBlank();
    ASSERT_EQ(open(Family::K30), 0);
    std::array<uint8_t, 216> profile{};
    EXPECT_FALSE(manager().readK30Profile(0, profile));
    const std::vector<uint8_t> defaults = readFactoryFile("DefaultData_1.bin");
    ASSERT_EQ(importImage(manager(), Family::K30, defaults), 0);
    EXPECT_TRUE(manager().readK30Profile(0, profile));
    EXPECT_EQ(profile[0], defaults[80]);
}

TEST_F(SimulatorTest, StateSurvivesUnloadingAndReloadingTheLibraries) {
    ASSERT_EQ(open(Family::M72), 0);
    ASSERT_TRUE(manager().writeKeyMode(Family::M72, 1));
    // Macro position -1 adds a new macro. The read below expects exactly this one macro to
    // survive.
    ASSERT_TRUE(manager().writeMacro(Family::M72, -1, {u"Kept", {1, 2, 3}, -1}));
    ASSERT_EQ(open(Family::M20), 0);
    ASSERT_TRUE(manager().writeM20KeyMode(Family::M20, 1));
    ASSERT_TRUE(manager().commitM20(Family::M20));
    ASSERT_TRUE(manager().writeM20Fire(Family::M20, 9, 99));  // staged, never committed

    unloadAll();
    loadAll();
    // An empty control log after loading shows this is a fresh copy of the library, so what is
    // read next was kept outside it.
    ASSERT_EQ(control(Family::M72).log(), "") << "the library was not really unloaded";

    ASSERT_EQ(open(Family::M72), 0);
    int keyMode = 0;
    EXPECT_TRUE(manager().readKeyMode(Family::M72, keyMode));
    EXPECT_EQ(keyMode, 1);
    std::vector<DeviceMacro> macros;
    manager().readMacros(Family::M72, macros);
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].name, u"Kept");

    ASSERT_EQ(open(Family::M20), 0);
    EXPECT_TRUE(manager().readM20KeyMode(Family::M20, keyMode));
    EXPECT_EQ(keyMode, 1) << "a committed write survives";
    int count = 0, time = 0;
    EXPECT_TRUE(manager().readM20Fire(Family::M20, count, time));
    // The fire time of 99 was only staged, so after the reload it must not show up.
    EXPECT_NE(time, 99) << "a staged write that was never committed is lost";
}

// A Get returns the staged value, but unplugging drops everything not yet committed, so the count
// goes back to the value read before.
TEST_F(SimulatorTest, StagedWritesAreReadBackAndLostWhenTheDeviceIsUnplugged) {
    ASSERT_EQ(open(Family::M20), 0);
    int before = 0, time = 0;
    ASSERT_TRUE(manager().readM20Fire(Family::M20, before, time));
    ASSERT_TRUE(manager().writeM20Fire(Family::M20, before + 1, time));
    int staged = 0;
    ASSERT_TRUE(manager().readM20Fire(Family::M20, staged, time));
    EXPECT_EQ(staged, before + 1) << "a Get reads what the last Set wrote";

    control(Family::M20).setPresent(false);
    EXPECT_NE(open(Family::M20), 0);
    control(Family::M20).setPresent(true);
    ASSERT_EQ(open(Family::M20), 0);
    int after = 0;
    ASSERT_TRUE(manager().readM20Fire(Family::M20, after, time));
    EXPECT_EQ(after, before);
}

// Before the first reload the profile index reads 0. Writing 1 and then unloading without a reload
// loses the write. The same write followed by Device_ReloadDevice survives the next unload.
TEST_F(SimulatorTest, K30TakesOverWritesOnlyAtReload) {
    ASSERT_EQ(open(Family::K30), 0);
    ASSERT_EQ(manager().k30<K30Export::Device_WriteProFileIndex>(1), 0);
    unloadAll();
    loadAll();
    ASSERT_EQ(control(Family::K30).log(), "") << "the library was not really unloaded";
    ASSERT_EQ(open(Family::K30), 0);
    EXPECT_EQ(readSetting(manager(), Family::K30), 0) << "not reloaded: the keyboard kept its profile";
    ASSERT_EQ(manager().k30<K30Export::Device_WriteProFileIndex>(1), 0);
    ASSERT_EQ(manager().k30<K30Export::Device_ReloadDevice>(), 0);
    unloadAll();
    loadAll();
    ASSERT_EQ(open(Family::K30), 0);
    EXPECT_EQ(readSetting(manager(), Family::K30), 1);
}

// Every mouse family has three presets. Each file must have the family's image size, 'T' at byte 0
// and the family id at byte 3. The level count sits at byte 9 in M20 images and at byte 10 in the
// others, and it differs between every pair of presets.
TEST(FactoryImages, PresetsDifferVisiblyAndCarryTheFamilyHeader) {
    const Family mice[] = {Family::M20, Family::M20_Driver, Family::M41, Family::M43, Family::M72};
    for (const Family family : mice) {
        std::vector<std::vector<uint8_t>> files;
        for (int preset = 1; preset <= 3; ++preset) {
            files.push_back(readFactoryFile(sim::factoryFileName(family, preset)));
            const auto& file = files.back();
            ASSERT_EQ(file.size(), family == Family::M20_Driver ? 40960u : 2048u)
                << sim::factoryFileName(family, preset);
            EXPECT_EQ(file[0], 'T');
            EXPECT_EQ(file[3], sim::familyId(family));
        }
        // Level counts differ between the three presets.
        const int countOffset = family == Family::M20 || family == Family::M20_Driver ? 9 : 10;
        EXPECT_NE(files[0][countOffset], files[1][countOffset]);
        EXPECT_NE(files[1][countOffset], files[2][countOffset]);
        EXPECT_NE(files[0][countOffset], files[2][countOffset]);
    }
}

// The key defaults start at the two profile offsets, 80 and 304. The 12 Fn codes lie 184 bytes
// into each profile (264 - 80 and 488 - 304), so both profiles must carry the same defaults.
TEST(FactoryImages, K30DefaultDataHoldsKeyAndFnDefaultsOfBothProfiles) {
    const std::vector<uint8_t> image = readFactoryFile("DefaultData_1.bin");
    ASSERT_EQ(image.size(), 2048u);
    for (int j = 0; j < sim::kK30KeyCount; ++j) {
        EXPECT_EQ(image[80 + j], sim::k30DefaultKeyCode(j)) << "key " << j;
        EXPECT_EQ(image[304 + j], sim::k30DefaultKeyCode(j)) << "key " << j;
    }
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(image[264 + i], sim::k30DefaultFnCode(i));
        EXPECT_EQ(image[488 + i], sim::k30DefaultFnCode(i));
    }
    EXPECT_EQ(image[80], 0x29) << "key 0 is Escape";
}
