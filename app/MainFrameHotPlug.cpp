// Devices arriving and leaving. The system sends a device-change message for every HID
// interface, whatever its maker, so both paths look at every family.
#include <vector>

#include "app/AppMessages.h"
#include "app/JobChannel.h"
#include "app/MainFrame.h"
#include "device/DLLFunctionManager.h"
#include "device/RestartPending.h"
#include "device/UsbIdentity.h"
#include "platform/Clock.h"

namespace {

// A connected family to open again after a removal, with what its open needs from its page.
struct RemovalProbe {
    Family family;
    int fireMacroFlag;
};

int reopenDevice(const RemovalProbe& probe) {
    DLLFunctionManager& devices = DLLFunctionManager::GetInstance();
    const UsbIdentity& id = usbIdentity(probe.family);
    if (familyInfo(probe.family).extraOpenArguments == OpenArguments::FireMacroFlag)
        return devices.mouse<contract::MouseExport::InitMCUDevice>(probe.family, int{id.vendorId},
                                                                   int{id.productId}, probe.fireMacroFlag);
    return devices.open(probe.family, id.productId);
}

// Opens each family again; one that does not open has its lost message posted.
template <class Post>
void probeRemoval(const std::vector<RemovalProbe>& probes, Post post) {
    for (const RemovalProbe& probe : probes) {
        if (reopenDevice(probe) == 0)
            continue;  // still there: simply reopened
        if (probe.family == Family::M41)
            platform::systemClock().sleepMs(100);
        post(kFamilyMessages[probe.family].lostMessage);
    }
}

}  // namespace

intptr_t MainFrame::OnDeviceChange(uintptr_t event, intptr_t data) {
    const auto* header = reinterpret_cast<const platform::DeviceBroadcastHeader*>(data);
    if (!header || header->deviceType != platform::kDeviceTypeInterface)
        return 1;
    // A job thread is using the pages and the libraries: run this when it ends. Before the
    // start-up read (pages still being built) it waits for that read's end too.
    const bool wait = m_jobThreads > 0 || !m_startReadStarted;
    if (event == platform::kDeviceArrival) {
        if (wait)
            m_arrivalDeferred = true;
        else
            HandleArrival();
    } else if (event == platform::kDeviceRemoveComplete) {
        if (wait)
            m_removalDeferred = true;
        else
            RunRemovalProbe();
    }
    return 1;
}

void MainFrame::HandleArrival() {
    // A restarting mouse announces itself too; its own reset handling reads it again.
    if (anyRestartPending())
        return;
    // The reads run on a job thread like the start-up read, without the progress window, so
    // the window keeps answering while a slow device is opened; the job's end refreshes every
    // page with one "Update_Profile".
    std::array<IDevicePage*, kFamilyCount> absent{};
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] && !m_pages[i]->connected())
            absent[i] = m_pages[i];
    m_hotPlugJob = true;
    StartJob(JobKind::Quiet, Family::K30, 0, [absent] {
        for (IDevicePage* page : absent)
            if (page)
                page->ReadAll();
    });
    if (!isJobRunning()) {  // no thread: nothing was read, the pages still refresh
        m_hotPlugJob = false;
        PostMessage(kMsgJobFinished, 0, 0);
    }
}

void MainFrame::RunRemovalProbe() {
    // Which device left is not said: every connected family is opened again. The opens run on
    // a job thread like an arrival's reads, so a slow device never holds the window; what a
    // page knows is taken here, on the window thread.
    std::vector<RemovalProbe> probes;
    for (const FamilyInfo& info : kFamilies)
        if (IDevicePage* page = m_pages[static_cast<int>(info.family)]; page && page->connected())
            probes.push_back({info.family, page->fireMacroFlag()});
    if (probes.empty()) {
        PostMessage(kMsgJobFinished, 0, 0);  // nothing to open: the pages still refresh
        return;
    }
    Channel();
    m_hotPlugJob = true;
    StartJob(JobKind::Quiet, Family::K30, 0, [probes, channel = m_channel] {
        probeRemoval(probes, [&channel](unsigned msg) { channel->post(msg, 0, 0); });
    });
    if (!isJobRunning()) {  // no thread: the opens run here rather than miss a lost device
        m_hotPlugJob = false;
        probeRemoval(probes, [this](unsigned msg) { PostMessage(msg, 0, 0); });
        PostMessage(kMsgJobFinished, 0, 0);
    }
}
