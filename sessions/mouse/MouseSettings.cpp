/*
 * Implements the mouse settings model's setup, its descriptor-driven counts and the path that
 * device-initiated events take. A library callback checks through LiveCallbackContexts that the
 * model still lives, copies its arguments and queues work on the family's session. That work
 * checks again and posts to the user-interface thread, where the store changes and the handler is
 * told. The M41 restart wait is one atomic job number: markRestartWait sets it, and whichever of
 * OnDeviceReset or cancelRestartWait takes it back to zero clears the family's restart flag. The
 * destructor unregisters the model before it withdraws the library callbacks.
 */
#include "sessions/mouse/MouseSettings.h"

#include <cctype>
#include <climits>

#include "device/RestartPending.h"
#include "device/UsbIdentity.h"
#include "platform/Paths.h"
#include "sessions/core/FamilySessions.h"
#include "sessions/core/LiveCallbackContexts.h"

using contract::MouseExport;

MouseSettings::MouseSettings(const MouseFamilyDescriptor& descriptor, DLLFunctionManager& manager,
                             MouseSettingsServices services)
    : m_descriptor(descriptor), m_manager(manager), m_services(std::move(services)) {
    // A null or empty service is replaced here by the platform's process-wide default.
    if (!m_services.clock)
        m_services.clock = &platform::systemClock();
    if (!m_services.pointer)
        m_services.pointer = &pointerSettings();
    // From here on, a callback whose context is this object passes lockIfLive until the destructor
    // removes it.
    sessions::LiveCallbackContexts::add(this);
    if (!m_services.pointerSystem)
        m_services.pointerSystem = &platform::systemPointerSettings();
    if (m_services.programFolder.empty())
        m_services.programFolder = platform::programFolderPath();
}

MouseSettings::~MouseSettings() {
    // Removing first makes any callback that starts on a library thread after this point find the
    // object dead and return.
    sessions::LiveCallbackContexts::remove(this);
    // The library must not call into a model that is gone; like every call of the family, the
    // withdrawal goes through its session.
    sessions::DeviceSession& session = sessions::familySession(family());
    // The lambda holds only the manager's address and copied values, and drain below waits until
    // it has run, so the callbacks are withdrawn before the members are destroyed.
    session.post([manager = &m_manager, f = family(), reset = m_descriptor.hasResetCallback] {
        manager->mouse<MouseExport::Device_SetCallBack>(f, static_cast<contract::StatusCallback>(nullptr),
                                                        static_cast<void*>(nullptr));
        if (reset)
            manager->mouse<MouseExport::Device_SetResetCallBack>(
                f, static_cast<contract::ResetCallback>(nullptr), static_cast<void*>(nullptr));
    });
    session.drain();
}

void MouseSettings::setUiBridge(PostToUiThread post, MouseDeviceEventHandler handler) {
    {
        // post() reads m_post under this same mutex from the work that throughSession queues, so
        // the poster is swapped only under the lock; m_handler is used by notify, which runs in
        // work posted to the user-interface thread.
        std::lock_guard lock(m_bridgeMutex);
        m_post = std::move(post);
    }
    m_handler = std::move(handler);
}

int MouseSettings::keyProfileCount() const {
    // A nonzero variant selects the light-strip counts of the descriptor.
    return variant != 0 ? m_descriptor.stripVariantKeyProfiles : m_descriptor.keyProfiles;
}

int MouseSettings::fireMacroCount() const {
    return variant != 0 ? m_descriptor.stripVariantFireMacros : m_descriptor.fireMacros;
}

KeyMap* MouseSettings::activeKeyMap() {
    // keyMaps always has three slots, but only the first keyProfileCount() are used; with two
    // profiles, key mode 2 gives null.
    if (keyMode < 0 || keyMode >= keyProfileCount())
        return nullptr;
    return &keyMaps[static_cast<size_t>(keyMode)];
}

std::filesystem::path MouseSettings::factoryFilePath(int k) const {
    // k 1..3 indexes factoryFiles 0..2, so k 2 uses factoryFiles[1]; any other k gives an empty
    // path.
    if (k < 1 || k > 3)
        return {};
    return m_services.programFolder / m_descriptor.factoryFiles[static_cast<size_t>(k - 1)];
}

bool MouseSettings::openDevice() const {
    const UsbIdentity& id = usbIdentity(family());
    // The ids are loaded again on each open; the library reports success as 0.
    return m_manager.mouse<MouseExport::InitMCUDevice>(family(), static_cast<int>(id.vendorId.load()),
                                                       static_cast<int>(id.productId.load()),
                                                       static_cast<int>(fireTabShown)) == 0;
}

