#include <windows.h>

#include <dbt.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "sim/DeviceChangeNotifier.h"

namespace sim {
namespace {

// The HID device-interface class {4D1E55B2-F16F-11CF-88CB-001111000030}.
constexpr GUID kHidInterfaceClass = {
    0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

BOOL CALLBACK collectWindow(HWND window, LPARAM parameter) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

}  // namespace

void notifyDeviceChange(bool arrived, uint16_t vendorId, uint16_t productId, DeviceChangeHook hook,
                        void* context) {
    if (hook)
        hook(arrived ? 1 : 0, context);

    // A device-interface broadcast carries the interface path after its fixed part.
    wchar_t path[128];
    swprintf(path, 128,
             L"\\\\?\\HID#VID_%04X&PID_%04X#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}",
             vendorId, productId);
    const size_t pathBytes = (wcslen(path) + 1) * sizeof(wchar_t);
    std::vector<unsigned char> storage(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + pathBytes, 0);
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data());
    broadcast->dbcc_size = static_cast<DWORD>(storage.size());
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast->dbcc_classguid = kHidInterfaceClass;
    memcpy(broadcast->dbcc_name, path, pathBytes);

    // The broadcast points into this thread's memory, so it must be sent, not posted; a
    // window that hangs does not hold the device thread for long.
    std::vector<HWND> windows;
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    const WPARAM event = arrived ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE;
    for (HWND window : windows) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(broadcast),
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &ignored);
    }
}

}  // namespace sim
