#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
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

// One file dialog at a time over any dialogs. A dialog's modal loop still dispatches the
// messages of its owner (a click queued before the owner was disabled, a second start's
// hand-over that brings the window forward), and a click there may ask for another dialog:
// nested dialogs left the outer ones alive and hidden, a pile that only grew. A request while
// a dialog is open is answered as a cancel, and `bringForward` shows the open dialog instead.
class OneFileDialogAtATime final : public FileDialogs {
public:
    using BringForward = std::function<void(const FileDialogRequest& open)>;
    OneFileDialogAtATime(FileDialogs& dialogs, BringForward bringForward);

    std::filesystem::path ask(const FileDialogRequest& request) override;
    bool dialogOpen() const { return m_open.has_value(); }

private:
    FileDialogs& m_dialogs;
    BringForward m_bringForward;
    std::optional<FileDialogRequest> m_open;
};

// The system's dialogs, one at a time (natively: dialogs that are always cancelled).
FileDialogs& systemFileDialogs();

}  // namespace platform
