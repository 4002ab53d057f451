#pragma once
// What the program needs to know about the user's desktop and session to remember its
// preferences: where per-user settings go, the display language, the monitors, a window's
// place, and starting at login.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A window's place on the virtual screen (its normal, not maximised, rectangle).
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
};

// The folder for the user's settings ("%APPDATA%\Talvoran", created; natively
// $TALVORAN_SETTINGS_DIR, else a folder of this process under the temporary folder).
std::filesystem::path userSettingsFolder();

// The user's display language as a tag ("de-DE", "zh-TW"); empty when unknown.
std::string displayLanguageTag();

// The work areas of the monitors, the primary first.
std::vector<ScreenRect> monitorWorkAreas();

// The place of a top-level window; nothing without a window.
std::optional<WindowPlace> windowPlaceOf(void* nativeWindow);
// Moves the window to `place` (its normal rectangle) and maximises it when asked; the
// window stays hidden or shown as it is.
void moveWindowTo(void* nativeWindow, const WindowPlace& place);
// Shows and brings forward a system dialog (a file dialog, a message box) open over the
// window, which minimising the window hid; false when none is open. Natively there is none.
bool bringOpenDialogForward(void* nativeWindow);

// Starting at login: the per-user start entry's command line, or nothing when there is
// none. Setting writes or removes the entry; false when the system refused.
std::optional<std::string> runAtLoginCommand();
bool setRunAtLogin(const std::optional<std::string>& commandLine);

}  // namespace platform