// ---- device-initiated changes ----

void MouseSettings::post(std::function<void()> work) {
    // Under the lock: a page that goes replaces the bridge only once no post is under way.
    std::lock_guard lock(m_bridgeMutex);
    if (m_post)
        m_post(std::move(work));
}

void MouseSettings::throughSession(std::function<void()> work) {
    // Library thread: the family's session passes the event on after the device work ahead.
    sessions::familySession(family()).post(std::move(work));
}

void MouseSettings::notify(const MouseDeviceEvent& event) {
    if (m_handler)
        m_handler(event);
}

void MouseSettings::OnDeviceChange(int* keyMode, int* dpiLevel, void* context) {
    auto* self = static_cast<MouseSettings*>(context);
    if (!self || !keyMode || !dpiLevel)
        return;
    // This check keeps work for a destroyed model off the session; the queued work checks again,
    // as the model may go before that work runs.
    const auto live = sessions::LiveCallbackContexts::lockIfLive(self);
    if (!live)
        return;
    // Library thread: copy the values and leave the store to the user-interface thread.
    const int newKeyMode = *keyMode;
    const int newDpiLevel = *dpiLevel;
    self->throughSession([self, newKeyMode, newDpiLevel] {
        if (const auto live = sessions::LiveCallbackContexts::lockIfLive(self))
            self->post([self, newKeyMode, newDpiLevel] { self->applyDeviceChange(newKeyMode, newDpiLevel); });
    });
}

void MouseSettings::applyDeviceChange(int newKeyMode, int newDpiLevel) {
    // Only a real change is stored and reported, so a repeated status report raises no event.
    if (newKeyMode != keyMode) {
        keyMode = newKeyMode;
        notify({MouseDeviceEvent::Kind::KeyModeChanged});
    }
    if (newDpiLevel != levels.currentLevel) {
        levels.currentLevel = newDpiLevel;
        notify({MouseDeviceEvent::Kind::DpiLevelChanged});
    }
}

// ---- M41 restart ----

void MouseSettings::markRestartWait(int job) {
    // The job is stored before the flag is raised, so a reset reported right after already finds
    // the job.
    m_waitingJob.store(job);
    restartPending(family()).store(true);
}

bool MouseSettings::listenForRestart() {
    // A restart that ended before this registration is reported on it.
    return m_manager.mouse<MouseExport::Device_SetResetCallBack>(family(), &MouseSettings::OnDeviceReset,
                                                                 static_cast<void*>(this)) == 0;
}

// If the wait now holds another job, both that wait and the flag are left alone.
void MouseSettings::cancelRestartWait(int job) {
    // Only our own wait; a restart reported meanwhile has already cleared it.
    if (m_waitingJob.compare_exchange_strong(job, 0))
        restartPending(family()).store(false);
}

void MouseSettings::OnDeviceReset(int* status, void* context) {
    auto* self = static_cast<MouseSettings*>(context);
    // Any nonzero status is not taken as the device coming back.
    if (!self || !status || *status != 0)
        return;
    const auto live = sessions::LiveCallbackContexts::lockIfLive(self);
    if (!live)
        return;
    // exchange claims the wait, so for one job only this callback or cancelRestartWait clears the
    // flag, never both.
    const int job = self->m_waitingJob.exchange(0);
    if (job == 0)
        return;  // no restart of ours was pending
    restartPending(self->family()).store(false);
    // A report-rate job reads only the rate again after the restart; every other job asks for a
    // full read.
    const RestartFollowUp followUp = mouseJobOf(self->m_descriptor, job) == MouseJob::ReportRate
                                         ? RestartFollowUp::ReportRateOnly
                                         : RestartFollowUp::FullRead;
    self->throughSession([self, followUp] {
        if (const auto live = sessions::LiveCallbackContexts::lockIfLive(self))
            self->post([self, followUp] { self->notify({MouseDeviceEvent::Kind::DeviceBack, followUp}); });
    });
}

bool MouseSettings::RunRestartFollowUp(RestartFollowUp followUp) {
    if (followUp == RestartFollowUp::FullRead)
        return ReadAll();
    // The restarted mouse has a new handle: open it before asking for the rate.
    if (!openDevice())
        return false;
    return m_manager.readReportRate(family(), reportRate);
}

int parseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits accumulate in a long long capped at INT_MAX + 1, so the sign applies before clamping:
    // "-99999999999" becomes exactly INT_MIN, "  42abc" gives 42, and "abc" or "-" gives 0.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;  // keeps growing bounded
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
