// Process entry: one instance per user session (a second start hands its command line to
// the first and ends), a crash dump on an unhandled exception, the skin folder
// beside the program, the main window, and the message loop until it closes.
#include "ui/win32/WinApi.h"

#include <cstdlib>

#include "app/LanguageService.h"
#include "app/MainFrame.h"
#include "app/RegisterPages.h"
#include "app/StartRequest.h"
#include "platform/CrashDump.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/win32/WideText.h"
#include "sessions/core/FamilySessions.h"
#include "ui/TextTable.h"
#include "ui/win32/FirstPaintRecord.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32WindowSystem.h"

namespace {

// The arguments after the program's path, in UTF-8. The C runtime has split the command line
// already (the program has a wide entry point), so the shell library is not needed for it.
std::vector<std::string> startArguments() {
    std::vector<std::string> arguments;
    for (int i = 1; __wargv && i < __argc; ++i)
        arguments.push_back(platform::win32::narrow(__wargv[i]));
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
    // Wine it alone cost seconds and about 10 MB before the first paint. COM and OLE are set up
    // by what needs them, at their first use (platform/win32/ComApartment.h).
    ui::win32::RecordStartupStage(L"toolkit");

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
    if (sessions::abandonedFamilyThreads() > 0) {
        // A device call that never returned: its thread is still inside a library. Returning
        // would run the program's static destructors under it; ending the process stops that
        // thread first, without waiting for its call.
        ExitProcess(0);
    }
    ui::TextTable::Global().Clear();
    return 0;
}
