#pragma once
// The window in front of the user, as the system reports it, for automatic profile
// switching. Works without administrator rights: the exe path is read with the limited
// query right, which elevated games also grant.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

// What the system tells about the window in front. `exePath` is empty when the process
// could not be opened (the title and class still match then).
struct ForegroundWindow {
    uint32_t processId = 0;
    std::string exePath;  // full path ("C:\Games\Foo\foo.exe")
    std::string title;
    std::string windowClass;
    bool fullScreen = false;  // the system reports a full-screen application or game
    // Our own windows, the task switcher, the taskbar, the lock screen: never a reason to
    // switch, so the previous target stays.
    bool ignored = false;
};

class ForegroundSource {
public:
    // Watching stops when this is destroyed; no handler runs after that.
    class Watch {
    public:
        virtual ~Watch() = default;
    };
    using ForegroundHandler = std::function<void(const ForegroundWindow&)>;

    virtual ~ForegroundSource() = default;
    // Reports the window in front now and at every change, from a thread of the watch's
    // own (foreground changes, a window restored from the taskbar, and a slow poll for what
    // the events miss). Null when the system refused.
    virtual std::unique_ptr<Watch> watchForeground(ForegroundHandler handler) = 0;
    // Calls `onExit` once, from a system thread, when the process ends (at once when it
    // has already ended or cannot be opened).
    virtual std::unique_ptr<Watch> watchProcessExit(uint32_t processId, std::function<void()> onExit) = 0;
    // True while a key or mouse button is held down.
    virtual bool inputHeld() = 0;
};

// The desktop's real source (natively: nothing is ever in front).
ForegroundSource& systemForegroundSource();

}  // namespace platform
