// Device jobs: the read-all job at start and the write jobs pages ask for, each on its own
// thread behind the progress window; and the messages jobs and hot-plug post back.
#include "app/AppMessages.h"
#include "app/MainFrame.h"
#include "app/ReadProgress.h"
#include "pages/pointer/PointerSettings.h"
#include "platform/Thread.h"

namespace {

// What a job thread needs: where to post and which pages it covers.
struct JobRequest {
    ui::IWindowHost* window;
    int job;
    std::array<IDevicePage*, 6> pages;
};

void readAllBody(const JobRequest& request) {
    request.window->PostMessage(kMsgJobStarted, 0, 0);
    ReadPointerSettings(pointerSettings());
    for (IDevicePage* page : request.pages)
        if (page)
            page->ReadAll();  // a failing page does not stop the others
    request.window->PostMessage(kMsgJobFinished, kJobThreadMark, 0);
}

void writeBody(const JobRequest& request) {
    request.window->PostMessage(kMsgJobStarted, 0, 0);
    for (IDevicePage* page : request.pages)
        if (page)
            page->RunJob(request.job);
    request.window->PostMessage(kMsgJobFinished, kJobThreadMark, 0);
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

bool MainFrame::StartWriteRequest(std::string_view notification, int job) {
    for (const WriteRequest& request : kWriteRequests) {
        if (notification != request.notification)
            continue;
        // A request while a job runs is dropped, not queued.
        if (isJobRunning())
            return false;
        StartJob(JobKind::Write, request.family, job);
        return true;
    }
    return false;
}

void MainFrame::StartJob(JobKind kind, Family only, int job) {
    if (!GetHost())
        return;
    JobRequest request{GetHost(), job, {}};
    if (kind == JobKind::ReadAll)
        request.pages = m_pages;
    else
        request.pages[static_cast<int>(only)] = m_pages[static_cast<int>(only)];
    if (!m_progress) {
        m_progress = new ReadProgress(this);
        if (!m_progress->Create(this, "ReadProgress", ui::kStyleVisible | ui::kStylePopup | ui::kStyleTopMost,
                                {0, 0, 544, 394})) {
            delete m_progress;
            m_progress = nullptr;
        } else {
            m_progress->CenterWindow();
        }
    }
    auto body = kind == JobKind::ReadAll ? readAllBody : writeBody;
    if (platform::startDetachedThread([body, request] { body(request); }, true))
        ++m_jobThreads;
}

void MainFrame::Broadcast(std::string_view notification) {
    m_pm.SendNotify(nullptr, notification, 0, 0, true);
}

void MainFrame::OnJobFinished(uintptr_t mark) {
    if (m_progress) {
        m_progress->SendMessage(kMsgJobFinished, 0, 0);
        m_progress = nullptr;
    }
    Broadcast("Update_Profile");
    if (mark == kJobThreadMark && m_jobThreads > 0)
        --m_jobThreads;
    // Hot-plug events that came in while a job thread used the pages run now.
    if (m_jobThreads == 0) {
        bool arrival = m_arrivalDeferred, removal = m_removalDeferred;
        m_arrivalDeferred = m_removalDeferred = false;
        if (removal)
            RunRemovalProbe();
        if (arrival)
            HandleArrival();
    }
}

intptr_t MainFrame::HandleCustomMessage(unsigned msg, uintptr_t wParam, intptr_t lParam, bool& handled) {
    if (msg == ui::kMsgNcLButtonDblClk) {
        // A caption double-click never maximises or restores the window.
        handled = true;
        return 0;
    }
    if (msg == ui::kMsgDeviceChange) {
        handled = true;
        return OnDeviceChange(wParam, lParam);
    }
    if (msg == kMsgJobFinished) {
        OnJobFinished(wParam);
        return 0;
    }
    if (std::string_view notification = broadcastFor(msg); !notification.empty())
        Broadcast(notification);
    return 0;
}
