/*
 * Implements the behaviour every control shares: registering its name with the window's manager,
 * changes of visibility and enablement that also clear focus or hover state, geometry getters that
 * scale stored design sizes, skin attribute parsing, base event handling and the fixed paint
 * order. Almost every setter ends in Invalidate or NeedUpdate. Both do nothing while the control
 * has no manager, so a tree built before it is attached costs no repaints. Subclasses override the
 * virtual hooks and usually call these base versions for the shared parts.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/PaintManager.h"
#include "ui/TextTable.h"

namespace ui {

// A control attached to a window reports its destruction through ReapControl; a detached control
// has no manager to tell.
CControlUI::~CControlUI() {
    if (m_manager)
        m_manager->ReapControl(this);
}

// The old name is unregistered before the change and the new one registered after, so the manager
// never keys this control under a stale name. Without a manager, only the string changes.
void CControlUI::SetName(std::string_view name) {
    if (m_manager)
        m_manager->UnregisterName(this);
    m_name = std::string(name);
    if (m_manager)
        m_manager->RegisterName(this);
}

// Text without "%{" is returned as stored and skips the table. Otherwise the global TextTable
// substitutes on every call, so the result follows the current language instead of a cached copy.
std::string CControlUI::GetText() const {
    if (m_text.find("%{") == std::string::npos)
        return m_text;
    return TextTable::Global().Substitute(m_text);
}

// An unchanged text returns early and causes no repaint. A change only invalidates and never
// requests a relayout, so the control's size does not follow its text here.
void CControlUI::SetText(std::string_view text) {
    if (m_text == text)
        return;
    m_text = std::string(text);
    Invalidate();
}

// Moving to another manager reaps the control from the old one first. The parent is updated even
// when the manager is unchanged, so re-parenting within one window skips registration.
// Registration happens only when the manager changes to a non-null one.
void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    if (m_manager && m_manager != manager)
        m_manager->ReapControl(this);
    m_parent = parent;
    if (m_manager == manager)
        return;
    m_manager = manager;
    if (m_manager)
        m_manager->RegisterName(this);
}

void CControlUI::SetVisible(bool visible) {
    if (m_visible == visible)
        return;
    // Both sides of the test use IsVisible, which includes intern visibility. Focus is dropped
    // only on a real change from shown to hidden, and only if this control or one of its
    // descendants, found through FindControl, holds it. Otherwise keys would go to a control
    // nobody can see.
    bool wasVisible = IsVisible();
    m_visible = visible;
    if (wasVisible && !IsVisible() && m_manager && m_manager->GetFocus() &&
        (m_manager->GetFocus() == this ||
         FindControl([&](CControlUI* c) { return c == m_manager->GetFocus(); }))) {
        m_manager->SetFocus(nullptr);
    }
    NeedUpdate();
}

// Unlike SetVisible, this sets the flag even when it is unchanged, requests no relayout, and
// checks only whether this control itself holds the focus.
void CControlUI::SetInternVisible(bool visible) {
    m_internVisible = visible;
    if (!visible && m_manager && m_manager->GetFocus() == this)
        m_manager->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Hot and pushed are cleared, so a control enabled again later does not paint as hovered or
    // pressed from stale mouse state. The focused and selected flags are kept.
    if (!enabled)
        m_state &= ~(kStateHot | kStatePushed);
    Invalidate();
}

// Walks up through the parents, and the first disabled control decides. An enabled control without
// disabled ancestors gives true.
bool CControlUI::IsEnabledInTree() const {
    for (const CControlUI* c = this; c; c = c->GetParent())
        if (!c->IsEnabled())
            return false;
    return true;
}

bool CControlUI::IsFocused() const {
    return m_manager && m_manager->GetFocus() == this;
}

void CControlUI::SetFocus() {
    if (m_manager)
        m_manager->SetFocus(this);
}

void CControlUI::SetPos(const Rect& rc) {
    // Inverted rectangles collapse to zero size: {10,0,5,0} is stored as {10,0,10,0}.
    m_rcItem = rc;
    if (m_rcItem.right < m_rcItem.left)
        m_rcItem.right = m_rcItem.left;
    if (m_rcItem.bottom < m_rcItem.top)
        m_rcItem.bottom = m_rcItem.top;
}

int CControlUI::ScaleValue(int v) const {
    return Scale(v, CPaintManagerUI::GetScale());
}
int CControlUI::GetFixedWidth() const {
    return ScaleValue(m_fixed.cx);
}
int CControlUI::GetFixedHeight() const {
    return ScaleValue(m_fixed.cy);
}
int CControlUI::GetMinWidth() const {
    return ScaleValue(m_min.cx);
}
int CControlUI::GetMaxWidth() const {
    // 99999 and above is the "no maximum" marker, which is both the default and ParseInt's
    // fallback. It is returned unscaled so it stays a marker.
    return m_max.cx >= 99999 ? m_max.cx : ScaleValue(m_max.cx);
}
int CControlUI::GetMinHeight() const {
    return ScaleValue(m_min.cy);
}
int CControlUI::GetMaxHeight() const {
    return m_max.cy >= 99999 ? m_max.cy : ScaleValue(m_max.cy);
}
Rect CControlUI::GetPadding() const {
    return Scale(m_rcPadding, CPaintManagerUI::GetScale());
}
Rect CControlUI::GetFloatPos() const {
    return Scale(m_rcFloatPos, CPaintManagerUI::GetScale());
}

// Converts pixels back to design units, the inverse of the getters. At scale 150, a left of 30 is
// stored as 30*100/150 = 20.
void CControlUI::SetFloatPos(const Rect& pos) {
    int scale = CPaintManagerUI::GetScale();
    m_rcFloatPos = {pos.left * 100 / scale, pos.top * 100 / scale, pos.right * 100 / scale,
                    pos.bottom * 100 / scale};
    // The fixed size follows the float rectangle, so the layout gives the control exactly that
    // size.
    m_fixed = {m_rcFloatPos.Width(), m_rcFloatPos.Height()};
    NeedUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
    // Negative widths become 0, which EstimateSize reports as "stretch".
    m_fixed.cx = std::max(0, cx);
    NeedUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    m_fixed.cy = std::max(0, cy);
    NeedUpdate();
}

void CControlUI::SetPadding(const Rect& padding) {
    m_rcPadding = padding;
    NeedUpdate();
}

void CControlUI::SetFloat(bool f) {
    m_float = f;
    NeedUpdate();
}

// The base estimate is only the fixed size, so an unsized control asks to stretch in both
// dimensions.
Size CControlUI::EstimateSize(Size) {
    return {GetFixedWidth(), GetFixedHeight()};
}

void CControlUI::SetBkColor(Color c) {
    m_bkColor = c;
    Invalidate();
}

void CControlUI::SetBkColor2(Color c) {
    m_bkColor2 = c;
    Invalidate();
}

void CControlUI::SetBorderColor(Color c) {
    m_borderColor = c;
    Invalidate();
}

void CControlUI::SetBkImage(std::string_view value) {
    m_bkImage = ParseImageDesc(value);
    Invalidate();
}

// Name and value are compared exactly, so attribute names are case-sensitive. Minimum and maximum
// sizes are stored directly, without NeedUpdate.
void CControlUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "name")
        SetName(value);
    else if (name == "text")
        SetText(value);
    else if (name == "tooltip")
        SetToolTip(value);
    else if (name == "userdata")
        SetUserData(value);
    else if (name == "visible")
        SetVisible(ParseBool(value));
    else if (name == "enabled")
        SetEnabled(ParseBool(value));
    else if (name == "mouse")
        SetMouseEnabled(ParseBool(value));
    else if (name == "keyboard")
        SetKeyboardEnabled(ParseBool(value));
    else if (name == "capturekeys")
        SetCapturesKeys(ParseBool(value));
    else if (name == "menu")
        SetContextMenuUsed(ParseBool(value));
    else if (name == "width")
        SetFixedWidth(ParseInt(value));
    else if (name == "height")
        SetFixedHeight(ParseInt(value));
    else if (name == "minwidth")
        m_min.cx = ParseInt(value);
    else if (name == "minheight")
        m_min.cy = ParseInt(value);
    else if (name == "maxwidth")
        m_max.cx = ParseInt(value, 99999);
    else if (name == "maxheight")
        m_max.cy = ParseInt(value, 99999);
    else if (name == "padding")
        SetPadding(ParseRect(value));
    else if (name == "float")
        SetFloat(ParseBool(value));
    else if (name == "pos") {
        // Stored as written, unlike SetFloatPos, which divides by the scale. Only dimensions still
        // 0 are filled, so a width set earlier wins. A width attribute set after "pos" overwrites
        // the filled value anyway.
        m_rcFloatPos = ParseRect(value);
        // A float position also fixes the size unless width/height say otherwise.
        if (m_fixed.cx == 0)
            m_fixed.cx = std::max(0, m_rcFloatPos.Width());
        if (m_fixed.cy == 0)
            m_fixed.cy = std::max(0, m_rcFloatPos.Height());
        NeedUpdate();
    } else if (name == "bkcolor" || name == "bkcolor1")
        SetBkColor(ParseColor(value));
    else if (name == "bkcolor2")
        SetBkColor2(ParseColor(value));
    else if (name == "bordercolor")
        SetBorderColor(ParseColor(value));
    else if (name == "bordersize")
        m_borderSize = ParseInt(value);
    else if (name == "borderround")
        m_borderRound = ParseSize(value, {ParseInt(value), 0}).cx;
    else if (name == "bkimage")
        SetBkImage(value);
}

// `name="a" width='20'` gives SetAttribute("name","a") and SetAttribute("width","20"). Parsing
// stops silently on a missing '=', an unquoted value or an unclosed quote, and pairs already
// applied stay. A value cannot contain its own quote character.
void CControlUI::ApplyAttributeList(std::string_view list) {
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t' || list[i] == '\n' || list[i] == '\r'))
            ++i;
        size_t eq = list.find('=', i);
        if (eq == std::string_view::npos)
            return;
        std::string_view name = list.substr(i, eq - i);
        // Only trailing spaces are trimmed from the name; a tab before '=' stays part of it.
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        size_t q = eq + 1;
        while (q < list.size() && list[q] == ' ')
            ++q;
        if (q >= list.size() || (list[q] != '"' && list[q] != '\''))
            return;
        char quote = list[q];
        size_t close = list.find(quote, q + 1);
        if (close == std::string_view::npos)
            return;
        SetAttribute(name, list.substr(q + 1, close - q - 1));
        i = close + 1;
    }
}

void CControlUI::DoEvent(TEventUI& event) {
    // Hot and focus flags track the pointer and focus and emit matching notifications.
    switch (event.Type) {
        case EventType::MouseEnter:
            SetStateFlag(kStateHot, true);
            Notify("mouseenter");
            break;
        case EventType::MouseLeave:
            SetStateFlag(kStateHot, false);
            Notify("mouseleave");
            break;
        case EventType::SetFocus:
            SetStateFlag(kStateFocused, true);
            Notify("setfocus");
            break;
        case EventType::KillFocus:
            SetStateFlag(kStateFocused, false);
            Notify("killfocus");
            break;
        case EventType::RButtonUp:
            // With a context menu enabled, right-button-up becomes a "menu" notification carrying
            // the mouse point, and the event goes no further.
            if (m_menuUsed) {
                TNotifyUI msg{"menu", this, 0, event.ptMouse};
                if (m_manager)
                    m_manager->SendNotify(msg);
                return;
            }
            break;
        case EventType::ScrollWheel:
            // The wheel is always passed to the parent, so a scrolling container above receives
            // it.
            if (m_parent)
                m_parent->DoEvent(event);
            return;
        default:
            break;
    }
}

void CControlUI::Event(TEventUI& event) {
    // A handler returning false keeps the event from DoEvent. Without a handler, DoEvent runs
    // directly.
    if (m_eventHandler && !m_eventHandler(event))
        return;
    DoEvent(event);
}

bool CControlUI::Activate() {
    // Checks only this control's own enabled flag, not IsEnabledInTree.
    return IsVisible() && IsEnabled();
}

void CControlUI::DoPaint(IRenderCanvas& canvas, const Rect& dirty) {
    // Skips all painting when the control does not overlap the dirty area.
    if (m_rcItem.Intersect(dirty).IsEmpty())
        return;
    PaintBkColor(canvas);
    PaintBkImage(canvas);
    PaintStatusImage(canvas);
    PaintText(canvas);
    PaintBorder(canvas);
}

void CControlUI::PaintBkColor(IRenderCanvas& canvas) {
    // A colour of 0 means none. A second colour turns the fill into a gradient, and the flag
    // passed is the inverse of m_gradientHorizontal.
    if (m_bkColor == 0)
        return;
    if (m_bkColor2 != 0)
        canvas.GradientRect(m_rcItem, m_bkColor, m_bkColor2, !m_gradientHorizontal);
    else
        canvas.FillRect(m_rcItem, m_bkColor);
}

void CControlUI::PaintBkImage(IRenderCanvas& canvas) {
    if (!m_bkImage.IsEmpty())
        canvas.DrawImage(m_rcItem, m_bkImage, !m_enabled);
}

// Empty hooks that control kinds override to draw states and text.
void CControlUI::PaintStatusImage(IRenderCanvas&) {}
void CControlUI::PaintText(IRenderCanvas&) {}

void CControlUI::PaintBorder(IRenderCanvas& canvas) {
    // Painted only with both a colour and a positive size. Width and rounding are scaled like the
    // other design sizes.
    if (m_borderColor != 0 && m_borderSize > 0)
        canvas.DrawBorder(m_rcItem, m_borderColor, ScaleValue(m_borderSize), ScaleValue(m_borderRound));
}

CControlUI* CControlUI::FindControlAt(Point pt) {
    // Disabled controls are still hit; only invisible or mouse-disabled ones are passed over.
    if (!IsVisible() || !m_mouseEnabled || !m_rcItem.Contains(pt))
        return nullptr;
    return this;
}

CControlUI* CControlUI::FindControl(const std::function<bool(CControlUI*)>& visit) {
    // A leaf has no descendants, so only itself is offered to `visit`.
    return visit(this) ? this : nullptr;
}

void CControlUI::Invalidate() {
    if (m_manager)
        m_manager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
    // NeedUpdate also invalidates, so callers need not do both.
    if (m_manager)
        m_manager->NeedUpdate();
    Invalidate();
}

void CControlUI::Notify(std::string_view type, uintptr_t wParam, intptr_t lParam, bool async) {
    if (m_manager)
        m_manager->SendNotify(this, type, wParam, lParam, async);
}

void CControlUI::SetStateFlag(unsigned flag, bool on) {
    unsigned before = m_state;
    if (on)
        m_state |= flag;
    else
        m_state &= ~flag;
    // Repaints only when a flag actually changed.
    if (before != m_state)
        Invalidate();
}

}  // namespace ui
