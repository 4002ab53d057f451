#pragma once
#include "ui/Label.h"

namespace ui {

// A bar that shows `value` between `min` and `max`, horizontal unless "hor" is false.
class CProgressUI : public CLabelUI {
public:
    std::string_view GetClass() const override { return "Progress"; }
    int GetMinValue() const { return m_min; }
    int GetMaxValue() const { return m_max; }
    int GetValue() const { return m_value; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    // Sets the value, clamped to the range, without any notification.
    void SetValue(int v);
    bool IsHorizontal() const { return m_horizontal; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;

protected:
    // The part of the bar that is filled for the current value.
    Rect FilledRect() const;

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_horizontal = true;
    ImageDesc m_foreImage;
    Color m_foreColor = 0;
};

// A progress bar with a thumb the user drags.
//
//   press on the bar       -> value follows the pointer; capture
//   move while captured    -> value follows; "valuechanging" whenever it changes
//   release                -> "valuechanged" (exactly once per press)
//   Left/Down, Right/Up    -> value -/+ step; "valuechanged" (one per key press)
//   Page Down / Page Up    -> value -/+ ten steps; Home / End -> min / max; "valuechanged"
class CSliderUI : public CProgressUI {
public:
    std::string_view GetClass() const override { return "Slider"; }
    bool IsTabStop() const override { return m_keyboardEnabled; }
    int GetChangeStep() const { return m_step; }
    void SetChangeStep(int step) { m_step = step > 0 ? step : 1; }
    Size GetThumbSize() const;
    Rect GetThumbRect() const;
    bool IsDragging() const { return m_dragging; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;

private:
    int ValueFromPoint(Point pt) const;

    int m_step = 1;
    bool m_dragging = false;
    Size m_thumbSize{10, 10};
    ImageDesc m_thumbImage, m_thumbHotImage, m_thumbPushedImage;
    Color m_thumbColor = 0;
};

}  // namespace ui
