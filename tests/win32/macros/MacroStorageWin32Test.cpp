// The platform services the macro files stand on, on the real Windows file system: the
// temporary folder, the macro folder beside it, and atomic rewrites over an existing file.
#include <windows.h>

#include <gtest/gtest.h>

#include "macros/MacroFile.h"
#include "macros/MacroRoot.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace {

TEST(MacroStorageWin32, MacroRootSitsBesideTheTemporaryFolder) {
    wchar_t temp[MAX_PATH + 1];
    // GetTempPathW returns the length without the terminator, and the path ends in a separator.
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(n, 5u);
    // Five characters are cut from the end, so "...\Local\Temp\" becomes "...\Local\" and the root
    // is "...\Local\Corvane_MacroBin"; the check above keeps `n - 5` from wrapping.
    std::wstring expected(temp, n - 5);
    expected += L"Corvane_MacroBin";
    EXPECT_EQ(MacroRoot().wstring(), expected);
    // The temporary folder keeps the trailing separator exactly as Windows gives it.
    EXPECT_EQ(platform::temporaryFolderPath().wstring(), std::wstring(temp, n));
}

TEST(MacroStorageWin32, ProgramFolderHoldsTheRunningExe) {
    wchar_t exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    std::filesystem::path folder = platform::programFolderPath();
    EXPECT_EQ(folder / std::filesystem::path(exe).filename(), std::filesystem::path(exe));
}

TEST(MacroStorageWin32, AtomicRewriteReplacesAnExistingFileAndLeavesNothingBehind) {
    std::filesystem::path folder = platform::temporaryFolderPath() / L"talvoran-atomic-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    MacroList list;
    for (int i = 0; i < 3; ++i)
        list.push_back(std::make_unique<MacroRecord>(
            MacroRecord{std::string(1, 'M').append(std::to_string(i)), {0x00}, -1}));
    const auto file = folder / L"MacroMouseM72Data.hex";
    ASSERT_TRUE(SaveMacroFile(list, file, 16, 488));
    list.resize(1);
    // The second save overwrites a file that already exists, which a rename-based write must
    // handle.
    ASSERT_TRUE(SaveMacroFile(list, file, 16, 488)) << "the rename must replace the existing file";
    // One macro gives 504 bytes, the sum of the two size arguments 16 and 488, so the three-macro
    // content is gone.
    EXPECT_EQ(std::filesystem::file_size(file), 504u);
    MacroList back;
    ASSERT_TRUE(LoadMacroFile(Family::M72, file, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->name, "M0");
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    // A single entry means the atomic write left no temporary file beside the target.
    EXPECT_EQ(entries, 1);
    // A missing parent folder makes the write fail instead of being created.
    EXPECT_FALSE(platform::writeFileAtomically(folder / L"missing" / L"x.hex", std::vector<uint8_t>{1}));
    std::filesystem::remove_all(folder);
}

}  // namespace
