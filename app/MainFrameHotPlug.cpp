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

// A connected family to open again after a removal, with what its open needs from its store.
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
    // Each absent family is read on its own session, without the progress window, so the
    // window keeps answering while a slow device is opened; the last end refreshes every built
    // page with one "Update_Profile".
    bool any = false;
    for (size_t i = 0; i < m_devices.size(); ++i) {
        sessions::FamilyDevice* device = m_devices[i].get();
        if (!device || device->connected())
            continue;
        const Family family = kAllFamilies[i];
        // A mouse whose removal went unnoticed lost what it kept aside all the same.
        if (device->loseChangesKeptInDevice())
            uiPoster()([this, family] { Tell(changesLostWithDeviceText(family)); });
        // Reading the keyboard would replace the edits it was unplugged with: the user says
        // first, once the reads started here have ended.
        if (device->holdsUnwrittenChanges()) {
            uiPoster()([this, family] { AskAboutReplugged(family); });
            continue;
        }
        if (m_pages[i])
            m_pages[i]->storeRead();
        Submit(
            kAllFamilies[i], {}, [device] { device->ReadAll(); }, false);
        any = true;
    }
    if (!any)
        PostMessage(kMsgJobFinished, 0, 0);  // nothing to read: the pages still refresh
}

void MainFrame::RunRemovalProbe() {
    // Which device left is not said: every connected family is opened again; what a store
    // knows is taken here, on the window thread.
    std::vector<RemovalProbe> probes;
    for (const FamilyInfo& info : kFamilies)
        if (sessions::FamilyDevice* device = m_devices[familyIndex(info.family)].get();
            device && device->connected())
            probes.push_back({info.family, device->fireMacroFlag()});
    if (probes.empty()) {
        PostMessage(kMsgJobFinished, 0, 0);  // nothing to open: the pages still refresh
        return;
    }
    // Each on its family's session, so a slow device never holds the window nor another
    // family.
    Channel();
    for (const RemovalProbe& probe : probes)
        Submit(
            probe.family, "reopen",
            [probe, channel = m_channel] {
                if (reopenDevice(probe) == 0)
                    return;  // still there: simply reopened
                if (probe.family == Family::M41)
                    platform::systemClock().sleepMs(100);
                channel->post(kFamilyMessages[probe.family].lostMessage, 0, 0);
            },
            false);
}
