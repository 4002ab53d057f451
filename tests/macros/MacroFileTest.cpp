/*
 * Tests reading and writing macro files made of fixed-size records. Each record is a UTF-16 name
 * field followed by a data field, with both sizes taken from the family traits. The tests cover
 * load and save round trips, export and import of one record, where bare file names are looked up,
 * and seeding of group folders. The fixture gives each test a temporary folder whose MacroStorage
 * root and program folder both live inside it, so copies and lookups stay there. Helpers build
 * records byte for byte, so files can be written without going through SaveMacroFile.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "macros/MacroCodec.h"
#include "macros/MacroFile.h"
#include "macros/MacroGroups.h"
#include "macros/MacroRoot.h"
#include "macros/NameField.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace testing_support;

using Bytes = std::vector<uint8_t>;

std::unique_ptr<MacroRecord> macro(std::string name, Bytes bytes, int32_t deviceIndex = -1) {
    return std::make_unique<MacroRecord>(MacroRecord{std::move(name), std::move(bytes), deviceIndex});
}

// One record of a family's layout with a name and stream.
Bytes record(Family f, const std::string& name, const Bytes& data) {
    // Data is padded with zeros to the family's data field, or cut if longer, so every record has
    // the traits' exact size.
    const MacroFamilyTraits& traits = macroFamilyTraits(f);
    Bytes out = encodeNameField(name, traits.nameField);
    Bytes field = data;
    field.resize(traits.dataField, 0);
    out.insert(out.end(), field.begin(), field.end());
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class MacroFileTest : public ::testing::Test {
protected:
    TempFolder temp;
    // The root and program folder are separate subfolders, so tests can tell which one a lookup
    // used.
    MacroStorage storage{temp / "Corvane_MacroBin", temp / "program"};
};

TEST(NameField, AbInSixteenBytesAndCutToTheField) {
    // Each unit takes two bytes, high byte first, so 16 bytes hold eight units.
    EXPECT_EQ(encodeNameField("Ab", 16), (Bytes{0x00, 0x41, 0x00, 0x62, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Bytes nine = encodeNameField("ABCDEFGHI", 16);
    EXPECT_EQ(decodeNameField(nine), "ABCDEFGH") << "a long name is cut to the eight units of the field";
    // U+1F600 is a surrogate pair; it must not be split at the field's end.
    Bytes emoji = encodeNameField("ABCDEFG\xF0\x9F\x98\x80", 16);
    EXPECT_EQ(decodeNameField(emoji), "ABCDEFG");
    EXPECT_EQ(decodeNameField(encodeNameField("\xC3\xA9t\xC3\xA9 \xE6\x97\xA5", 32)),
              "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5");
    EXPECT_EQ(decodeNameField(Bytes{0x00, 0x41, 0x00, 0x00, 0x00, 0x42}), "A")
        << "the name ends at the first zero unit";
    // 0xD800 with no partner decodes to the UTF-8 bytes of U+FFFD, followed by the A.
    EXPECT_EQ(decodeNameField(Bytes{0xD8, 0x00, 0x00, 0x41}),
              "\xEF\xBF\xBD"
              "A")
        << "a lone surrogate is replaced";
}

TEST_F(MacroFileTest, SaveWritesRecordsInListOrderAndLoadReadsThemBack) {
    MacroList list;
    list.push_back(macro("Ab", {0xFD, 0x03, 0x81, 0x01, 0xFC, 0x00}, 4));
    list.push_back(macro("Fresh", {0x00}));
    const auto path = temp / "MacroMouseM72Data.hex";
    ASSERT_TRUE(SaveMacroFile(list, path, 16, 488));
    Bytes file = readBytes(path);
    // Each record is 16 name bytes plus 488 data bytes, so 504. file[16] is the first stream byte,
    // and file[503] is padding at the end of record one.
    ASSERT_EQ(file.size(), 2u * 504);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x00, 0x41, 0x00, 0x62}));
    EXPECT_EQ(file[16], 0xFD);
    EXPECT_EQ(file[503], 0x00);

    MacroList loaded;
    // The "old" entry checks that loading replaces the list instead of appending to it.
    loaded.push_back(macro("old", {}));
    ASSERT_TRUE(LoadMacroFile(Family::M72, path, loaded, storage));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->name, "Ab");
    EXPECT_EQ(loaded[0]->bytes, (Bytes{0xFD, 0x03, 0x81, 0x01, 0xFC, 0x00}));
    EXPECT_EQ(loaded[0]->deviceIndex, -1) << "records read from files are never on the device";
    EXPECT_EQ(loaded[1]->bytes, (Bytes{0x00})) << "a new macro keeps its one-byte stream";
    EXPECT_TRUE(DecodeMacro(Family::M72, loaded[1]->bytes).items.empty());
}

TEST_F(MacroFileTest, ThousandByteM72FileHoldsOneRecord) {
    Bytes file = record(Family::M72, "One", {0xFD, 0x01, 0xFC, 0x00});
    Bytes tail = record(Family::M72, "Two", {0xFD, 0x01, 0xFC, 0x00});
    file.insert(file.end(), tail.begin(), tail.begin() + 496);
    // 504 bytes of one record plus 496 of a second make 1000. The partial second record is
    // ignored.
    ASSERT_EQ(file.size(), 1000u);
    writeBytes(temp / "f.hex", file);
    MacroList list;
    ASSERT_TRUE(LoadMacroFile(Family::M72, temp / "f.hex", list, storage));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "One");
}

TEST_F(MacroFileTest, EmptyNamesAreSkippedAndStreamsTrimmedPerFamily) {
    struct Case {
        Family f;
        Bytes data;
        Bytes kept;
    };
    const Case cases[] = {
        {Family::M41, {0xFD, 0x00, 0xFC, 0x00}, {0xFD, 0x00, 0xFC, 0x00}},
        {Family::M43, {0xFD, 0x00, 0xFC, 0x01}, {}},  // no 00 anywhere in the field: empty
        {Family::M20, {0x01, 0x04, 0xFD, 0x00, 0xFC, 0xA7}, {0x01, 0x04, 0xFD, 0x00, 0xFC, 0xA7}},
    };
    for (const Case& c : cases) {
        Bytes data = c.data;
        // Filling the rest of the M43 field with 0x01 leaves no zero byte, so trimming finds no
        // end and keeps nothing.
        if (c.f == Family::M43)
            data.resize(224, 0x01);
        writeBytes(temp / "f.hex",
                   concat({record(c.f, "", {0xA1}), record(c.f, "K", data), record(c.f, "", {0xA2})}));
        MacroList list;
        ASSERT_TRUE(LoadMacroFile(c.f, temp / "f.hex", list, storage));
        ASSERT_EQ(list.size(), 1u) << "records without a name are skipped";
        EXPECT_EQ(list[0]->bytes, c.kept) << static_cast<int>(c.f);
    }
    // M20_Driver and keyboard streams keep the whole data field.
    for (Family f : {Family::M20_Driver, Family::K30}) {
        writeBytes(temp / "f.hex", record(f, "K", {0x06}));
        MacroList list;
        ASSERT_TRUE(LoadMacroFile(f, temp / "f.hex", list, storage));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->bytes.size(), macroFamilyTraits(f).dataField);
    }
}

TEST_F(MacroFileTest, KeyboardFileHas32ByteNamesAnd144DataBytes) {
    MacroList list;
    list.push_back(macro("Ab", {0x07, 0x05, 0xFF, 0x81, 0x82, 0x81, 0x04, 0x01, 0x04, 0x01, 0x82, 0x06}));
    const MacroFamilyTraits& traits = macroFamilyTraits(Family::K30);
    ASSERT_TRUE(SaveMacroFile(list, temp / traits.allMacrosFile, traits.nameField, traits.dataField));
    Bytes file = readBytes(temp / traits.allMacrosFile);
    // 32 name bytes plus 144 data bytes make 176. file[43] is 32 + 11, the last of the twelve
    // stream bytes.
    ASSERT_EQ(file.size(), 176u);
    EXPECT_EQ(file[32], 0x07);
    EXPECT_EQ(file[43], 0x06);
}

TEST_F(MacroFileTest, BareNamePrefersMacroRootThenTheProgramFolder) {
    const std::string name = "MacroMouseM41Data.hex";
    writeBytes(storage.programFolder / name, record(Family::M41, "Default", {0x00}));
    MacroList list;
    // The root holds no copy yet, so the bare name falls back to the program folder.
    ASSERT_TRUE(LoadMacroFile(Family::M41, name, list, storage));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "Default");
    writeBytes(storage.root / name, record(Family::M41, "Mine", {0x00}));
    // Once the root has its own file, that file wins, and the reload replaces the one-entry list.
    ASSERT_TRUE(LoadMacroFile(Family::M41, name, list, storage));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "Mine");
}

TEST_F(MacroFileTest, UnreadableFileLeavesTheListAlone) {
    MacroList list;
    list.push_back(macro("Keep", {0x00}));
    EXPECT_FALSE(LoadMacroFile(Family::M72, "Missing.hex", list, storage));
    EXPECT_FALSE(LoadMacroFile(Family::M72, temp / "nope" / "x.hex", list, storage));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->name, "Keep");
    // Save does not create missing folders, so a path under a folder that does not exist fails.
    EXPECT_FALSE(SaveMacroFile(list, temp / "no-such-folder" / "x.hex", 16, 488));
}

// Every record a save wrote comes back, however long the list grew: the 101st M20_Driver
// macro (2,048-byte records) lies past the first 204,800 bytes and must survive restarts.
TEST_F(MacroFileTest, LongListsSurviveRepeatedLoadsAndSaves) {
    struct Case {
        Family family;
        int records;
    };
    // For the driver case, 101 records of 2,048 bytes make 206,848 bytes, past the 204,800 named
    // above.
    for (const Case c : {Case{Family::M20_Driver, 101}, Case{Family::M41, 855}, Case{Family::M72, 500}}) {
        const MacroFamilyTraits& traits = macroFamilyTraits(c.family);
        const std::filesystem::path path = temp / (std::string(traits.allMacrosFile));
        MacroList list;
        for (int i = 0; i < c.records; ++i)
            list.push_back(macro("M" + std::to_string(i), Bytes{0x00, 0x00, 0x00}));
        ASSERT_TRUE(SaveMacroFile(list, path, traits.nameField, traits.dataField));
        // Each session reloads, expects one more record than the last save wrote, appends one, and
        // saves again.
        for (int session = 0; session < 2; ++session) {  // two restarts, one change each
            MacroList loaded;
            ASSERT_TRUE(LoadMacroFile(c.family, path, loaded, storage));
            ASSERT_EQ(loaded.size(), static_cast<size_t>(c.records + session)) << traits.allMacrosFile;
            loaded.push_back(macro("S" + std::to_string(session), Bytes{0x00, 0x00, 0x00}));
            ASSERT_TRUE(SaveMacroFile(loaded, path, traits.nameField, traits.dataField));
        }
        MacroList last;
        ASSERT_TRUE(LoadMacroFile(c.family, path, last, storage));
        ASSERT_EQ(last.size(), static_cast<size_t>(c.records + 2)) << traits.allMacrosFile;
        EXPECT_EQ(last[static_cast<size_t>(c.records - 1)]->name, "M" + std::to_string(c.records - 1));
        EXPECT_EQ(last.back()->name, "S1");
    }
}

// A file larger than the program reads is no file it wrote: it is not read and never replaced.
TEST_F(MacroFileTest, AFileTooLargeToReadIsNeitherReadNorReplaced) {
    const std::filesystem::path path = temp / "huge.hex";
    {
        std::ofstream out(path, std::ios::binary);
        // Seeking to the limit and writing one byte makes the file exactly one byte over the read
        // limit without filling it.
        out.seekp(static_cast<std::streamoff>(kMacroFileReadLimit));
        out.put('\x01');
    }
    MacroList list;
    list.push_back(macro("Keep", {0x00}));
    EXPECT_FALSE(LoadMacroFile(Family::M41, path, list, storage));
    EXPECT_EQ(list.size(), 1u);
    std::error_code error;
    // The error output reports file_too_large, and the size check below proves the file was left
    // untouched.
    EXPECT_FALSE(SaveMacroFile(list, path, 16, 224, &error));
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(std::filesystem::file_size(path), kMacroFileReadLimit + 1);
}

TEST_F(MacroFileTest, SaveCutsLongNamesAndStreamsToTheirFields) {
    MacroList list;
    // 600 stream bytes are cut to the 488-byte field, so the file is one 504-byte record.
    list.push_back(macro("ABCDEFGHIJ", Bytes(600, 0xA1)));
    ASSERT_TRUE(SaveMacroFile(list, temp / "f.hex", 16, 488));
    EXPECT_EQ(readBytes(temp / "f.hex").size(), 504u);
    MacroList back;
    ASSERT_TRUE(LoadMacroFile(Family::M72, temp / "f.hex", back, storage));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->name, "ABCDEFGH") << "the name is cut to its 16-byte field";
    EXPECT_TRUE(back[0]->bytes.empty()) << "488 button bytes hold no 00, so the stream loads as empty";
    writeBytes(temp / "f.hex", {});
    // Loading an empty file succeeds and clears the list that still held the previous record.
    ASSERT_TRUE(LoadMacroFile(Family::M72, temp / "f.hex", back, storage));
    EXPECT_TRUE(back.empty()) << "an empty file is an empty list";
}

TEST_F(MacroFileTest, SaveReplacesTheWholeFileAndLeavesNoTemporaryFiles) {
    MacroList list;
    for (int i = 0; i < 3; ++i)
        list.push_back(macro("M" + std::to_string(i), {0x00}));
    ASSERT_TRUE(SaveMacroFile(list, temp / "f.hex", 16, 224));
    list.resize(1);
    ASSERT_TRUE(SaveMacroFile(list, temp / "f.hex", 16, 224));
    // One record is 16 + 224 = 240 bytes, so any tail of the three-record file would make it
    // longer.
    EXPECT_EQ(readBytes(temp / "f.hex").size(), 240u) << "the old, longer file must not show through";
    int files = 0;
    // Walking the folder catches any temporary file a save left behind.
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "f.hex");
    }
    EXPECT_EQ(files, 1);
}

TEST_F(MacroFileTest, ExportWritesOneRecordAndImportTakesTheFirst) {
    MacroRecord burst{"Burst", {0x00, 0x06, 0xFD, 0xFF, 0xA1, 0x21, 0xFC, 0x00}, 3};
    ASSERT_TRUE(ExportMacro(burst, temp / "one.hex", Family::M20));
    EXPECT_EQ(readBytes(temp / "one.hex").size(), 256u);

    MacroList list;
    list.push_back(macro("Existing", {}));
    ASSERT_TRUE(ImportMacro(temp / "one.hex", Family::M20, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->name, "Burst");
    // The M20 header length 0x06 plus 2 gives all eight bytes, so the whole burst stream survives
    // import.
    EXPECT_EQ(list[1]->bytes, burst.bytes) << "M20 keeps its header's length + 2 bytes";
    EXPECT_EQ(list[1]->deviceIndex, -1);

    // A first record with an empty name becomes " "; only the first record is taken.
    writeBytes(temp / "two.hex", concat({record(Family::M72, "", {0xFD, 0x00, 0xFC, 0x00, 0x00, 0x09}),
                                         record(Family::M72, "Second", {0x00})}));
    ASSERT_TRUE(ImportMacro(temp / "two.hex", Family::M72, list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->name, " ");
    EXPECT_EQ(list[2]->bytes, (Bytes{0xFD, 0x00, 0xFC, 0x00}));

    // Shorter than one record, or missing: nothing happens.
    writeBytes(temp / "short.hex", Bytes(503, 0x41));
    EXPECT_FALSE(ImportMacro(temp / "short.hex", Family::M72, list));
    EXPECT_FALSE(ImportMacro(temp / "missing.hex", Family::M72, list));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(MacroFileTest, GroupsAreSeededFromTheProgramFolderOnce) {
    const std::string folder = "MacroMouseM72Data";
    writeBytes(storage.programFolder / folder / "Shooter.hex",
               concat({record(Family::M72, "A", {0x00}), record(Family::M72, "B", {0x00})}));
    writeBytes(storage.programFolder / folder / "Work.HEX", record(Family::M72, "C", {0x00}));
    writeBytes(storage.programFolder / folder / "notes.txt", record(Family::M72, "D", {0x00}));
    // A copy already under MacroRoot is never overwritten.
    MacroGroupMap groups;
    // A stale entry checks that loading rebuilds the map rather than merging into it.
    groups["stale"];
    LoadMacroGroups(Family::M72, folder, groups, storage);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups["Shooter.hex"].size(), 2u);
    EXPECT_EQ(groups["Shooter.hex"][1]->name, "B");
    EXPECT_EQ(groups["Work.HEX"].size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(storage.root / folder / "Shooter.hex"));
    // Only files ending in .hex, in any letter case, become groups and are copied. notes.txt is
    // neither loaded nor copied.
    EXPECT_FALSE(std::filesystem::exists(storage.root / folder / "notes.txt"));

    // From now on the MacroRoot folder is the truth, even when it differs from the defaults.
    writeBytes(storage.root / folder / "Shooter.hex", record(Family::M72, "Mine", {0x00}));
    std::filesystem::remove(storage.root / folder / "Work.HEX");
    // With the root folder already present, it is read as is: the edited Shooter.hex wins and the
    // deleted Work.HEX is not restored.
    LoadMacroGroups(Family::M72, folder, groups, storage);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups["Shooter.hex"].size(), 1u);
    EXPECT_EQ(groups["Shooter.hex"][0]->name, "Mine");
}

TEST_F(MacroFileTest, GroupsWithoutDefaultsGiveAnEmptyFolder) {
    MacroGroupMap groups;
    LoadMacroGroups(Family::M20, "MacroMouseM20Data", groups, storage);
    EXPECT_TRUE(groups.empty());
    // Without defaults, the family folder is still created under the root, just left empty.
    EXPECT_TRUE(std::filesystem::is_directory(storage.root / "MacroMouseM20Data"));
}

TEST(MacroRoot, TemporaryFolderLosesTempAndGainsTheMacroFolder) {
    // A trailing Temp folder is replaced by the macro folder. A path with no such folder gives the
    // macro folder name alone.
    EXPECT_EQ(macroRootFrom("/home/u/AppData/Local/Temp/").string(),
              "/home/u/AppData/Local/Corvane_MacroBin");
    EXPECT_EQ(macroRootFrom("/x/Temp/").string(), "/x/Corvane_MacroBin");
    EXPECT_EQ(macroRootFrom("abc").string(), "Corvane_MacroBin");
}

TEST(MacroRoot, SystemRootIsBesideThePlatformTemporaryFolderAndCanBeCreated) {
    TempFolder temp;
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    // TMPDIR is pointed at the test folder so the system storage lands there. The old value is
    // restored afterwards, or the variable is unset if it had none.
    setenv("TMPDIR", temp.path().c_str(), 1);
    MacroStorage storage = systemMacroStorage();
    EXPECT_EQ(storage.root, temp.path() / "Corvane_MacroBin");
    EXPECT_TRUE(createMacroRoot(storage));
    EXPECT_TRUE(std::filesystem::is_directory(storage.root));
    if (old) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

}  // namespace
