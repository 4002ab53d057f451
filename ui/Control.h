#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/Event.h"
#include "ui/Geometry.h"
#include "ui/ImageDesc.h"
#include "ui/Render.h"

namespace ui {

class CPaintManagerUI;
class CContainerUI;

// Visual states a control paints from.
enum ControlState : unsigned {
    kStateHot = 0x01,
    kStatePushed = 0x02,
    kStateFocused = 0x04,
    kStateSelected = 0x08,
};

// The base of every control: identity (name, text, user data), geometry and layout hints,
// background and border, enabled/visible state, and the hooks a control kind overrides
// (attributes, events, painting, size estimation).
//
// Texts may contain "%{id}" references to the current language; GetText() resolves them,
// so a language switch shows on the next paint without touching the control.
class CControlUI {
public:
    CControlUI() = default;
    virtual ~CControlUI();
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // The layout tag this kind is written as ("Button", "VerticalLayout", ...).
    virtual std::string_view GetClass() const { return "Control"; }

    // Identity
    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name);
    // The shown text: the raw text with language references resolved.
    virtual std::string GetText() const;
    const std::string& GetRawText() const { return m_text; }
    virtual void SetText(std::string_view text);
    const std::string& GetUserData() const { return m_userData; }
    void SetUserData(std::string_view data) { m_userData = std::string(data); }
    const std::string& GetToolTip() const { return m_toolTip; }
    void SetToolTip(std::string_view tip) { m_toolTip = std::string(tip); }
    uintptr_t GetTag() const { return m_tag; }
    void SetTag(uintptr_t tag) { m_tag = tag; }

    // Tree
    CPaintManagerUI* GetManager() const { return m_manager; }
    CControlUI* GetParent() const { return m_parent; }
    // Attaches this control (and, for containers, its children) to a window.
    virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent);

    // State
    bool IsVisible() const { return m_visible && m_internVisible; }
    bool IsOwnVisible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    // Visibility imposed by a parent (a tab page not shown, a collapsed tree node).
    virtual void SetInternVisible(bool visible);
    bool IsEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool IsMouseEnabled() const { return m_mouseEnabled; }
    void SetMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    bool IsKeyboardEnabled() const { return m_keyboardEnabled; }
    void SetKeyboardEnabled(bool enabled) { m_keyboardEnabled = enabled; }
    // Enabled, and so are all its ancestors (a page disabled during a job disables its
    // controls without touching each one).
    bool IsEnabledInTree() const;
    // A stop of the Tab order: kinds the user works from the keyboard say so (unless the
    // skin sets keyboard="false").
    virtual bool IsTabStop() const { return false; }
    // A control that captures keys (a key capture area) receives every key while focused,
    // Tab, Escape and the arrows included; Ctrl+Tab and Ctrl+Shift+Tab still move the focus
    // on, which is how the user leaves it without the mouse ("capturekeys" in a skin).
    bool CapturesKeys() const { return m_capturesKeys; }
    void SetCapturesKeys(bool on) { m_capturesKeys = on; }
    bool IsFocused() const;
    void SetFocus();
    bool IsContextMenuUsed() const { return m_menuUsed; }
    void SetContextMenuUsed(bool used) { m_menuUsed = used; }
    unsigned GetState() const { return m_state; }

    // Geometry. Fixed sizes, paddings and float positions are design sizes; the getters
    // return them at the window's scale.
    const Rect& GetPos() const { return m_rcItem; }
    virtual void SetPos(const Rect& rc);
    int GetFixedWidth() const;
    int GetFixedHeight() const;
    void SetFixedWidth(int cx);
    void SetFixedHeight(int cy);
    int GetMinWidth() const;
    int GetMaxWidth() const;
    int GetMinHeight() const;
    int GetMaxHeight() const;
    Rect GetPadding() const;
    void SetPadding(const Rect& padding);
    bool IsFloat() const { return m_float; }
    void SetFloat(bool f);
    Rect GetFloatPos() const;
    // Moves a float control to `pos` (in pixels at the current scale, relative to its parent).
    void SetFloatPos(const Rect& pos);
    // The size this control wants inside `available`; 0 in a dimension means "stretch".
    virtual Size EstimateSize(Size available);

    // Looks
    Color GetBkColor() const { return m_bkColor; }
    void SetBkColor(Color c);
    Color GetBkColor2() const { return m_bkColor2; }
    void SetBkColor2(Color c);
    Color GetBorderColor() const { return m_borderColor; }
    void SetBorderColor(Color c);
    const ImageDesc& GetBkImage() const { return m_bkImage; }
    void SetBkImage(std::string_view value);

    // Skin attributes. Unknown names are ignored so a skin can carry hints for other hosts.
    virtual void SetAttribute(std::string_view name, std::string_view value);
    // Applies `name="value" name2="value2"` pairs (the form of default attribute lists).
    void ApplyAttributeList(std::string_view list);

    // Input
    virtual void DoEvent(TEventUI& event);
    // A window may watch a control's raw input: the handler sees each event first and
    // returns false to keep it from the control.
    void SetEventHandler(std::function<bool(TEventUI&)> handler) { m_eventHandler = std::move(handler); }
    // Delivers an event: the handler first, then DoEvent.
    void Event(TEventUI& event);
    // The control's main action (a click); returns false when it cannot act.
    virtual bool Activate();

    // Painting, in this order: background colour, background image, state images, text,
    // border. `dirty` is the area that needs painting.
    virtual void DoPaint(IRenderCanvas& canvas, const Rect& dirty);
    virtual void PaintBkColor(IRenderCanvas& canvas);
    virtual void PaintBkImage(IRenderCanvas& canvas);
    virtual void PaintStatusImage(IRenderCanvas& canvas);
    virtual void PaintText(IRenderCanvas& canvas);
    virtual void PaintBorder(IRenderCanvas& canvas);

    // The visible, mouse-enabled control at `pt` inside this one (itself or a descendant).
    virtual CControlUI* FindControlAt(Point pt);
    // Calls `visit` on this control and every descendant until it returns true.
    virtual CControlUI* FindControl(const std::function<bool(CControlUI*)>& visit);

    void Invalidate();
    // The layout must be recomputed (size, visibility or content changed).
    void NeedUpdate();
    void NeedParentUpdate() { NeedUpdate(); }

    // Sends a notification from this control through its window (sync unless `async`).
    void Notify(std::string_view type, uintptr_t wParam = 0, intptr_t lParam = 0, bool async = false);

protected:
    void SetStateFlag(unsigned flag, bool on);
    int ScaleValue(int v) const;

    CPaintManagerUI* m_manager = nullptr;
    CControlUI* m_parent = nullptr;
    std::string m_name;
    std::string m_text;
    std::string m_userData;
    std::string m_toolTip;
    uintptr_t m_tag = 0;

    bool m_visible = true;
    bool m_internVisible = true;
    bool m_enabled = true;
    bool m_mouseEnabled = true;
    bool m_keyboardEnabled = true;
    bool m_capturesKeys = false;
    bool m_menuUsed = false;
    bool m_float = false;
    unsigned m_state = 0;

    Rect m_rcItem;
    Rect m_rcPadding;
    Rect m_rcFloatPos;
    Size m_fixed;
    Size m_min;
    Size m_max{99999, 99999};

    Color m_bkColor = 0;
    Color m_bkColor2 = 0;
    bool m_gradientHorizontal = false;  // bkcolor left to bkcolor2 right
    Color m_borderColor = 0;
    int m_borderSize = 0;
    int m_borderRound = 0;
    ImageDesc m_bkImage;
    std::function<bool(TEventUI&)> m_eventHandler;
};

}  // namespace ui
