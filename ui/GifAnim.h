#pragma once
#include "ui/Control.h"

namespace ui {

// An animated picture (a GIF file in the skin). PlayGif starts cycling its frames with
// the delays stored in the file; StopGif stops and returns to the first frame.
class CGifAnimUI : public CControlUI {
public:
    std::string_view GetClass() const override { return "GifAnim"; }
    void PlayGif();
    void PauseGif();
    void StopGif();
    bool IsPlaying() const { return m_playing; }
    int GetFrame() const { return m_frame; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkImage(IRenderCanvas& canvas) override;

private:
    void ScheduleNextFrame();
    static constexpr unsigned kFrameTimer = 1;
    bool m_playing = false;
    bool m_autoPlay = false;
    int m_frame = 0;
};

}  // namespace ui
