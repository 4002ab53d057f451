// The desktop's low-level hooks and the macro file page in a real window, driven by real
// input (SendInput) under Wine: what a user types and clicks while recording becomes the
// macro's stream, and the context menu opens at the pointer and closes as a menu should.
//
// With TALVORAN_SHOTS set to a folder, the tests also save screenshots there (BMP).
#include "ui/win32/WinApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/Clock.h"
#include "platform/fake/FakeFileDialogs.h"
#include "screens/macros/MacroFilePage.h"
#include "screens/macros/MacroFolderPage.h"
#include "screens/macros/MacroListUI.h"
#include "tests/support/win32/Win32Fixture.h"
#include "ui/TextTable.h"

namespace {

using namespace testing_support;
namespace msg = platform::input_message;

// Saves the whole screen as a 24-bit BMP when TALVORAN_SHOTS names a folder.
void screenshot(const char* name) {
    // Screenshots are opt-in: without TALVORAN_SHOTS the function returns before touching GDI, so
    // ordinary runs write no files.
    const char* folder = std::getenv("TALVORAN_SHOTS");
    if (!folder)
        return;
    Settle(300);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A negative height makes a top-down DIB, so the first row in memory is the top of the screen;
    // the same header is written to the file, so viewers read the rows in that order too. 24 bits
    // with BI_RGB means three uncompressed bytes per pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB};
    void* bits = nullptr;
    // CreateDIBSection hands back `bits`, the pixel memory itself; BitBlt into `mem` fills it, so
    // no GetDIBits copy is needed.
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // DIB rows are padded to a multiple of four bytes: a 1366-pixel-wide screen gives 4098 bytes
    // of pixels, rounded up to a stride of 4100.
    const int stride = (w * 3 + 3) & ~3;
    // 0x4D42 is the little-endian "BM" signature; the file size is the 14-byte file header plus
    // the 40-byte info header plus all padded rows, and the pixels start at offset 54.
    BITMAPFILEHEADER file{
        0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + stride * h), 0, 0,
        sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::ofstream out(std::string(folder) + "/" + name + ".bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    // The whole padded buffer is written in one call, stride times height bytes, matching the size
    // put in the file header.
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride) * h);
    // The DIB is selected out of the memory DC before it is deleted, since a bitmap still selected
    // into a DC cannot be freed.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST(InputHooksWin32, HooksSeeInjectedKeysAndClicksAndPassThemOn) {
    std::vector<platform::KeyboardInput> keys;
    std::vector<platform::MouseInput> clicks;
    // Each callback only appends to a vector, so the test reads what the hooks saw after pumping,
    // in arrival order.
    auto keyboard = platform::systemInputHooks().installKeyboardHook(
        [&](const platform::KeyboardInput& in) { keys.push_back(in); });
    // Pointer moves are dropped, so `clicks` holds only button events and its indices stay fixed
    // whatever the pointer does.
    auto mouse = platform::systemInputHooks().installMouseHook([&](const platform::MouseInput& in) {
        if (in.message != msg::kMouseMove)
            clicks.push_back(in);
    });
    ASSERT_TRUE(keyboard);
    ASSERT_TRUE(mouse);
    TypeKeys({'H'});
    // An X button press and release are injected as one SendInput batch; `mouseData` selects the
    // second X button, and SendInput returns how many events it injected, so 2 means both went in.
    INPUT x1[2]{};
    x1[0].type = x1[1].type = INPUT_MOUSE;
    x1[0].mi.dwFlags = MOUSEEVENTF_XDOWN;
    x1[1].mi.dwFlags = MOUSEEVENTF_XUP;
    x1[0].mi.mouseData = x1[1].mi.mouseData = XBUTTON2;
    ASSERT_EQ(SendInput(2, x1, sizeof(INPUT)), 2u);
    // Waits for at least the key down and up of 'H' and the two X button events before any index
    // below is read.
    ASSERT_TRUE(PumpUntil([&] { return keys.size() >= 2 && clicks.size() >= 2; }));
    EXPECT_EQ(keys[0].message, msg::kKeyDown);
    EXPECT_EQ(keys[0].vk, static_cast<uint32_t>('H'));
    // Events sent through SendInput carry the injected flag, which the hook passes on in
    // `injected`.
    EXPECT_TRUE(keys[0].injected);
    EXPECT_EQ(keys[1].message, msg::kKeyUp);
    EXPECT_EQ(clicks[0].message, msg::kXButtonDown);
    EXPECT_EQ(clicks[0].xButton, 2);
    // Removing the hook stops the events.
    keyboard.reset();
    keys.clear();
    TypeKeys({'J'});
    // There is nothing to poll for here, so the test waits a fixed time to give a stray key event
    // the chance to arrive.
    Settle(200);
    EXPECT_TRUE(keys.empty());
}

