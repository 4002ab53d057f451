#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/Desktop.h"
#include "platform/Paths.h"

namespace platform {

// Natively only tests run the program: each process keeps its own settings (created when
// first saved), so one test's choices never reach another.
std::filesystem::path userSettingsFolder() {
    const char* override = std::getenv("TALVORAN_SETTINGS_DIR");
    if (override && *override)
        return override;
    return temporaryFolderPath() / ("talvoran-settings-" + std::to_string(getpid()));
}

std::string displayLanguageTag() {
    return {};
}

// Natively there is one screen the size the headless host assumes.
std::vector<ScreenRect> monitorWorkAreas() {
    return {{0, 0, 1920, 1040}};
}

std::optional<WindowPlace> windowPlaceOf(void*) {
    return std::nullopt;
}

void moveWindowTo(void*, const WindowPlace&) {}

bool bringOpenDialogForward(void*) {
    return false;
}

namespace {
std::optional<std::string> g_runAtLogin;  // natively the entry lives only in this process
}

std::optional<std::string> runAtLoginCommand() {
    return g_runAtLogin;
}

bool setRunAtLogin(const std::optional<std::string>& commandLine) {
    g_runAtLogin = commandLine;
    return true;
}

}  // namespace platform
