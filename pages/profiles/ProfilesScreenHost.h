#pragma once
// What the Profiles screen needs from the program: the preferences it edits, and the
// automatic switching that follows them. The main window's profile automation gives it.

#include <optional>
#include <string>

#include "device/Family.h"
#include "settings/Preferences.h"

namespace platform {
class FileDialogs;
class RunningApps;
}  // namespace platform

class ProfilesScreenHost {
public:
    virtual ~ProfilesScreenHost() = default;
    virtual Preferences& preferences() = 0;
    // The rules or the Default entry changed: switching follows them and they are saved
    // (atomically). False when the file could not be written.
    virtual bool rulesChanged() = 0;
    // Writes the preferences now; false when the file could not be written.
    virtual bool save() = 0;
    virtual void setAutoSwitch(bool on) = 0;
    // The rule that matched the window in front last; nothing when none did yet.
    virtual std::optional<size_t> lastMatchedRule() const = 0;
    // How many profiles a rule may choose from for the family's device.
    virtual int profileCount(Family family) const = 0;
};

struct ProfilesPageServices {
    ProfilesScreenHost* host = nullptr;
    platform::RunningApps* runningApps = nullptr;
    platform::FileDialogs* fileDialogs = nullptr;
    // The command line of the start-at-login entry ("C:\...\Talvoran.exe" minimised).
    std::string loginCommand;
};
