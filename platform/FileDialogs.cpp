/*
 * Builds the dialog requests of the macro and configuration screens, which differ only in filter.
 * It also wraps any FileDialogs so that while one dialog is open, every further request is refused
 * with an empty path.
 */
#include "platform/FileDialogs.h"

#include <utility>

namespace platform {

namespace {
constexpr const char* kTitle = "Please Seleted File";
}

FileDialogRequest macroFileDialog(FileDialogRequest::Kind kind, void* owner) {
    return {.kind = kind,
            .filterName = "Hex File",
            .filterPattern = "*.hex",
            .title = kTitle,
            .defaultExtension = kind == FileDialogRequest::Kind::Save ? "bin" : "",
            .owner = owner};
}

FileDialogRequest configurationFileDialog(FileDialogRequest::Kind kind, void* owner) {
    return {.kind = kind,
            .filterName = "Bin File",
            .filterPattern = "*.bin",
            .title = kTitle,
            .defaultExtension = kind == FileDialogRequest::Kind::Save ? "bin" : "",
            .owner = owner};
}

OneFileDialogAtATime::OneFileDialogAtATime(FileDialogs& dialogs, BringForward bringForward)
    : m_dialogs(dialogs), m_bringForward(std::move(bringForward)) {}

std::filesystem::path OneFileDialogAtATime::ask(const FileDialogRequest& request) {
    // A request arriving from inside the open dialog's modal loop shows that dialog again and
    // reads as a cancel.
    if (m_open) {
        if (m_bringForward)
            m_bringForward(*m_open);
        return {};
    }
    // Set before the dialog starts, so reentrant requests during its loop already see it.
    m_open = request;
    // Cleared however the dialog ends, an exception from the dialogs included.
    struct Closed {
        std::optional<FileDialogRequest>& open;
        ~Closed() { open.reset(); }
    } closed{m_open};
    return m_dialogs.ask(request);
}

}  // namespace platform
