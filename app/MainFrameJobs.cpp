// Device jobs: the read-all job at start and the write jobs pages ask for, each on its own
// thread behind the progress window; and the messages jobs and hot-plug post back.
//
// A job owns the pages' stores from its start until the window has handled its end: device
// events posted meanwhile wait in the channel and run at that end, before the one
// "Update_Profile" that makes the pages refresh.
#include <utility>

#include "app/AppMessages.h"
#include "app/JobChannel.h"
#include "app/MainFrame.h"
#include "app/ReadProgress.h"
#include "platform/SingleInstance.h"
#include "platform/Thread.h"
#include "settings/PointerSettings.h"

namespace {

// What a job thread needs: where to post and which pages it covers. It holds the channel,
// never the window.
struct JobRequest {
    std::shared_ptr<JobChannel> channel;
    int job;
    std::array<IDevicePage*, 6> pages;
    std::function<void()> quietBody;
};

void readAllBody(const JobRequest& request) {
    request.channel->post(kMsgJobStarted, 0, 0);
    ReadPointerSettings(pointerSettings());
    for (IDevicePage* page : request.pages)
        if (page)
            page->ReadAll();  // a failing page does not stop the others
    request.channel->post(kMsgJobFinished, kJobThreadMark, 0);
}

void quietBody(const JobRequest& request) {
    request.quietBody();
    request.channel->post(kMsgJobFinished, kJobThreadMark, 0);
}

void writeBody(const JobRequest& request) {
    request.channel->post(kMsgJobStarted, 0, 0);
    for (IDevicePage* page : request.pages)
        if (page)
            page->RunJob(request.job);
    request.channel->post(kMsgJobFinished, kJobThreadMark, 0);
}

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
    if (!m_channel)
        m_channel = std::make_shared<JobChannel>(GetHost());
    return *m_channel;
}

std::function<void(std::function<void()>)> MainFrame::uiPoster() {
    Channel();
    return [channel = m_channel](std::function<void()> work) {
        channel->postWork(std::move(work), kMsgRunPostedWork);
    };
}

bool MainFrame::StartWriteRequest(std::string_view notification, int job) {
    for (const WriteRequest& request : kWriteRequests) {
        if (notification != request.notification)
            continue;
        // A request while a job runs is dropped, not queued; but hot-plug's jobs (an arrival's
        // read, a removal's reopen) run with the page in view, so a change made meanwhile is
        // kept for their end.
        if ((isJobRunning() && !m_hotPlugJob) || m_closeAfterJobs)
            return false;
        // Asked for by a device event applied at a job's end (an M41 back from its restart):
        // it starts after that job's "Update_Profile".
        if (m_applyingPostedWork || m_hotPlugJob) {
            if (m_heldWrite)
                return false;
            m_heldWrite = HeldWrite{request.family, job};
            return true;
        }
        StartJob(JobKind::Write, request.family, job);
        return true;
    }
    return false;
}

bool MainFrame::StartQuietJob(std::function<void()> body) {
    if (!GetHost() || isJobRunning() || m_closeAfterJobs)
        return false;
    StartJob(JobKind::Quiet, Family::K30, 0, std::move(body));
    return true;
}

void MainFrame::StartJob(JobKind kind, Family only, int job, std::function<void()> quietWork) {
    if (!GetHost())
        return;
    JobRequest request{nullptr, job, {}, std::move(quietWork)};
    Channel();
    request.channel = m_channel;
    if (kind == JobKind::ReadAll)
        request.pages = m_pages;
    else if (kind == JobKind::Write)
        request.pages[familyIndex(only)] = m_pages[familyIndex(only)];
    // A quiet job (a profile switch while a game runs) never puts a window in front.
    if (kind != JobKind::Quiet)
        ShowProgress();
    auto body = kind == JobKind::ReadAll ? readAllBody : kind == JobKind::Quiet ? quietBody : writeBody;
    request.channel->jobThreadStarting();
    ++m_jobThreads;
    const bool started = platform::startDetachedThread(
        [body, request] {
            body(request);
            request.channel->jobThreadEnded();  // after its last post
        },
        true);
    if (!started) {
        request.channel->jobThreadEnded();
        if (--m_jobThreads == 0)
            CloseProgress();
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
        return;  // another job still holds the stores
    m_hotPlugJob = false;
    CloseProgress();
    // Device events that came in during the job, in order, then one refresh for all.
    m_applyingPostedWork = true;
    RunPostedWork();
    m_applyingPostedWork = false;
    Broadcast("Update_Profile");
    if (m_closeAfterJobs) {
        m_heldWrite.reset();
        Close(*m_closeAfterJobs);
        return;
    }
    // Hot-plug events that came in while a job thread used the pages run now.
    bool arrival = m_arrivalDeferred, removal = m_removalDeferred;
    m_arrivalDeferred = m_removalDeferred = false;
    if (removal)
        RunRemovalProbe();
    if (arrival)
        HandleArrival();
    // A write held for this end starts now, or after the arrival read just started.
    if (m_heldWrite && !isJobRunning()) {
        const HeldWrite held = *std::exchange(m_heldWrite, std::nullopt);
        StartJob(JobKind::Write, held.family, held.job);
    }
    // The pages not built yet waited for this job.
    if (m_buildAfterJob && !isJobRunning()) {
        m_buildAfterJob = false;
        BuildNextPage();
    }
}

void MainFrame::RequestClose(int result) {
    if (!m_exiting && m_automation && m_automation->keepsInTray()) {
        RememberPlace();
        ShowWindow(false, false);
        return;
    }
    m_closing = true;  // no more pages are built, no read starts
    if (isJobRunning()) {
        m_closeAfterJobs = result;  // the progress window stays up until the job ends
        return;
    }
    Close(result);
}

void MainFrame::ShutDownJobs() {
    if (m_channel)
        m_channel->detachAndWait();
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
    if (msg == kMsgBuildNextPage) {
        handled = true;
        BuildNextPage();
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
    if (std::string_view notification = broadcastFor(msg); !notification.empty())
        Broadcast(notification);
    return 0;
}
