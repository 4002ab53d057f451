// Device jobs: the read-all at start and the write jobs pages ask for, each a request on its
// family's device session (sessions/core) behind the progress window; and the messages jobs
// and hot-plug post back.
//
// A request made while its family's session is busy waits behind what is ahead of it (never
// dropped); families never wait for each other. Each request posts the job messages (1001 as
// it starts, 1002 as it ends) from the device thread; the pages' stores are the jobs' until
// the window has handled the last end: device events posted meanwhile wait in the channel and
// run at that end, before the one "Update_Profile" that makes the pages refresh.
#include <algorithm>
#include <string>
#include <thread>
#include <utility>

#include "app/AppMessages.h"
#include "app/JobChannel.h"
#include "app/MainFrame.h"
#include "app/ReadProgress.h"
#include "platform/SingleInstance.h"
#include "platform/Thread.h"
#include "sessions/core/FamilySessions.h"
#include "settings/PointerSettings.h"

namespace {

// Write requests and the family each one covers.
struct WriteRequest {
    std::string_view notification;  // lower case
    Family family;
};
constexpr WriteRequest kWriteRequests[] = {
    {"write_k30data", Family::K30},
    {"write_m20data", Family::M20},
    {"write_m20_driver_data", Family::M20_Driver},
    {"write_m41data", Family::M41},
    {"write_m43data", Family::M43},
    {"write_m72data", Family::M72},
};

}  // namespace

JobChannel& MainFrame::Channel() {
    if (!m_channel) {
        m_channel = std::make_shared<JobChannel>(GetHost());
        // Ended requests and device events of every family reach this window.
        sessions::setFamilyPoster([channel = m_channel](std::function<void()> work) {
            channel->postSessionWork(std::move(work), kMsgSessionWork);
        });
    }
    return *m_channel;
}

std::function<void(std::function<void()>)> MainFrame::uiPoster() {
    Channel();
    return [channel = m_channel](std::function<void()> work) {
        channel->postWork(std::move(work), kMsgRunPostedWork);
    };
}

void MainFrame::Submit(Family family, std::string key, std::function<void()> work, bool visible) {
    if (!GetHost())
        return;
    Channel();
    if (visible)
        ShowProgress();
    ++m_jobThreads;
    // The device thread posts the job's start and end; a request replaced by a later one of
    // the same setting, or refused as the window closes, ends here instead.
    sessions::familySession(family).submit({std::move(key),
                                            [channel = m_channel, work = std::move(work)] {
                                                channel->post(kMsgJobStarted, 0, 0);
                                                work();
                                                channel->post(kMsgJobFinished, kJobThreadMark, 0);
                                            },
                                            [channel = m_channel](sessions::RequestEnd end) {
                                                if (end != sessions::RequestEnd::Ran)
                                                    channel->post(kMsgJobFinished, kJobThreadMark, 0);
                                            }});
}

bool MainFrame::StartWriteRequest(std::string_view notification, int job) {
    for (const WriteRequest& request : kWriteRequests) {
        if (notification != request.notification)
            continue;
        if (m_closeAfterJobs || m_closing)
            return false;
        sessions::FamilyView* page = m_pages[familyIndex(request.family)];
        if (!page)
            return false;
        // The page turns its job number into the request it stands for. Queued behind the
        // family's work; a queued request of the same setting that has not started gives way
        // to this one.
        sessions::PageRequest made = page->TakeRequest(job);
        Submit(request.family, std::move(made.key), std::move(made.work), true);
        return true;
    }
    return false;
}

bool MainFrame::StartQuietJob(Family family, std::string key, std::function<void()> body) {
    if (!GetHost() || m_closeAfterJobs || m_closing)
        return false;
    // A quiet job (a profile switch while a game runs) never puts a window in front.
    Submit(family, std::move(key), std::move(body), false);
    return true;
}

void MainFrame::StartReadAll() {
    // Each family's read on its own session, so a slow device holds only its own family.
    // The device sides read whether their pages are built or not.
    bool first = true;
    for (Family family : kAllFamilies) {
        sessions::FamilyDevice* device = m_devices[familyIndex(family)].get();
        if (!device && !first)
            continue;
        if (sessions::FamilyView* page = m_pages[familyIndex(family)])
            page->storeRead();
        Submit(
            family, {},
            [device, first] {
                if (first)
                    ReadPointerSettings(pointerSettings());
                if (device)
                    device->ReadAll();  // a failing family does not stop the others
            },
            true);
        first = false;
    }
}

void MainFrame::ShowProgress() {
    if (m_progress)
        return;
    m_progress = new ReadProgress(this, [this](ReadProgress* gone) {
        if (m_progress == gone)
            m_progress = nullptr;
    });
    if (!m_progress->Create(this, "ReadProgress", ui::kStyleVisible | ui::kStylePopup | ui::kStyleTopMost,
                            {0, 0, 544, 394})) {
        delete m_progress;
        m_progress = nullptr;
    } else {
        m_progress->CenterWindow();
    }
}

void MainFrame::Broadcast(std::string_view notification) {
    m_pm.SendNotify(nullptr, notification, 0, 0, true);
}

