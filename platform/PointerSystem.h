#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Windows' own pointer settings: text values under the current user's registry and the live
// system parameters (what SystemParametersInfoW reads and changes).
class PointerSystem {
public:
    // One open registry key of the current user.
    class UserKey {
    public:
        virtual ~UserKey() = default;
        // A text (REG_SZ) value; nothing when it is missing or not text.
        virtual std::optional<std::string> readText(std::string_view name) = 0;
        virtual bool writeText(std::string_view name, std::string_view value) = 0;
    };

    virtual ~PointerSystem() = default;

    // Opens an existing key below HKEY_CURRENT_USER ("Control Panel\\Mouse"); null when it
    // cannot be opened for that access.
    virtual std::unique_ptr<UserKey> openUserKey(std::string_view path, bool forWriting) = 0;

    // The two mouse thresholds and the acceleration (SPI_GETMOUSE).
    virtual std::optional<std::array<int, 3>> mouseThresholds() = 0;
    // The pointer speed, 1..20 (SPI_GETMOUSESPEED).
    virtual std::optional<int> mouseSpeed() = 0;

    // These change the live settings and tell every window about the change.
    virtual bool setMouseThresholds(const std::array<int, 3>& values) = 0;
    virtual bool setMouseSpeed(int speed) = 0;
    virtual bool setDoubleClickTime(int milliseconds) = 0;
    // Lines per wheel notch, -1 for a screen at a time; also stored in the user profile.
    virtual bool setWheelScrollLines(int lines) = 0;
};

// The machine's real pointer settings (natively: an in-memory stand-in, as the native build
// has no such settings).
PointerSystem& systemPointerSettings();

}  // namespace platform
