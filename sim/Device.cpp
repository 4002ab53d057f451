/*
 * Simulates one device of the family this library was built for, as a single process-wide instance
 * with its own thread. Exported calls go through admit, which logs the call and applies injected
 * faults. m_stored is the committed configuration, mirrored to an image file in the state folder,
 * and m_working holds staged writes until commitLocked copies them over. The thread in run wakes
 * every 100 ms or when an event arrives. It ends restarts, polls the control file so the
 * command-line tool can flip switches, and delivers Arrived, Removed and Status events and reset
 * callbacks with m_mutex released, so that callbacks may call back in.
 */
#include "sim/Device.h"

#include <cstdio>
#include <cstring>

#include "device/FamilyRegistry.h"
#include "sim/Layouts.h"
#include "sim/StateFolder.h"

#ifdef _WIN32
#include "sim/win32/ModulePin.h"
#endif

namespace sim {
namespace {

// Past 4096 entries, the oldest export names are dropped from the call log.
constexpr size_t kLogLimit = 4096;
constexpr auto kPollInterval = std::chrono::milliseconds(100);

}  // namespace

Device& Device::instance() {
#ifdef _WIN32
    // Windows runs static destructors of a DLL under the loader lock, where the device
    // thread cannot be joined. The library pins itself instead and the device lives until
    // the process ends, like the program's own use of the libraries.
    static Device* device = [] {
        pinThisModule();
        return new Device(thisFamily());
    }();
    return *device;
#else
    // The device is built on first use and destroyed with the library's statics.
    static Device device(thisFamily());
    return device;
#endif
}

// Without a state folder, the control settings stay at their defaults and no image is read or
// written.
Device::Device(const FamilyTraits& traits) : m_spec(traits), m_folder(stateFolder()) {
    if (!m_folder.empty()) {
        std::vector<unsigned char> text;
        if (readWholeFile(controlFilePath(m_folder, m_spec.code), text))
            m_control = ControlState::parse(std::string(text.begin(), text.end()));
    }
    // Requests written before this library was loaded are history: only later changes of
    // the file count (see applyOutsideControl).
    loadImage();
    m_working = m_stored;
    // The thread starts last, once every member it reads has been set.
    m_thread = std::thread([this] { run(); });
}

Device::~Device() {
    {
        std::lock_guard lock(m_mutex);
        // m_stop is set under the lock so every wait predicate sees it. All three condition
        // variables are notified, which releases the device thread and any caller blocked in
        // hangIfAsked or awaitImmediateRestartLocked.
        m_stop = true;
    }
    m_wake.notify_all();
    m_reported.notify_all();
    m_unhang.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void Device::loadImage() {
    m_stored.assign(static_cast<size_t>(m_spec.imageSize), 0);
    std::vector<unsigned char> bytes;
    // An image file of the wrong size counts as no image, and the factory image replaces it.
    if (!m_folder.empty() && readWholeFile(imageFilePath(m_folder, m_spec.code), bytes) &&
        bytes.size() == m_stored.size()) {
        m_stored.assign(bytes.begin(), bytes.end());
        return;
    }
    // A device seen for the first time comes with its factory configuration.
    m_stored = m_spec.factoryImage();
    // The factory image is padded with zeros, or cut, to exactly imageSize, and then written out,
    // so the next load finds a file of the right size.
    m_stored.resize(static_cast<size_t>(m_spec.imageSize), 0);
    saveImageLocked();
}

void Device::saveImageLocked() {
    if (!m_folder.empty())
        writeFileAtomically(imageFilePath(m_folder, m_spec.code), m_stored.data(), m_stored.size());
}

void Device::saveControlLocked() {
    if (m_folder.empty())
        return;
    const std::string text = m_control.serialize();
    // run compares this counter before and after its unlocked file read, which tells it when a
    // read raced with a save from this process.
    ++m_controlSaves;
    writeFileAtomically(controlFilePath(m_folder, m_spec.code), text.data(), text.size());
}

// The depth counter brackets a call. A call that enters while another is still inside sees a count
// above 0 and is recorded as an overlap.
Device::CallDepth::CallDepth(Device& device) : m_device(device) {
    if (m_device.m_depth.fetch_add(1) > 0)
        m_device.noteOverlap();
}

Device::CallDepth::~CallDepth() {
    m_device.m_depth.fetch_sub(1);
}

void Device::noteOverlap() {
    // The file holds only the running total, such as "3\n", replaced on each overlap.
    const uint64_t count = m_overlaps.fetch_add(1) + 1;
    std::lock_guard lock(m_mutex);
    if (!m_folder.empty()) {
        const std::string text = std::to_string(count) + "\n";
        writeFileAtomically(overlapFilePath(m_folder, m_spec.code), text.data(), text.size());
    }
}

void Device::hangIfAsked(const char* exportName) {
    std::unique_lock lock(m_mutex);
    // Blocks for as long as hangExport names this export. The wait ends on stop, or when
    // hangExport is cleared or changed by hangExport, applyOutsideControl or reset.
    m_unhang.wait(
        lock, [&] { return m_stop || m_control.hangExport.empty() || m_control.hangExport != exportName; });
}

void Device::latency() {
    int milliseconds = 0;
    {
        std::lock_guard lock(m_mutex);
        milliseconds = m_control.latencyMs;
    }
    // The sleep happens outside the lock, so a slow call does not hold up the device thread.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Device::admit(const char* exportName, Access access) {
    m_log.emplace_back(exportName);
    if (m_log.size() > kLogLimit)
        m_log.pop_front();
    // failCall(3) makes the third admitted call from then on fail, once, after which the counter
    // rests at 0. A call failed here returns before the unplug countdown below, so it does not
    // advance that countdown.
    if (m_callsUntilFault > 0 && --m_callsUntilFault == 0)
        return false;
    // With unplugAtCall(2), the second call is still logged, but it finds m_opened already cleared
    // by applyPresenceLocked and fails the access check unless it is an Open.
    if (m_callsUntilUnplug > 0 && --m_callsUntilUnplug == 0) {
        // Pulled out just as this call goes out: it and every later one find no device.
        const bool wasPresent = presentLocked();
        m_control.present = false;
        saveControlLocked();
        applyPresenceLocked(wasPresent);
    }
    if (!m_control.failExport.empty() && m_control.failExport == exportName)
        return false;
    // Open needs nothing. Read and Commit need an open handle, and Get and Set also need a
    // non-blank image.
    switch (access) {
        case Access::Open:
            return true;
        case Access::Read:
        case Access::Commit:
            return m_opened;
        case Access::Get:
        case Access::Set:
            return m_opened && !blankLocked();
    }
    return false;
}

bool Device::openLocked(int vendorId, int productId) {
    // A failed open also drops any handle that was already open.
    m_opened = presentLocked() && vendorId == VendorId && productId == m_spec.productId;
    return m_opened;
}

// The image counts as blank when it is shorter than the magic, when the magic differs, or when
// byte 3 is not this family's id. A zeroed image therefore always counts as blank.
bool Device::blankLocked() const {
    return m_working.size() < layout::kMagicSize ||
           std::memcmp(m_working.data(), layout::kMagic, sizeof layout::kMagic) != 0 ||
           m_working[3] != familyId(m_spec.family);
}

void Device::commitLocked() {
    m_stored = m_working;
    saveImageLocked();
}

bool Device::acceptImageLocked(const uint8_t* image, int size, bool commit) {
    // Images from kMagicSize up to imageSize bytes are accepted. A 40-byte image on a 128-byte
    // device fills bytes 40 to 127 with zeros.
    if (!image || size < layout::kMagicSize || size > m_spec.imageSize)
        return false;
    if (std::memcmp(image, layout::kMagic, sizeof layout::kMagic) != 0 || image[3] != familyId(m_spec.family))
        return false;  // not a configuration of this family
    Bytes accepted(static_cast<size_t>(m_spec.imageSize), 0);
    std::memcpy(accepted.data(), image, static_cast<size_t>(size));
    m_working = accepted;
    if (commit)
        commitLocked();
    return true;
}

// Presence is taken before m_restarting is set, so applyPresenceLocked can queue Removed when the
// device counts as away while restarting.
void Device::restartLocked() {
    const bool wasPresent = presentLocked();
    m_restarting = true;
    ++m_restartsStarted;
    m_restartEnd = SteadyClock::now() + std::chrono::milliseconds(m_control.restartMs);
    // Dropping a pending reset keeps the callback of an earlier restart from being delivered for
    // this one.
    m_resetPending = false;
    applyPresenceLocked(wasPresent);
    m_wake.notify_all();
}

// Only a real change of presence queues an event, so a repeated unplug or replug adds nothing.
void Device::applyPresenceLocked(bool wasPresent) {
    const bool present = presentLocked();
    if (present == wasPresent)
        return;
    if (!present) {
        // Unplugged: the handle is gone and staged writes are lost.
        m_opened = false;
        m_working = m_stored;
    }
    m_events.push_back(present ? Event::Arrived : Event::Removed);
    m_wake.notify_all();
}

int Device::setStatusCallback(contract::StatusCallback callback, void* context) {
    // Registration calls pass through CallDepth as well, so overlap detection also counts them.
    const CallDepth inside(*this);
    std::lock_guard lock(m_mutex);
    m_statusCallback = callback;
    m_statusContext = context;
    return 0;
}

void Device::awaitImmediateRestartLocked(std::unique_lock<std::mutex>& lock) {
    // The wait happens only when restarts are instant, a reset callback is registered, and the
    // family reports restarts. It lasts until run has reported the restart started most recently,
    // and at most 2 seconds.
    if (m_control.restartMs != 0 || !m_resetCallback || !m_spec.restartCallback)
        return;
    const uint64_t restart = m_restartsStarted;
    // Bounded, so a callback that never comes (device unplugged meanwhile) cannot hang a test.
    m_reported.wait_for(lock, std::chrono::seconds(2),
                        [&] { return m_stop || m_restartsReported >= restart || !m_resetCallback; });
}

int Device::setResetCallback(contract::ResetCallback callback, void* context) {
    const CallDepth inside(*this);
    std::lock_guard lock(m_mutex);
    m_resetCallback = callback;
    m_resetContext = context;
    m_wake.notify_all();  // a restart that ended before registration is reported now
    return 0;
}

void Device::setPresent(bool present) {
    std::lock_guard lock(m_mutex);
    const bool wasPresent = presentLocked();
    m_control.present = present;
    saveControlLocked();
    applyPresenceLocked(wasPresent);
}

void Device::makeBlank() {
    std::lock_guard lock(m_mutex);
    // Both images are zeroed, so Get and Set fail until an image of this family is accepted again.
    m_stored.assign(m_stored.size(), 0);
    m_working = m_stored;
    saveImageLocked();
}

void Device::reset() {
    std::lock_guard lock(m_mutex);
    // The state folder is looked up again, and everything else goes back to its state after
    // construction, callbacks and counters included.
    m_folder = stateFolder();
    m_control = ControlState{};
    if (!m_folder.empty()) {
        std::vector<unsigned char> text;
        if (readWholeFile(controlFilePath(m_folder, m_spec.code), text))
            m_control = ControlState::parse(std::string(text.begin(), text.end()));
    }
    loadImage();
    m_working = m_stored;
    m_opened = false;
    m_restarting = false;
    m_resetPending = false;
    // Zeroing both counters keeps a later wait from comparing against numbers left over from
    // before the reset.
    m_restartsStarted = m_restartsReported = 0;
    m_callsUntilFault = 0;
    m_callsUntilUnplug = 0;
    m_log.clear();
    m_events.clear();
    m_statusCallback = nullptr;
    m_statusContext = nullptr;
    m_resetCallback = nullptr;
    m_resetContext = nullptr;
    m_hook = nullptr;
    m_hookContext = nullptr;
    m_reportedKeyMode = m_reportedLevel = 0;
    m_overlaps.store(0);
    if (!m_folder.empty())
        std::remove(overlapFilePath(m_folder, m_spec.code).c_str());
    // Releases callers blocked in awaitImmediateRestartLocked or hangIfAsked, since their
    // callbacks and hang settings are gone.
    m_reported.notify_all();
    m_unhang.notify_all();
}

void Device::pressButton(Button button) {
    std::lock_guard lock(m_mutex);
    pressLocked(button);
}

void Device::pressLocked(Button button) {
    // Presses are ignored while the device is away or its image is blank.
    if (!presentLocked() || blankLocked())
        return;
    // The device changes its own state: it is kept at once, staged writes included.
    m_spec.press(m_working, button, m_control.variant);
    m_spec.press(m_stored, button, m_control.variant);
    saveImageLocked();
    m_events.push_back(Event::Status);
    m_wake.notify_all();
}

void Device::setLatency(int milliseconds) {
    std::lock_guard lock(m_mutex);
    m_control.latencyMs = milliseconds < 0 ? 0 : milliseconds;
    saveControlLocked();
}

void Device::setRestartTime(int milliseconds) {
    std::lock_guard lock(m_mutex);
    m_control.restartMs = milliseconds < 0 ? 0 : milliseconds;
    saveControlLocked();
}

void Device::failCall(int callNumber) {
    std::lock_guard lock(m_mutex);
    // The countdown lives only in memory and is not written to the control file.
    m_callsUntilFault = callNumber < 0 ? 0 : callNumber;
}

void Device::unplugAtCall(int callNumber) {
    std::lock_guard lock(m_mutex);
    m_callsUntilUnplug = callNumber < 0 ? 0 : callNumber;
}

void Device::failExport(const std::string& exportName) {
    std::lock_guard lock(m_mutex);
    m_control.failExport = exportName;
    saveControlLocked();
}

void Device::hangExport(const std::string& exportName) {
    std::lock_guard lock(m_mutex);
    m_control.hangExport = exportName;
    saveControlLocked();
    m_unhang.notify_all();
}

void Device::setVariant(int variant) {
    std::lock_guard lock(m_mutex);
    m_control.variant = variant;
    saveControlLocked();
}

std::string Device::callLog() {
    std::lock_guard lock(m_mutex);
    std::string text;
    for (const std::string& name : m_log) {
        text += name;
        text += '\n';
    }
    return text;
}

void Device::clearCallLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

void Device::setDeviceChangeHook(DeviceChangeHook hook, void* context) {
    std::lock_guard lock(m_mutex);
    m_hook = hook;
    m_hookContext = context;
}

void Device::applyOutsideControl(const ControlState& outside) {
    // Called with the lock held, with the control file as the command-line tool left it.
    const bool wasPresent = presentLocked();
    // The request counters only grow, and the difference gives the number of new requests: a file
    // at 5 against 3 held here means 2 presses. Unsigned arithmetic keeps this right across
    // wrap-around.
    const unsigned blanks = outside.blankRequests - m_control.blankRequests;
    const unsigned dpiPresses = outside.dpiPresses - m_control.dpiPresses;
    const unsigned profilePresses = outside.profilePresses - m_control.profilePresses;
    // A changed positive call number re-arms the countdown. The same number left in the file does
    // not re-arm it.
    if (outside.failCall != m_control.failCall && outside.failCall > 0)
        m_callsUntilFault = outside.failCall;
    if (outside.unplugCall != m_control.unplugCall && outside.unplugCall > 0)
        m_callsUntilUnplug = outside.unplugCall;
    // The outside state is taken whole, counters included, so the next poll does not replay the
    // same requests.
    m_control = outside;
    m_unhang.notify_all();
    applyPresenceLocked(wasPresent);
    // Any number of pending blank requests zeroes the image once.
    if (blanks > 0) {
        m_stored.assign(m_stored.size(), 0);
        m_working = m_stored;
        saveImageLocked();
    }
    for (unsigned i = 0; i < dpiPresses; ++i)
        pressLocked(Button::Dpi);
    for (unsigned i = 0; i < profilePresses; ++i)
        pressLocked(Button::Profile);
}

void Device::run() {
    std::unique_lock lock(m_mutex);
    auto nextPoll = SteadyClock::now() + kPollInterval;
    while (!m_stop) {
        auto wakeAt = nextPoll;
        // When a restart ends before the next poll, the thread wakes at the restart's end.
        if (m_restarting && m_restartEnd < wakeAt)
            wakeAt = m_restartEnd;
        m_wake.wait_until(lock, wakeAt, [&] {
            return m_stop || !m_events.empty() || (m_resetPending && m_resetCallback && presentLocked()) ||
                   (m_restarting && SteadyClock::now() >= m_restartEnd);
        });
        if (m_stop)
            break;

        if (m_restarting && SteadyClock::now() >= m_restartEnd) {
            const bool wasPresent = presentLocked();
            m_restarting = false;
            applyPresenceLocked(wasPresent);
            // Only families with a restart callback get a reset report after a restart.
            if (m_spec.restartCallback)
                m_resetPending = true;
        }

        if (SteadyClock::now() >= nextPoll) {
            nextPoll = SteadyClock::now() + kPollInterval;
            const std::string path =
                m_folder.empty() ? std::string() : controlFilePath(m_folder, m_spec.code);
            const uint64_t saves = m_controlSaves;
            // The file is read with the lock released, so exported calls are not held up by disk
            // access.
            lock.unlock();
            std::vector<unsigned char> text;
            const bool read = !path.empty() && readWholeFile(path, text);
            lock.lock();
            // A file read while this process saved its own change may be the older text: taken
            // as an outside change it would undo that change (a replug read as still unplugged).
            if (read && saves == m_controlSaves) {
                const ControlState outside = ControlState::parse(std::string(text.begin(), text.end()));
                // Comparing serialized forms skips a file that matches the state held here.
                if (outside.serialize() != m_control.serialize())
                    applyOutsideControl(outside);
            }
        }

        // Events queued while one is being delivered with the lock released are handled in this
        // same loop.
        while (!m_events.empty()) {
            const Event event = m_events.front();
            m_events.pop_front();
            lock.unlock();
            dispatch(event);
            lock.lock();
        }

        // The reset is reported only while the device is present. m_restartsReported takes the
        // restart number captured before the call, so awaitImmediateRestartLocked can tell which
        // restart was reported.
        if (m_resetPending && m_resetCallback && presentLocked()) {
            m_resetPending = false;
            const contract::ResetCallback callback = m_resetCallback;
            void* context = m_resetContext;
            const uint64_t restart = m_restartsStarted;
            lock.unlock();
            int status = 0;  // the device is back
            callback(&status, context);
            lock.lock();
            m_restartsReported = restart;
            m_reported.notify_all();
        }
    }
}

void Device::dispatch(Event event) {
    // Runs on the library thread without the lock, so callbacks may call back into the library.
    if (event == Event::Status) {
        contract::StatusCallback callback = nullptr;
        void* context = nullptr;
        {
            std::lock_guard lock(m_mutex);
            callback = m_statusCallback;
            context = m_statusContext;
            // The status is computed under the lock into members, and the callback gets pointers
            // to them.
            m_spec.status(m_working, m_reportedKeyMode, m_reportedLevel);
        }
        if (callback)
            callback(&m_reportedKeyMode, &m_reportedLevel, context);
        return;
    }
    DeviceChangeHook hook = nullptr;
    void* context = nullptr;
    {
        std::lock_guard lock(m_mutex);
        hook = m_hook;
        context = m_hookContext;
    }
    // The arrival or removal is reported with the hook and context read under the lock.
    notifyDeviceChange(event == Event::Arrived, VendorId, m_spec.productId, hook, context);
}

}  // namespace sim
