#include "platform/FileDialogs.h"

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

}  // namespace platform
