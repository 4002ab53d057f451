// The six simulator DLLs under Windows: every export the manager looks up is there, the
// manager binds them all through the real loader, a presence change reaches the process's
// top-level windows as a device-change broadcast of the HID interface class, and the status
// callback comes from the library's own thread.

#include <windows.h>

#include <dbt.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "device/DLLFunctionManager.h"
#include "device/ExportTable.h"
#include "platform/win32/UniqueOwner.h"
#include "sim/SimControl.h"

namespace {

// A private state folder for the simulators, set before any library is loaded.
class PrivateSimulatorState : public ::testing::Environment {
public:
    // Runs once, before any test of this binary, so every simulator DLL loaded later reads this
    // folder through TALVORAN_SIM_STATE. The process id in the name keeps parallel runs apart.
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"talvoran-sim-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
        SetEnvironmentVariableW(L"TALVORAN_SIM_STATE", m_folder.c_str());
    }
    void TearDown() override {
        // The error_code overload is used so that a failed removal does not throw during teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::wstring m_folder;
};

// Registered during static initialisation, before main runs the tests. gtest takes ownership of
// the environment object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrivateSimulatorState);

std::wstring widen(std::string_view text) {
    // Widens byte by byte, so it is right only for ASCII text such as the library names:
    // "Corvane_M72" becomes L"Corvane_M72".
    return std::wstring(text.begin(), text.end());
}

// Owns one module handle.
class Module {
public:
    // A failed load leaves a null handle, so callers check get() before using the module.
    explicit Module(const std::wstring& file) : m_module(LoadLibraryW(file.c_str())) {}
    HMODULE get() const { return m_module.get(); }
    template <typename Fn>
    Fn* function(const char* name) const {
        // GetProcAddress returns a FARPROC, and the cast through void* turns it into the wanted
        // function type. The result is null when the export is missing.
        return reinterpret_cast<Fn*>(reinterpret_cast<void*>(GetProcAddress(m_module.get(), name)));
    }

private:
    platform::UniqueModule m_module;
};

// Owns one window.
class Window {
public:
    Window(const wchar_t* className, WNDPROC procedure) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        // If a window class of this name already exists, registration fails with an error and
        // CreateWindowExW uses the existing class. The window is created without a parent, so it
        // is top-level.
        RegisterClassW(&windowClass);
        m_window.reset(CreateWindowExW(0, className, L"device test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                       nullptr, nullptr, windowClass.hInstance, nullptr));
    }
    HWND get() const { return m_window.get(); }

private:
    platform::UniqueWindow m_window;
};

// Pumps this thread's messages until `done` or a few seconds passed.
template <typename Done>
bool pumpUntil(Done done) {
    // GetTickCount64 does not wrap, so the five-second deadline holds on a machine that has run
    // for weeks.
    const ULONGLONG end = GetTickCount64() + 5000;
    while (!done() && GetTickCount64() < end) {
        MSG message;
        // Dispatches every pending message on this thread, which is how deviceWindowProc gets to
        // run. Then it sleeps 5 ms before checking the condition again.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    // The condition is checked one last time, so a state reached exactly at the deadline still
    // counts.
    return done();
}

}  // namespace

TEST(DeviceLibraries, EveryExportTheManagerLooksUpIsInTheDlls) {
    int total = 0;
    for (const FamilyInfo& info : kFamilies) {
        const std::wstring file = widen(info.libraryName) + L".dll";
        Module module(file);
        ASSERT_NE(module.get(), nullptr) << info.libraryName << " did not load, error " << GetLastError();
        // Slots with an empty export name are skipped and not counted.
        for (int slot = 0; slot < contract::slotCount(info.family); ++slot) {
            const std::string name = contract::exportName(info.family, slot);
            if (name.empty())
                continue;
            ++total;
            EXPECT_NE(GetProcAddress(module.get(), name.c_str()), nullptr) << name << " is missing";
        }
    }
    // The number of named slots across all families, so adding or removing any slot changes it.
    EXPECT_EQ(total, 269);
}

TEST(DeviceLibraries, TheLoaderNeverSearchesTheCurrentDirectory) {
    // The current directory holds the libraries; a loader for an empty folder must not find them.
    const std::string programFolder = platform::programFolder();
    // Makes the folder that holds the libraries the current directory. A loader that fell back to
    // the current directory would then find Corvane_M72.
    SetCurrentDirectoryW(widen(programFolder).c_str());
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "talvoran-empty-folder";
    std::filesystem::create_directories(empty);
    auto loader = platform::makeFolderLibraryLoader(empty.string());
    EXPECT_EQ(loader->load("Corvane_M72"), nullptr) << "a library was picked up from the current directory";
    // Control case: the same kind of loader, aimed at the program folder, finds the library. This
    // shows that the null result above comes from the folder the loader searches.
    EXPECT_NE(platform::makeFolderLibraryLoader(programFolder)->load("Corvane_M72"), nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(empty, ignored);
}

TEST(DeviceLibraries, TheManagerBindsEverySlotFromTheProgramFolder) {
    DLLFunctionManager& manager = DLLFunctionManager::GetInstance();
    // GetInstance must return the same object on every call.
    EXPECT_EQ(&manager, &DLLFunctionManager::GetInstance());
    for (const FamilyInfo& info : kFamilies) {
        EXPECT_TRUE(manager.hasLibrary(info.family)) << info.libraryName;
        for (int slot = 0; slot < contract::slotCount(info.family); ++slot) {
            if (!contract::exportName(info.family, slot).empty()) {
                EXPECT_NE(manager.slot(info.family, slot), nullptr)
                    << contract::exportName(info.family, slot);
            }
        }
    }
    Module m72(L"Corvane_M72.dll");
    // Latency 0 makes the simulated reads below return without delay.
    m72.function<sim::SimSetLatencyFn>("Sim_SetLatency")(0);
    // open reports success as 0.
    ASSERT_EQ(manager.open(Family::M72, familyInfo(Family::M72).productId), 0);
    LevelTable levels;
    EXPECT_TRUE(manager.readLevels(Family::M72, levels));
    EXPECT_EQ(levels.levels.size(), 7u);
}

namespace {

// These counters are written by deviceWindowProc and read by the captureless pumpUntil lambdas,
// which can reach only globals.
std::atomic<int> g_arrivals{0};
std::atomic<int> g_removals{0};
// Starts true; any arrival or removal that is not a HID interface broadcast clears it for good.
std::atomic<bool> g_hidInterface{true};

LRESULT CALLBACK deviceWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        const GUID hid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
        // lParam is checked for null and the header's device type is checked before lParam is read
        // as a device-interface structure. The header is the common first part of every broadcast
        // structure.
        const bool isHid =
            header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE &&
            IsEqualGUID(reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam)->dbcc_classguid,
                        hid);
        if (!isHid)
            g_hidInterface = false;
        ++(wParam == DBT_DEVICEARRIVAL ? g_arrivals : g_removals);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

std::atomic<DWORD> g_callbackThread{0};

// Records the id of whichever thread calls it. Its parameters match the callback type that
// Device_SetCallBack takes.
void onStatus(int*, int*, void*) {
    g_callbackThread = GetCurrentThreadId();
}

}  // namespace

TEST(DeviceLibraries, PresenceChangesReachTopLevelWindowsAsHidDeviceBroadcasts) {
    Window window(L"TalvoranDeviceTestWindow", deviceWindowProc);
    ASSERT_NE(window.get(), nullptr);
    Module m43(L"Corvane_M43.dll");
    auto* setPresent = m43.function<sim::SimSetPresentFn>("Sim_SetPresent");
    ASSERT_NE(setPresent, nullptr);
    // The exact counts of 1 assume that no other arrival or removal broadcast reached this window
    // earlier in the run.
    setPresent(0);
    EXPECT_TRUE(pumpUntil([] { return g_removals.load() == 1; })) << "no removal broadcast";
    setPresent(1);
    EXPECT_TRUE(pumpUntil([] { return g_arrivals.load() == 1; })) << "no arrival broadcast";
    EXPECT_TRUE(g_hidInterface.load()) << "the broadcast was not a HID device-interface broadcast";
}

TEST(DeviceLibraries, TheStatusCallbackComesFromTheLibrarysThread) {
    DLLFunctionManager& manager = DLLFunctionManager::GetInstance();
    Module m72(L"Corvane_M72.dll");
    ASSERT_EQ(manager.open(Family::M72, familyInfo(Family::M72).productId), 0);
    // Registers onStatus; a result of 0 means success.
    ASSERT_EQ(manager.mouse<contract::MouseExport::Device_SetCallBack>(Family::M72, &onStatus, nullptr), 0);
    m72.function<sim::SimPressButtonFn>("Sim_PressButton")(0);
    EXPECT_TRUE(pumpUntil([] { return g_callbackThread.load() != 0; }));
    // The callback's thread must differ from the test thread, which shows that the library called
    // it from a thread of its own.
    EXPECT_NE(g_callbackThread.load(), GetCurrentThreadId());
    // Unregisters the callback before m72 is released at the end of this scope.
    manager.mouse<contract::MouseExport::Device_SetCallBack>(Family::M72, nullptr, nullptr);
}