void MainFrame::CloseProgress() {
    if (ReadProgress* progress = std::exchange(m_progress, nullptr)) {
        progress->ForgetOwner();  // it closes later, possibly after this window
        progress->SendMessage(kMsgJobFinished, 0, 0);
    }
}

void MainFrame::RunPostedWork() {
    // Stops when the work starts a job: the rest waits for that job.
    while (!isJobRunning()) {
        std::function<void()> work = Channel().takeWork();
        if (!work)
            return;
        work();
    }
}

void MainFrame::OnJobFinished(uintptr_t mark) {
    if (mark == kJobThreadMark && m_jobThreads > 0) {
        --m_jobThreads;
    } else if (isJobRunning()) {
        // Hot-plug's update while a job holds the stores: the job's own end refreshes.
        return;
    }
    if (isJobRunning())
        return;  // another request still holds the stores
    CloseProgress();
    // Device events that came in during the jobs, in order, then one refresh for all.
    RunPostedWork();
    Broadcast("Update_Profile");
    if (m_closeAfterJobs) {
        // No request holds the stores now: changes a device does not hold yet are asked about.
        const int result = *std::exchange(m_closeAfterJobs, std::nullopt);
        m_closing = false;
        RequestClose(result);
        if (m_closing || isJobRunning())
            return;
    }
    if (m_closeWhenWritten || !m_heldWrites.empty()) {
        FinishHeldWrites();
        if (m_closing || isJobRunning())
            return;
    }
    // Hot-plug events that came in while the sessions used the pages run now.
    bool arrival = m_arrivalDeferred, removal = m_removalDeferred;
    m_arrivalDeferred = m_removalDeferred = false;
    if (removal)
        RunRemovalProbe();
    if (arrival)
        HandleArrival();
    // The page shown meanwhile waited for the requests' end.
    if (!isJobRunning())
        BuildDeferredPage();
}

void MainFrame::RequestClose(int result) {
    if (!m_exiting && m_automation && m_automation->keepsInTray()) {
        RememberPlace();
        ShowWindow(false, false);
        return;
    }
    // While a request holds the stores the question waits for its end (OnJobFinished).
    if (!m_closing && !isJobRunning() && !MayCloseWithHeldChanges(result))
        return;
    m_closing = true;  // no more pages are built, no read starts
    if (isJobRunning()) {
        // The progress window stays up until the jobs end, but not longer than each busy
        // session's drain limit: a device call that does not return keeps nobody.
        m_closeAfterJobs = result;
        int busy = 0;
        for (Family family : kAllFamilies)
            busy += sessions::familySession(family).busy() ? 1 : 0;
        const auto limit = m_drainLimit * std::max(busy, 1);
        platform::startDetachedThread(
            [channel = m_channel, limit] {
                std::this_thread::sleep_for(limit);
                channel->post(kMsgCloseNow, 0, 0);
            },
            false);
        return;
    }
    Close(result);
}

void MainFrame::ShutDownJobs() {
    // No more posts; then each session drains within its limit. A device thread whose call
    // does not return is abandoned: the program still ends.
    if (std::exchange(m_shutDown, true))
        return;
    if (m_channel)
        m_channel->detach();
    sessions::setFamilyPoster({});
    m_abandonedThreads = sessions::closeFamilySessions(m_drainLimit);
}

intptr_t MainFrame::HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) {
    if (msg == ui::kMsgNcLButtonDblClk) {
        // A caption double-click never maximises or restores the window.
        handled = true;
        return 0;
    }
    if (msg == ui::kMsgClose) {
        handled = true;
        RequestClose(static_cast<int>(wParam ? wParam : 2));
        return 0;
    }
    if (msg == ui::kMsgDestroy) {
        RememberPlace();
        m_automation->stop();  // no watcher posts any more
        ShutDownJobs();        // before the native window stops taking posts
        return 0;
    }
    if (msg == ui::kMsgDeviceChange) {
        handled = true;
        return OnDeviceChange(wParam, lParam);
    }
    if (msg == kMsgRunPostedWork) {
        handled = true;
        RunPostedWork();
        return 0;
    }
    if (msg == kMsgJobFinished) {
        OnJobFinished(wParam);
        return 0;
    }
    if (msg == kMsgSessionWork) {
        handled = true;
        while (std::function<void()> work = Channel().takeSessionWork())
            work();
        return 0;
    }
    if (msg == kMsgCloseNow) {
        handled = true;
        if (m_closeAfterJobs) {
            // A job did not end within the drain limit: what is still queued gets a short
            // last chance as the window goes, the hung call none.
            m_drainLimit = std::min(m_drainLimit, std::chrono::milliseconds(200));
            Close(*m_closeAfterJobs);
        }
        return 0;
    }
    if (msg == kMsgStartUpRead) {
        handled = true;
        StartUpRead();
        return 0;
    }
    if (std::optional<std::string> text = platform::receivedHandOver(msg, wParam, lParam)) {
        // Another start of the program handed its command line over and ended.
        handled = true;
        return ReceiveHandOver(*text) ? 1 : 0;
    }
    if (m_automation->handleMessage(msg, wParam, lParam)) {
        handled = true;
        return 0;
    }
    if (std::string_view notification = broadcastFor(msg); !notification.empty()) {
        Broadcast(notification);
        NoticeLost(msg);
    }
    return 0;
}
