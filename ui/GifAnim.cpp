/*
 * Plays an animated skin image by stepping a frame counter on a paint-manager timer. PlayGif sets
 * m_playing and arms the timer with the current frame's delay. Each tick re-reads the delays,
 * advances the frame, repaints and arms the timer again. PauseGif clears the flag and kills the
 * timer, and PaintBkImage draws the background image at the current frame.
 */
#include "ui/GifAnim.h"

#include "ui/PaintManager.h"

namespace ui {

void CGifAnimUI::PlayGif() {
    // Returning while already playing lets SetAttribute call this after every attribute without
    // disturbing the running schedule.
    if (m_playing)
        return;
    m_playing = true;
    ScheduleNextFrame();
}

void CGifAnimUI::PauseGif() {
    m_playing = false;
    if (m_manager)
        m_manager->KillTimer(this, kFrameTimer);
}

void CGifAnimUI::StopGif() {
    PauseGif();
    m_frame = 0;
    Invalidate();
}

void CGifAnimUI::ScheduleNextFrame() {
    // No timer is armed without a manager, a host to read delays from, or an image file.
    if (!m_manager || !m_manager->GetHost() || m_bkImage.IsEmpty())
        return;
    std::vector<unsigned> delays = m_manager->GetHost()->GetImageFrameDelays(m_bkImage.file);
    // A GIF of one frame, or a file that is not a GIF, gives fewer than two delays, so it stays
    // still.
    if (delays.size() < 2)
        return;
    // The modulo keeps a stale m_frame in range: frame 5 with 3 delays uses delays[2].
    unsigned delay = delays[static_cast<size_t>(m_frame) % delays.size()];
    // Delays under 20 ms become 100 ms, so a file storing 0 or 10 ms waits 100 ms.
    m_manager->SetTimer(this, kFrameTimer, delay < 20 ? 100 : delay);
}

void CGifAnimUI::DoEvent(TEventUI& event) {
    if (event.Type == EventType::Timer && static_cast<unsigned>(event.wParam) == kFrameTimer) {
        // Killing first makes the timer fire once per frame; ScheduleNextFrame re-arms it with the
        // next frame's own delay.
        m_manager->KillTimer(this, kFrameTimer);
        std::vector<unsigned> delays = m_manager->GetHost()
                                           ? m_manager->GetHost()->GetImageFrameDelays(m_bkImage.file)
                                           : std::vector<unsigned>{};
        if (!m_playing || delays.size() < 2)
            return;
        // The frame wraps after the last one, so frame 2 of 3 goes back to 0.
        m_frame = (m_frame + 1) % static_cast<int>(delays.size());
        Invalidate();
        ScheduleNextFrame();
        return;
    }
    CControlUI::DoEvent(event);
}

void CGifAnimUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "autoplay")
        m_autoPlay = ParseBool(value);
    else if (name == "file")
        SetBkImage(value);
    else
        CControlUI::SetAttribute(name, value);
    // This is checked after every attribute, so autoplay starts whichever of "autoplay" and "file"
    // comes last.
    if (m_autoPlay && !m_playing && !m_bkImage.IsEmpty() && m_manager)
        PlayGif();
}

void CGifAnimUI::PaintBkImage(IRenderCanvas& canvas) {
    if (m_bkImage.IsEmpty())
        return;
    // A copy carries the frame, so m_bkImage keeps its own settings; a disabled control passes
    // true to DrawImage.
    ImageDesc frame = m_bkImage;
    frame.frame = m_frame;
    canvas.DrawImage(m_rcItem, frame, !m_enabled);
}

}  // namespace ui
