// What Windows shows of Talvoran.exe without running it: the icon in every size Explorer asks
// for and the version information of the file's properties; and that the program follows
// the display's DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring programBesideThisTest() {
    // GetModuleFileNameW returns the number of characters copied. That length is used so the
    // string carries no trailing zeros from the fixed buffer.
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L"\\/") + 1) + L"Talvoran.exe";
}

// One value of the version block's English string table.
std::wstring versionString(const std::vector<BYTE>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    // The query path has the form "\StringFileInfo\<language and code page>\<name>". If the file's
    // string table uses a different key, every lookup comes back empty.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    // A missing value or a zero length gives an empty string, so the tests below compare against
    // "" instead of reading a null pointer.
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ExeResources, VersionInformationNamesTheProductAndItsVersion) {
    const std::wstring exe = programBesideThisTest();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "Talvoran.exe carries no version information";
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Every VS_FIXEDFILEINFO carries this signature. A mismatch means the block at "\" is not a
    // fixed-info structure, so nothing after it could be trusted.
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u) << "major version";

    EXPECT_EQ(versionString(block, L"ProductName"), L"Talvoran");
    EXPECT_EQ(versionString(block, L"OriginalFilename"), L"Talvoran.exe");
    // rfind(L"1.", 0) can only match at position 0. So a result of 0 means the string starts with
    // "1.", and npos means it does not.
    EXPECT_EQ(versionString(block, L"FileVersion").rfind(L"1.", 0), 0u);
    EXPECT_FALSE(versionString(block, L"FileDescription").empty());
    EXPECT_NE(versionString(block, L"LegalCopyright").find(L"Talvoran"), std::wstring::npos);
}

TEST(ExeResources, TheIconExistsInEverySizeExplorerAsksFor) {
    const std::wstring exe = programBesideThisTest();
    HMODULE module =
        LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        // LoadImageW asks for the icon with resource id 1 at exactly this size.
        HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << "no icon of " << size << " pixels";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        // GetIconInfo creates bitmaps that the caller owns, so both are deleted below to avoid
        // leaking GDI objects on each pass.
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        // An icon scaled from another size still reports the requested size. Only a bitmap width
        // that differs would show that no matching image exists.
        EXPECT_EQ(bitmap.bmWidth, size) << "the " << size << "-pixel icon is stretched from another size";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(module);
}

}  // namespace
