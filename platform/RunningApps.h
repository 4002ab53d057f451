#pragma once
// The programs the user is running now, as the Profiles screen offers them for a new rule:
// one entry per program that shows a window on the taskbar, with its exe path.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct RunningApp {
    uint32_t processId = 0;
    std::string exePath;  // full path ("C:\Games\Foo\foo.exe")
    std::string title;    // the title of its main window

    bool operator==(const RunningApp&) const = default;
};

class RunningApps {
public:
    virtual ~RunningApps() = default;
    // Each program once (by exe path), sorted by file name, without this program and
    // without processes whose path cannot be read.
    virtual std::vector<RunningApp> list() = 0;
};

// The desktop's programs (natively: none).
RunningApps& systemRunningApps();

}  // namespace platform
