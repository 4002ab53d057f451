#include <windows.h>
// commdlg.h needs windows.h first.
#include <commdlg.h>

#include <string>

#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/LateLibrary.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// The dialogs take a 260-character path buffer, as the program always has; a longer choice
// fails with FNERR_BUFFERTOOSMALL and counts as a cancel.
constexpr DWORD kPathBufferChars = 260;

// The common-dialog library and the libraries it pulls in cost megabytes and seconds at start
// (under Wine most of all) while a file dialog is opened rarely, if ever: it is loaded at the
// first dialog and kept.
using FileNameDialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);
struct CommonDialogs {
    FileNameDialogFn open = nullptr;
    FileNameDialogFn save = nullptr;
};
const CommonDialogs& commonDialogs() {
    static const CommonDialogs dialogs = [] {
        CommonDialogs d;
        if (HMODULE library = win32::lateLibrary(L"comdlg32.dll")) {
            d.open = reinterpret_cast<FileNameDialogFn>(
                reinterpret_cast<void*>(GetProcAddress(library, "GetOpenFileNameW")));
            d.save = reinterpret_cast<FileNameDialogFn>(
                reinterpret_cast<void*>(GetProcAddress(library, "GetSaveFileNameW")));
        }
        return d;
    }();
    return dialogs;
}

class SystemFileDialogs final : public FileDialogs {
public:
    std::filesystem::path ask(const FileDialogRequest& request) override {
        // The filter is a list of name/pattern pairs, each string terminated, the list by an
        // extra terminator.
        std::wstring filter = win32::widen(request.filterName);
        filter.push_back(L'\0');
        filter += win32::widen(request.filterPattern);
        filter.push_back(L'\0');
        filter.push_back(L'\0');
        const std::wstring title = win32::widen(request.title);
        const std::wstring extension = win32::widen(request.defaultExtension);
        wchar_t path[kPathBufferChars] = {};

        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = static_cast<HWND>(request.owner);
        ofn.lpstrFilter = filter.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = path;
        ofn.nMaxFile = kPathBufferChars;
        ofn.lpstrTitle = title.c_str();
        ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
        const bool save = request.kind == FileDialogRequest::Kind::Save;
        ofn.Flags = save ? (OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST)
                         : (OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
        // Without the library no file can be chosen: the same as a cancel.
        const FileNameDialogFn dialog = save ? commonDialogs().save : commonDialogs().open;
        // The dialog hosts the shell's folder views, which expect COM and OLE on this thread.
        win32::ensureComApartment(true);
        if (!dialog || !dialog(&ofn))
            return {};
        return std::filesystem::path(std::wstring(path));
    }
};

}  // namespace

FileDialogs& systemFileDialogs() {
    static SystemFileDialogs dialogs;
    static OneFileDialogAtATime oneAtATime(
        dialogs, [](const FileDialogRequest& open) { bringOpenDialogForward(open.owner); });
    return oneAtATime;
}

}  // namespace platform
