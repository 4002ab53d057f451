#pragma once
// The shared core of the six simulator libraries: one simulated device per loaded library,
// kept as a memory image that persists in the state folder. Every export runs through
// `call`, which applies the per-call latency, fault injection, presence and the open state,
// and keeps a log of the calls. A thread of the library's own delivers the status callback,
// the end of a restart and presence changes, and watches the control file.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "device/LibraryContract.h"
#include "sim/ControlState.h"
#include "sim/DeviceChangeNotifier.h"
#include "sim/FamilyTraits.h"
#include "sim/ImageBytes.h"

namespace sim {

// Result of a call the device refuses (absent, not opened, bad argument, injected fault).
inline constexpr int kFailure = 1;

// What a call needs from the device before its body runs.
enum class Access {
    Open,    // opening: the body decides
    Read,    // opened
    Get,     // opened, valid configuration
    Set,     // opened, valid configuration; the change persists unless the family stages writes
    Commit,  // opened; the body commits or writes whole images
};

class Device {
public:
    static Device& instance();

    explicit Device(const FamilyTraits& traits);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Runs one export. `body` gets the working image and returns the export's result.
    template <typename Body>
    int call(const char* exportName, Access access, Body&& body) {
        const CallDepth inside(*this);
        hangIfAsked(exportName);
        latency();
        std::unique_lock lock(m_mutex);
        if (!admit(exportName, access))
            return kFailure;
        const uint64_t restarts = m_restartsStarted;
        const int result = body(m_working);
        if (access == Access::Set && result == 0 && !m_spec.stagedWrites)
            commitLocked();
        if (m_restartsStarted != restarts)
            awaitImmediateRestartLocked(lock);
        return result;
    }

    // Helpers for bodies (the lock is held).
    bool openLocked(int vendorId, int productId);
    bool blankLocked() const;
    void commitLocked();  // working image becomes the stored image
    void closeLocked() { m_opened = false; }
    // Takes a whole configuration of this family; `commit` keeps it at once, otherwise it
    // waits for the next commit like any staged write. False for anything else.
    bool acceptImageLocked(const uint8_t* image, int size, bool commit = true);
    void restartLocked();  // the device goes away and comes back
    int variantLocked() const { return m_control.variant; }
    const FamilyTraits& traits() const { return m_spec; }

    // Counts the calls made while another thread was inside the library: the program promises
    // one thread per family, so anything but 0 is its fault. Kept in the state folder as
    // Corvane_<code>.overlaps for the command-line tool.
    class CallDepth {
    public:
        explicit CallDepth(Device& device);
        ~CallDepth();
        CallDepth(const CallDepth&) = delete;
        CallDepth& operator=(const CallDepth&) = delete;

    private:
        Device& m_device;
    };
    uint64_t overlaps() const { return m_overlaps.load(); }

    int setStatusCallback(contract::StatusCallback callback, void* context);
    int setResetCallback(contract::ResetCallback callback, void* context);

    // Control surface.
    void setPresent(bool present);
    void makeBlank();
    // As if the library were loaded now: the state folder named by the environment read again,
    // every switch and callback cleared, pending events dropped.
    void reset();
    void pressButton(Button button);
    void setLatency(int milliseconds);
    void setRestartTime(int milliseconds);
    void failCall(int callNumber);
    void unplugAtCall(int callNumber);
    void failExport(const std::string& exportName);
    // Every call of that export never returns (until the switch changes or the library resets).
    void hangExport(const std::string& exportName);
    void setVariant(int variant);
    std::string callLog();
    void clearCallLog();
    void setDeviceChangeHook(DeviceChangeHook hook, void* context);

private:
    enum class Event { Status, Arrived, Removed };
    using SteadyClock = std::chrono::steady_clock;

    void latency();
    void hangIfAsked(const char* exportName);
    void noteOverlap();
    // A restart of zero time with a reset callback registered is reported before the call
    // that restarted the device returns: the quickest ordering a real device can produce.
    void awaitImmediateRestartLocked(std::unique_lock<std::mutex>& lock);
    bool admit(const char* exportName, Access access);
    bool presentLocked() const { return m_control.present && !m_restarting; }
    void loadImage();
    void saveImageLocked();
    void saveControlLocked();
    void applyPresenceLocked(bool wasPresent);
    void pressLocked(Button button);
    void applyOutsideControl(const ControlState& outside);
    void run();
    void dispatch(Event event);

    const FamilyTraits& m_spec;
    std::string m_folder;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_unhang;
    std::atomic<int> m_depth{0};
    std::atomic<uint64_t> m_overlaps{0};
    Bytes m_stored;   // what survives a power cycle
    Bytes m_working;  // what the calls see; differs from m_stored only while writes are staged
    bool m_opened = false;
    bool m_restarting = false;
    SteadyClock::time_point m_restartEnd;
    bool m_resetPending = false;
    uint64_t m_restartsStarted = 0;
    uint64_t m_restartsReported = 0;  // restarts the reset callback has reported
    std::condition_variable m_reported;
    ControlState m_control;
    int m_callsUntilFault = 0;
    int m_callsUntilUnplug = 0;
    uint64_t m_controlSaves = 0;  // saves of the control file by this process
    std::deque<std::string> m_log;
    std::deque<Event> m_events;

    contract::StatusCallback m_statusCallback = nullptr;
    void* m_statusContext = nullptr;
    contract::ResetCallback m_resetCallback = nullptr;
    void* m_resetContext = nullptr;
    DeviceChangeHook m_hook = nullptr;
    void* m_hookContext = nullptr;
    // Values handed to the status callback; owned by the library thread.
    int m_reportedKeyMode = 0;
    int m_reportedLevel = 0;

    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace sim
