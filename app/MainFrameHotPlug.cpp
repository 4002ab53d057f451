// Devices arriving and leaving. The system sends a device-change message for every HID
// interface, whatever its maker, so both paths look at every family.
#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "device/DLLFunctionManager.h"
#include "device/RestartPending.h"
#include "device/UsbIdentity.h"
#include "platform/Clock.h"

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
    m_arrivalReading = true;
    StartJob(JobKind::Quiet, Family::K30, 0, [absent] {
        for (IDevicePage* page : absent)
            if (page)
                page->ReadAll();
    });
    if (!isJobRunning()) {  // no thread: nothing was read, the pages still refresh
        m_arrivalReading = false;
        PostMessage(kMsgJobFinished, 0, 0);
    }
}

int MainFrame::ReopenDevice(Family family, const IDevicePage& page) const {
    DLLFunctionManager& devices = DLLFunctionManager::GetInstance();
    const UsbIdentity& id = usbIdentity(family);
    if (familyInfo(family).extraOpenArguments == OpenArguments::FireMacroFlag)
        return devices.mouse<contract::MouseExport::InitMCUDevice>(family, int{id.vendorId},
                                                                   int{id.productId}, page.fireMacroFlag());
    return devices.open(family, id.productId);
}

void MainFrame::RunRemovalProbe() {
    for (const FamilyInfo& info : kFamilies) {
        IDevicePage* page = m_pages[static_cast<int>(info.family)];
        if (!page || !page->connected())
            continue;
        if (ReopenDevice(info.family, *page) == 0)
            continue;  // still there: simply reopened
        if (info.family == Family::M41)
            platform::systemClock().sleepMs(100);
        PostMessage(kFamilyMessages[info.family].lostMessage, 0, 0);
    }
    PostMessage(kMsgJobFinished, 0, 0);
}
