#pragma once
#include <functional>
#include <string>
#include <utility>

// A page's write as its family's session runs it: the coalescing key (a queued request of
// the same key gives way to a later one; empty: never) and the work for the device thread.
struct PageRequest {
    std::string key;
    std::function<void()> work;
};

// What the main window asks of every family page. The read-all job, the arrival handler
// and write jobs call these, from a job thread or the user-interface thread.
class IDevicePage {
public:
    virtual ~IDevicePage() = default;
    // Connects to the device and reads everything into the page's store; sets the connected
    // flag. Returns success.
    virtual bool ReadAll() = 0;
    // Runs the numbered write job (the keyboard takes no number and ignores it).
    virtual void RunJob(int job) = 0;
    // User-interface thread: the request the page's write notification with `job` stands for,
    // carrying its arguments. By default the job itself, keyed by its number.
    virtual PageRequest TakeRequest(int job) {
        return {"job " + std::to_string(job), [this, job] { RunJob(job); }};
    }
    // True after the last ReadAll opened the device.
    virtual bool connected() const = 0;
    // The fire-macro flag the page passes when it opens its mouse (M41, M43, M72).
    virtual int fireMacroFlag() const { return 0; }
};
