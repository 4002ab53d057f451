#pragma once
#include <deque>
#include <filesystem>
#include <string>

namespace platform {

// The system's open and save file dialogs. Each screen describes the dialog it wants (a
// FileDialogRequest); the service shows it modally over `owner` and returns the chosen path,
// or an empty path when the user cancelled. Paths longer than the 260-character buffer the
// dialogs are given count as cancelled.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string filterName;        // "Hex File"
    std::string filterPattern;     // "*.hex"
    std::string title;             // "Please Seleted File" (sic: the title users know)
    std::string defaultExtension;  // added by the save dialog when the user typed none
    void* owner = nullptr;         // HWND of the owner window under Win32; may be null

    bool operator==(const FileDialogRequest&) const = default;
};

// The dialogs of the macro screens: "*.hex" files. The save dialog's default extension is
// "bin", but the system prefers the selected filter's extension, so a bare name gets ".hex".
FileDialogRequest macroFileDialog(FileDialogRequest::Kind kind, void* owner = nullptr);
// The dialogs of the configuration images of every settings page: "*.bin" files.
FileDialogRequest configurationFileDialog(FileDialogRequest::Kind kind, void* owner = nullptr);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Blocks in the dialog's own modal loop; empty when cancelled.
    virtual std::filesystem::path ask(const FileDialogRequest& request) = 0;
};

// The system's dialogs (natively: dialogs that are always cancelled).
FileDialogs& systemFileDialogs();

}  // namespace platform
