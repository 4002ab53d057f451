// Process entry: one instance only, a crash dump on an unhandled exception, the skin folder
// beside the program, the main window, and the message loop until it closes.
#include "ui/win32/WinApi.h"
// COM and OLE after the Windows headers.
#include <objbase.h>
#include <ole2.h>

#include "app/MainFrame.h"
#include "app/RegisterPages.h"
#include "platform/CrashDump.h"
#include "platform/Paths.h"
#include "ui/TextTable.h"
#include "ui/win32/FirstPaintRecord.h"
#include "ui/win32/Win32WindowSystem.h"

namespace {

// COM and OLE for this thread, released in reverse order.
class ComApartment {
public:
    ComApartment() {
        m_com = SUCCEEDED(CoInitialize(nullptr));
        m_ole = SUCCEEDED(OleInitialize(nullptr));
        // The module's own COM support asks for the apartment once more; failing here means
        // COM is unusable and the program cannot run.
        m_ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    }
    ~ComApartment() {
        if (m_ready)
            CoUninitialize();
        if (m_ole)
            OleUninitialize();
        if (m_com)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool ready() const { return m_ready; }

private:
    bool m_com = false;
    bool m_ole = false;
    bool m_ready = false;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    // A second start leaves the running window alone and ends quietly.
    if (FindWindowW(L"TALVORAN", nullptr))
        return 0;
    platform::installCrashDumpFilter();
    ui::win32::RecordStartupStage(L"entry");

    ui::win32::Win32WindowSystem windows(instance);
    ui::CPaintManagerUI::SetResourcePath(platform::programFolderPath() / "res" / "Skin");
    // No control of the toolkit is a rich edit, so the rich-edit library is not loaded: under
    // Wine it alone cost seconds and about 10 MB before the first paint.
    ui::win32::RecordStartupStage(L"toolkit");
    ComApartment com;
    if (!com.ready())
        return 0;
    ui::win32::RecordStartupStage(L"com");

    RegisterPages();
    auto* frame = new (std::nothrow) MainFrame;
    if (!frame)
        return 0;
    // The start-at-login entry passes "minimised": the program starts in the tray.
    frame->SetStartMinimised(commandLine && wcsstr(commandLine, L"minimised") != nullptr);
    if (!frame->CreateMainWindow()) {
        delete frame;
        return 0;
    }
    ui::win32::RecordStartupStage(L"window");
    // The window deletes itself when it is destroyed, which ends the loop.
    ui::win32::RunMessageLoop();
    ui::TextTable::Global().Clear();
    return 0;
}
