#pragma once
#include <string>

#include "ui/Label.h"

namespace ui {

// A label that can be pressed. A click is a press and a release inside the button; it
// sends "click". State images: normal, hot, pushed, focused, disabled.
class CButtonUI : public CLabelUI {
public:
    std::string_view GetClass() const override { return "Button"; }
    bool IsTabStop() const override { return m_keyboardEnabled; }

    void SetNormalImage(std::string_view v) {
        m_normalImage = ParseImageDesc(v);
        Invalidate();
    }
    void SetHotImage(std::string_view v) {
        m_hotImage = ParseImageDesc(v);
        Invalidate();
    }
    void SetPushedImage(std::string_view v) {
        m_pushedImage = ParseImageDesc(v);
        Invalidate();
    }
    void SetDisabledImage(std::string_view v) {
        m_disabledImage = ParseImageDesc(v);
        Invalidate();
    }
    // Taken as they are (a page swapping a button's looks keeps each description whole).
    void SetNormalImage(const ImageDesc& image) {
        m_normalImage = image;
        Invalidate();
    }
    void SetHotImage(const ImageDesc& image) {
        m_hotImage = image;
        Invalidate();
    }
    const ImageDesc& GetNormalImage() const { return m_normalImage; }
    const ImageDesc& GetHotImage() const { return m_hotImage; }
    Color GetHotTextColor() const { return m_hotTextColor; }
    void SetHotTextColor(Color c) { m_hotTextColor = c; }
    void SetPushedTextColor(Color c) { m_pushedTextColor = c; }

    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(TEventUI& event) override;
    bool Activate() override;
    void PaintBkColor(IRenderCanvas& canvas) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;

protected:
    Color CurrentTextColor() const override;

    ImageDesc m_normalImage, m_hotImage, m_pushedImage, m_focusedImage, m_disabledImage, m_foreImage;
    Color m_hotTextColor = 0, m_pushedTextColor = 0, m_focusedTextColor = 0;
    Color m_hotBkColor = 0, m_pushedBkColor = 0, m_disabledBkColor = 0;
};

// A button with a selected state. Options sharing a "group" within one window are
// exclusive: selecting one deselects the others. Each change of state sends
// "selectchanged", first from the option losing the selection, then from the one gaining it.
class COptionUI : public CButtonUI {
public:
    ~COptionUI() override;
    std::string_view GetClass() const override { return "Option"; }

    const std::string& GetGroup() const { return m_group; }
    void SetGroup(std::string_view group);
    bool IsSelected() const { return m_selected; }
    virtual void Selected(bool selected, bool notify = true);

    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    // The arrow keys move to the previous or next option of the group (wrapping around)
    // and select it, as a click on it would.
    void DoEvent(TEventUI& event) override;
    bool Activate() override;
    void PaintBkColor(IRenderCanvas& canvas) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;

protected:
    Color CurrentTextColor() const override;

    std::string m_group;
    bool m_selected = false;
    ImageDesc m_selectedImage, m_selectedHotImage, m_selectedDisabledImage;
    Color m_selectedTextColor = 0, m_selectedBkColor = 0;
};

// An option without a group: each click toggles it.
class CCheckBoxUI : public COptionUI {
public:
    std::string_view GetClass() const override { return "CheckBox"; }
    bool GetCheck() const { return IsSelected(); }
    void SetCheck(bool check, bool notify = true) { Selected(check, notify); }
};

}  // namespace ui
