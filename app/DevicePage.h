#pragma once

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
    // True after the last ReadAll opened the device.
    virtual bool connected() const = 0;
    // The fire-macro flag the page passes when it opens its mouse (M41, M43, M72).
    virtual int fireMacroFlag() const { return 0; }
};
