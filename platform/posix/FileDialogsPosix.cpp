#include "platform/FileDialogs.h"

namespace platform {

namespace {
// Native builds have no desktop to show a dialog on: every dialog is cancelled.
class NoFileDialogs final : public FileDialogs {
public:
    std::filesystem::path ask(const FileDialogRequest&) override { return {}; }
};
}  // namespace

FileDialogs& systemFileDialogs() {
    static NoFileDialogs dialogs;
    return dialogs;
}

}  // namespace platform
