// The soak run's file checks tell a file the program can load from a damaged one.
#include <gtest/gtest.h>

#include "macros/MacroFamily.h"
#include "settings/PreferencesFile.h"
#include "tests/soak/WrittenFiles.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;
using testing_support::writeBytes;

namespace {

// A configuration image of `size` bytes with the "TVS" header and family byte `id`, zero after the
// header.
std::vector<uint8_t> image(uint8_t id, size_t size) {
    std::vector<uint8_t> bytes(size, 0);
    bytes[0] = 'T', bytes[1] = 'V', bytes[2] = 'S', bytes[3] = id;
    return bytes;
}

TEST(WrittenFiles, ConfigurationsAndMacroFilesAreJudgedByTheirFamily) {
    TempFolder folder;
    const size_t m72Record = macroFamilyTraits(Family::M72).recordSize();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool damaged;
    };
    // "driver cut.bin" has the driver's header at a mouse's size. "cut.hex" is seven bytes short
    // of two M72 records, and "empty.hex" reads as zero macros. The driver record is judged by
    // length alone.
    const Case cases[] = {
        {"whole.bin", image(6, 2048), false},
        {"driver.bin", image(3, 40960), false},
        {"driver cut.bin", image(3, 2048), true},  // an M20_Driver header on a mouse's size
        {"cut.bin", image(6, 1000), true},
        {"no header.bin", std::vector<uint8_t>(2048, 0), true},
        {"MacroMouseM72Data/group.hex", std::vector<uint8_t>(2 * m72Record, 0), false},
        {"MacroMouseM72Data/cut.hex", std::vector<uint8_t>(2 * m72Record - 7, 0), true},
        {"empty.hex", {}, false},
        {"DriverTempCPIAndLedData.bin", {1, 2, 0xFF, 4}, false},
        {"cut/DriverTempCPIAndLedData.bin", {1, 2}, true},
    };
    for (const Case& c : cases) {
        writeBytes(folder / c.name, c.bytes);
        const soak::FileVerdict verdict = soak::checkWrittenFile(folder / c.name);
        EXPECT_TRUE(verdict.known) << c.name;
        EXPECT_EQ(verdict.damaged, c.damaged) << c.name << ": " << verdict.detail;
    }
}

TEST(WrittenFiles, AFileNamedInADialogMayHoldEitherKind) {
    TempFolder folder;
    const size_t k30Record = macroFamilyTraits(Family::K30).recordSize();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool damaged;
    };
    // "macros.bin" has no header, so the configuration reading fails and the macro reading takes
    // it as three K30 records, K30 being first in the family order. "no macros.bin" passes as an
    // empty list.
    const Case cases[] = {
        {"a.bin", image(4, 2048), false},
        {"macros.bin", std::vector<uint8_t>(3 * k30Record, 0), false},
        {"no macros.bin", {}, false},  // an empty list exported
        {"cut.bin", image(4, 1999), true},
    };
    for (const Case& c : cases) {
        writeBytes(folder / c.name, c.bytes);
        EXPECT_EQ(soak::checkChosenFile(folder / c.name).damaged, c.damaged) << c.name;
    }
}

TEST(WrittenFiles, PreferencesMustParseAndOtherFilesAreLeftUnchecked) {
    TempFolder folder;
    PreferencesFile good(folder / "Talvoran.ini");
    ASSERT_TRUE(good.save(Preferences{}));
    EXPECT_FALSE(soak::checkWrittenFile(folder / "Talvoran.ini").damaged);

    // A section header cut off before its closing bracket must make the load fall back, which
    // checkWrittenFile reports as damaged.
    writeBytes(folder / "other" / "Talvoran.ini", {'[', 'G', 'e', 'n', '\n'});  // a section cut short
    const soak::FileVerdict damaged = soak::checkWrittenFile(folder / "other" / "Talvoran.ini");
    EXPECT_TRUE(damaged.known);
    EXPECT_TRUE(damaged.damaged) << damaged.detail;

    writeBytes(folder / "notes.txt", {'x'});
    // Neither a preferences name nor a checked extension, so the file is left unknown.
    EXPECT_FALSE(soak::checkWrittenFile(folder / "notes.txt").known);
}

TEST(WrittenFiles, SimulatorImagesNeedTheirFamilysSizeAndHeader) {
    TempFolder folder;
    // Header 6 is the M72's at the M72's size. The same file checked as M41 has the wrong family
    // byte.
    writeBytes(folder / "a.image", image(6, 2048));
    EXPECT_FALSE(soak::checkSimulatorImage(folder / "a.image", "M72").damaged);
    EXPECT_TRUE(soak::checkSimulatorImage(folder / "a.image", "M41").damaged);  // another family's header
    // The M20_Driver's header on 2047 bytes fails on size.
    writeBytes(folder / "b.image", image(3, 2047));
    EXPECT_TRUE(soak::checkSimulatorImage(folder / "b.image", "M20_Driver").damaged);
}

}  // namespace