// The page's device work, noted.
class NotedSync final : public IMacroDeviceSync {
public:
    void ReadDeviceMacros() override {}
    bool UploadMacro(MacroRecord& r) override {
        uploads.push_back(r.bytes);
        return true;
    }
    void SetDeviceMacroName(const MacroRecord&) override {}
    void DeleteDeviceMacro(MacroRecord&) override {}
    // The key dialog's part of the interface; the macro screens never call it.
    std::optional<int> PlaceMacro(MacroRecord&) override { return std::nullopt; }
    void ReleaseButtonMacro(int, uint32_t) override {}
    // Room is measured with fixed limits rather than a device's, so results do not depend on
    // hardware.
    MacroRoom roomFor(const MacroRecord& r) override { return measureMacro(r, 224, 16); }
    MacroNameLookup& macroNames() override { return m_names; }
    std::vector<std::vector<uint8_t>> uploads;

private:
    struct NoNames final : MacroNameLookup {
        std::optional<std::string> macroName(uint16_t) override { return std::nullopt; }
    } m_names;
};

class MacroPageWin32Test : public Win32UiTest {
protected:
    void SetUp() override {
        Win32UiTest::SetUp();
        UseSharedImages();
        // Screenshots show the English texts; the checks do not depend on them.
        if (std::getenv("TALVORAN_SHOTS"))
            ui::TextTable::Global().LoadFile(platform::programFolderPath() / "res" / "Skin" / "Languages" /
                                             "English.xml");
        const auto xml = platform::programFolderPath() / "res" / "Skin" / "XML";
        // The program's skin layouts are copied into the test skin folder, overwriting stale
        // copies, so the page builds from the current XML.
        for (const auto& entry : std::filesystem::directory_iterator(xml))
            std::filesystem::copy_file(entry.path(), skin.Dir() / "XML" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // The storage root is emptied and recreated, so the file check after recording cannot be
        // satisfied by a file from an earlier run.
        root = platform::temporaryFolderPath() / L"talvoran-macro-page";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        // "Combo" holds a single byte and is the row the recording test selects and overwrites;
        // "Reload" has a full stream with a delay.
        macros.push_back(std::make_unique<MacroRecord>(MacroRecord{"Combo", {0x00}, 0}));
        macros.push_back(std::make_unique<MacroRecord>(
            MacroRecord{"Reload", {0xFD, 0x01, 0x82, 0x15, 0xFE, 0x00, 0x1E, 0x02, 0x15, 0xFC, 0x00}, -1}));
    }
    void TearDown() override {
        // The test windows are destroyed before the base fixture tears down, while `page`, `sync`
        // and `dialogs` still exist.
        windows.clear();
        Win32UiTest::TearDown();
    }
    TestWindow& openPage() {
        skin.Write("XML\\host.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"1000,440\">"
                   "<Include source=\"XML\\Styles.xml\"/><VerticalLayout name=\"root\" bkcolor=\"#FF0F1115\">"
                   "<MacroSettingFilePage_M72/></VerticalLayout></Window>");
        windows.push_back(std::make_unique<TestWindow>("XML\\host.xml", "TalvoranMacroHost"));
        TestWindow& w = *windows.back();
        // The builder calls this when it meets the custom tag, so `page` is set only once Create
        // runs; `w` stays valid because the window lives behind a unique_ptr in `windows`.
        w.customTags["MacroSettingFilePage_M72"] = [this, &w] {
            page = new MacroFilePage(Family::M72, &w, macros,
                                     {.sync = sync, .dialogs = dialogs, .storage = {root, root}});
            return page;
        };
        // EXPECT rather than ASSERT because the function returns a reference; the build error is
        // printed when creation fails.
        EXPECT_TRUE(w.Create(nullptr, "Macros", ui::kStylePopup | ui::kStyleVisible, {40, 40, 1040, 480}))
            << w.GetBuildError();
        Settle(200);
        return w;
    }

    std::filesystem::path root;
    MacroList macros;
    NotedSync sync;
    platform::FakeFileDialogs dialogs;
    MacroFilePage* page = nullptr;
};

TEST_F(MacroPageWin32Test, RecordingATypedWordAndTwoClicksGivesTheirStream) {
    TestWindow& w = openPage();
    ASSERT_NE(page, nullptr);
    auto* names = Get<ui::CListUI>(w, "Macro_Info_list_M72");
    // Row 0 is "Combo", so `macros[0]` receives the recorded stream.
    names->SelectItem(0);
    Settle();
    screenshot("file-page");
    Click(w, "recordButton_M72");
    ASSERT_TRUE(PumpUntil([&] { return page->isRecording(); }));
    // Off the record button, then the word and two clicks on the event list.
    const POINT list = CenterOf(w, "Macro_Content_list_M72");
    MoveMouse(list);
    Settle();
    TypeKeys({'H', 'I'});
    Settle();
    ClickAt(list);
    Settle();
    // The right click is sent without a move, so it lands where the left click did.
    SendAll({MouseInput(MOUSEEVENTF_RIGHTDOWN), MouseInput(MOUSEEVENTF_RIGHTUP)});
    Settle();
    screenshot("recording");
    Click(w, "recordButton_M72");
    ASSERT_TRUE(PumpUntil([&] { return !page->isRecording(); }));
    // Delays vary with timing: compare the events without them.
    std::vector<uint8_t> withoutDelays;
    const auto& b = macros[0]->bytes;
    for (size_t i = 0; i < b.size();) {
        if (b[i] == 0xFE) {
            i += 3;
            continue;
        }
        withoutDelays.push_back(b[i++]);
    }
    // FD 00 (a new macro repeats), H down/up, I down/up, left click, right click, FC 00.
    const std::vector<uint8_t> expected{0xFD, 0x00, 0x82, 0x0B, 0x02, 0x0B, 0x82, 0x0C,
                                        0x02, 0x0C, 0xA1, 0x21, 0xA2, 0x22, 0xFC, 0x00};
    EXPECT_EQ(withoutDelays, expected);
    // Stopping the recording uploads exactly once, and the upload carries the final bytes, delays
    // included.
    ASSERT_EQ(sync.uploads.size(), 1u) << "the macro is on the device: stop uploads it";
    EXPECT_EQ(sync.uploads[0], macros[0]->bytes);
    EXPECT_TRUE(std::filesystem::exists(root / "MacroMouseM72Data.hex"));
    Settle();
    screenshot("recorded");
}

TEST_F(MacroPageWin32Test, TheMenuOpensAtThePointerAndClosesOnEscapeAndOnAnOutsideClick) {
    TestWindow& w = openPage();
    auto* names = Get<ui::CListUI>(w, "Macro_Info_list_M72");
    names->SelectItem(1);
    Settle();
    // Round 0 closes the menu with Escape and round 1 with a click outside; both rounds open it
    // the same way at the same point.
    for (int round = 0; round < 2; ++round) {
        POINT at = CenterOf(w, "Macro_Content_list_M72");
        SendAll({MouseInput(MOUSEEVENTF_MOVE, at), MouseInput(MOUSEEVENTF_RIGHTDOWN),
                 MouseInput(MOUSEEVENTF_RIGHTUP)});
        HWND menu = nullptr;
        // The handle is captured inside the predicate, so the window found is the one measured
        // below.
        ASSERT_TRUE(PumpUntil([&] { return (menu = FindWindowW(L"MenuWnd", nullptr)) != nullptr; }));
        RECT r{};
        GetWindowRect(menu, &r);
        // The menu's top-left corner must sit exactly at the pointer position.
        EXPECT_EQ(r.left, at.x);
        EXPECT_EQ(r.top, at.y);
        if (round == 0) {
            screenshot("menu");
            TypeKeys({VK_ESCAPE});
        } else {
            // The menu's left edge was just checked to equal `at.x`, so a point 300 pixels further
            // left is outside it.
            ClickAt({at.x - 300, at.y});
        }
        EXPECT_TRUE(PumpUntil([&] { return FindWindowW(L"MenuWnd", nullptr) == nullptr; }))
            << (round == 0 ? "Escape" : "a click outside") << " must close the menu";
    }
}

TEST_F(MacroPageWin32Test, TheFolderPageShowsGroupsAndTheirMacros) {
    MacroGroupMap groups;
    for (const char* name : {"Aim", "Burst", "Reload"})
        groups["Shooter.hex"].push_back(std::make_unique<MacroRecord>(MacroRecord{
            name,
            {0xFD, 0x02, 0x81, 0x01, 0xFE, 0x00, 0x32, 0x82, 0x06, 0x02, 0x06, 0x01, 0x01, 0xFC, 0x00},
            -1}));
    groups["Work.hex"].push_back(std::make_unique<MacroRecord>(MacroRecord{"Sign", {0x00}, -1}));
    // The page reads and writes the random time only through this getter and setter pair, so the
    // edit box must show 40.
    int randomTime = 40;
    MacroFolderPage* folder = nullptr;
    skin.Write("XML\\folder.xml",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"1160,440\">"
               "<Include source=\"XML\\Styles.xml\"/><VerticalLayout bkcolor=\"#FF0F1115\">"
               "<MacroSettingFolderPage_M72/></VerticalLayout></Window>");
    windows.push_back(std::make_unique<TestWindow>("XML\\folder.xml", "TalvoranMacroFolderHost"));
    TestWindow& w = *windows.back();
    w.customTags["MacroSettingFolderPage_M72"] = [&] {
        folder = new MacroFolderPage(Family::M72, &w, groups,
                                     {.sync = sync, .dialogs = dialogs, .storage = {root, root}},
                                     {[&] { return randomTime; }, [&](int v) { randomTime = v; }});
        return folder;
    };
    ASSERT_TRUE(w.Create(nullptr, "Macro groups", ui::kStylePopup | ui::kStyleVisible, {40, 40, 1200, 480}));
    Settle(200);
    auto* tree = Get<ui::CTreeViewUI>(w, "Macro_Info_list_M72");
    // Six rows: the two groups and their four macros, Shooter with Aim, Burst and Reload in rows 0
    // to 3, then Work and Sign in rows 4 and 5.
    ASSERT_EQ(tree->GetCount(), 6);
    // A click on the group's folder button opens it and leaves the other closed.
    const ui::Rect folderButton = dynamic_cast<ui::CTreeNodeUI*>(tree->GetItemAt(0))->GetFolderRect();
    ClickAt(ToScreen(Hwnd(w), folderButton.Center()));
    // Row 2 (Burst) becomes visible once Shooter opens, while row 5 (Sign) stays hidden because
    // Work stays closed.
    ASSERT_TRUE(PumpUntil([&] { return tree->GetItemAt(2)->IsVisible(); }));
    EXPECT_FALSE(tree->GetItemAt(5)->IsVisible());
    ClickAt(ToScreen(Hwnd(w), tree->GetItemAt(2)->GetPos().Center()));
    Settle();
    EXPECT_EQ(Get<MacroListUI>(w, "Macro_Content_list_M72")->NodeCount(), 5) << "Burst's events are shown";
    EXPECT_EQ(Get<ui::CControlUI>(w, "random_time_edit_M72")->GetText(), "40");
    screenshot("folder-page");
}

}  // namespace
