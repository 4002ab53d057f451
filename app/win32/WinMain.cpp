// Process entry: one instance per user session (a second start hands its command line to
// the first and ends), a crash dump on an unhandled exception, the skin folder
// beside the program, the main window, and the message loop until it closes.
#include "ui/win32/WinApi.h"
// COM and OLE after the Windows headers.
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>

#include "app/LanguageService.h"
#include "app/MainFrame.h"
#include "app/RegisterPages.h"
#include "app/StartRequest.h"
#include "platform/CrashDump.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/win32/WideText.h"
#include "ui/TextTable.h"
#include "ui/win32/FirstPaintRecord.h"
#include "ui/win32/Utf16.h"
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

// The arguments after the program's path, in UTF-8.
std::vector<std::string> startArguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words && i < count; ++i)
        arguments.push_back(platform::win32::narrow(words[i]));
    LocalFree(words);
    return arguments;
}

// Without its main window the program would end without a word: say why, in the language
// the window would have shown (English when that file is damaged too), and name the file and
// the fault for whoever repairs it.
void ReportUnbuiltWindow(const MainFrame& frame) {
    const std::string language = frame.StartLanguageFile();
    if (!LanguageService::Obtain(language).Load(language))
        LanguageService::Obtain(language).Load("English.xml");
    const std::string text = ui::Text("*770") + "\n\n" + frame.GetBuildError();
    MessageBoxW(nullptr, ui::win32::Widen(text).c_str(), L"Talvoran", MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE module, HINSTANCE, PWSTR, int) {
    const StartRequest request = parseStartArguments(startArguments());
    // A second start hands its request to the running copy and ends; the claim lasts as
    // long as this process.
    std::unique_ptr<platform::SingleInstance> instance = platform::systemSingleInstance("Talvoran");
    if (!claimOrHandOver(request, *instance))
        return 0;
    platform::installCrashDumpFilter();
    ui::win32::RecordStartupStage(L"entry");

    ui::win32::Win32WindowSystem windows(module);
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
    frame->SetStartRequest(request);
    if (!frame->CreateMainWindow()) {
        ReportUnbuiltWindow(*frame);
        delete frame;
        return 1;
    }
    ui::win32::RecordStartupStage(L"window");
    // The window deletes itself when it is destroyed, which ends the loop.
    ui::win32::RunMessageLoop();
    ui::TextTable::Global().Clear();
    return 0;
}
