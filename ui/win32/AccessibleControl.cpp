// Sections: creation and lookup - IUnknown/IDispatch - properties - focus, selection,
// location, navigation - actions.
#include "ui/win32/AccessibleControl.h"

#include <algorithm>

#include "ui/Control.h"
#include "ui/PaintManager.h"
#include "ui/win32/LateOleacc.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32Window.h"

namespace ui::win32 {
namespace {

// What VariantInit does (an empty variant), without loading the automation library for it.
void MarkEmpty(VARIANT* v) {
    // Only the type tag is set. Callers mark the out-variant empty before any early return, so an
    // S_FALSE or error result never leaves a stale type behind.
    v->vt = VT_EMPTY;
}

// Maps the toolkit role to the MSAA role constant. None and any unlisted value fall back to
// ROLE_SYSTEM_CLIENT, the same role the client-area object reports.
LONG ToSystemRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::RadioButton:
            return ROLE_SYSTEM_RADIOBUTTON;
        case AccessibleRole::CheckBox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case AccessibleRole::Slider:
            return ROLE_SYSTEM_SLIDER;
        case AccessibleRole::ComboBox:
            return ROLE_SYSTEM_COMBOBOX;
        case AccessibleRole::List:
            return ROLE_SYSTEM_LIST;
        case AccessibleRole::ListItem:
            return ROLE_SYSTEM_LISTITEM;
        case AccessibleRole::Outline:
            return ROLE_SYSTEM_OUTLINE;
        case AccessibleRole::OutlineItem:
            return ROLE_SYSTEM_OUTLINEITEM;
        case AccessibleRole::Edit:
            return ROLE_SYSTEM_TEXT;
        case AccessibleRole::StaticText:
            return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::ProgressBar:
            return ROLE_SYSTEM_PROGRESSBAR;
        case AccessibleRole::PageTabList:
            return ROLE_SYSTEM_PAGETABLIST;
        case AccessibleRole::None:
            break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// Translates bit by bit through the table, and bits the table does not list are dropped. For
// example, kAccFocused|kAccChecked becomes STATE_SYSTEM_FOCUSED|STATE_SYSTEM_CHECKED.
LONG ToSystemStates(unsigned states) {
    struct Bit {
        unsigned ours;
        LONG system;
    };
    static constexpr Bit kBits[] = {
        {kAccFocused, STATE_SYSTEM_FOCUSED},     {kAccFocusable, STATE_SYSTEM_FOCUSABLE},
        {kAccSelected, STATE_SYSTEM_SELECTED},   {kAccSelectable, STATE_SYSTEM_SELECTABLE},
        {kAccChecked, STATE_SYSTEM_CHECKED},     {kAccUnavailable, STATE_SYSTEM_UNAVAILABLE},
        {kAccInvisible, STATE_SYSTEM_INVISIBLE}, {kAccExpanded, STATE_SYSTEM_EXPANDED},
        {kAccCollapsed, STATE_SYSTEM_COLLAPSED},
    };
    LONG out = 0;
    for (const Bit& b : kBits)
        if (states & b.ours)
            out |= b.system;
    return out;
}

// Converts UTF-8 to a newly allocated BSTR owned by the caller. Empty text returns S_FALSE with a
// null string, and a failed allocation returns E_OUTOFMEMORY.
HRESULT ReturnText(const std::string& text, BSTR* out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (text.empty())
        return S_FALSE;
    *out = allocString(Widen(text).c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A null control stands for the client area, whose children are those of the paint manager's root.
// This list also defines the 1-based child positions that Resolve accepts.
std::vector<CControlUI*> ChildrenOf(CPaintManagerUI& pm, CControlUI* control) {
    return AccessibleChildrenOf(control ? control : pm.GetRoot());
}

}  // namespace

// ---- creation and lookup ----

AccessibleControl::AccessibleControl(HWND hwnd, long id) : m_hwnd(hwnd), m_id(id) {}

// Stores the control's accessible id instead of the pointer; null (the client area) becomes id 0.
// The new object starts with one reference, owned by the caller.
IAccessible* AccessibleControl::Create(HWND hwnd, CPaintManagerUI& pm, CControlUI* control) {
    return new AccessibleControl(hwnd, control ? pm.GetAccessibleId(control) : 0);
}

// Maps toolkit events to WinEvent constants; an unlisted value falls back to a state change.
LONG AccessibleControl::EventFor(AccessibleEvent event) {
    switch (event) {
        case AccessibleEvent::Focus:
            return EVENT_OBJECT_FOCUS;
        case AccessibleEvent::Selection:
            return EVENT_OBJECT_SELECTION;
        case AccessibleEvent::StateChange:
            return EVENT_OBJECT_STATECHANGE;
        case AccessibleEvent::ValueChange:
            return EVENT_OBJECT_VALUECHANGE;
    }
    return EVENT_OBJECT_STATECHANGE;
}

// Finds the window from the handle again on every call. Fails when the window is gone, or when
// this object's id no longer resolves to a control; id 0 succeeds with a null control.
bool AccessibleControl::ResolveSelf(Target& target) const {
    Win32Window* window = Win32Window::FromHandle(m_hwnd);
    if (!window)
        return false;
    target.pm = &window->PaintManager();
    target.control = m_id ? target.pm->FromAccessibleId(m_id) : nullptr;
    return m_id == 0 || target.control != nullptr;
}

// Child ids work as follows. VT_EMPTY and CHILDID_SELF mean this object. A negative id -N is the
// control with accessible id N anywhere in the window. A positive id is a 1-based position among
// this object's children. Any other variant type fails.
bool AccessibleControl::Resolve(const VARIANT& child, Target& target) const {
    if (!ResolveSelf(target))
        return false;
    if (child.vt == VT_EMPTY)
        return true;
    if (child.vt != VT_I4)
        return false;
    LONG id = child.lVal;
    if (id == CHILDID_SELF)
        return true;
    if (id < 0) {
        // For example, an event sent with ChildIdFor(42) carries -42, which arrives here and is
        // looked up as accessible id 42.
        target.control = target.pm->FromAccessibleId(-static_cast<long>(id));
        return target.control != nullptr;
    }
    std::vector<CControlUI*> children = ChildrenOf(*target.pm, target.control);
    // With 2 children, position 3 fails and position 1 maps to children[0].
    if (static_cast<size_t>(id) > children.size())
        return false;
    target.control = children[static_cast<size_t>(id) - 1];
    return true;
}

// Returns a new object with one reference inside the variant, and the caller owns it. This is how
// MSAA returns a child that is a full object rather than a plain child id.
HRESULT AccessibleControl::ObjectFor(const Target& target, VARIANT* out) const {
    out->vt = VT_DISPATCH;
    out->pdispVal = Create(m_hwnd, *target.pm, target.control);
    return S_OK;
}

// ---- IUnknown / IDispatch ----

HRESULT AccessibleControl::QueryInterface(REFIID riid, void** out) {
    // All three interfaces share one vtable, so each returns the same pointer and adds one
    // reference.
    if (!out)
        return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Interlocked, so references may be added and dropped from any thread.
ULONG AccessibleControl::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refs));
}

// The object deletes itself at zero, so the local count is returned and no member is read after
// the delete.
ULONG AccessibleControl::Release() {
    LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0)
        delete this;
    return static_cast<ULONG>(refs);
}

// Zero type infos: no type description exists, and the other IDispatch calls below refuse.
HRESULT AccessibleControl::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return S_OK;
}
HRESULT AccessibleControl::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}
HRESULT AccessibleControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}
HRESULT AccessibleControl::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// ---- properties ----

HRESULT AccessibleControl::get_accParent(IDispatch** parent) {
    if (!parent)
        return E_INVALIDARG;
    *parent = nullptr;
    // A control's parent is the object built from AccessibleParentOf. If that yields null, Create
    // turns it into the client-area object (id 0).
    Target t;
    if (!ResolveSelf(t))
        return CO_E_OBJNOTCONNECTED;
    if (!t.control)  // the client area's parent is the window itself
        return accessibleObjectFromWindow(m_hwnd, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                          reinterpret_cast<void**>(parent));
    *parent = Create(m_hwnd, *t.pm, AccessibleParentOf(t.control));
    return S_OK;
}

// Counts the same list that Resolve indexes, so child ids 1 to count are valid.
HRESULT AccessibleControl::get_accChildCount(long* count) {
    if (!count)
        return E_INVALIDARG;
    Target t;
    if (!ResolveSelf(t))
        return CO_E_OBJNOTCONNECTED;
    *count = static_cast<long>(ChildrenOf(*t.pm, t.control).size());
    return S_OK;
}

// Even a child addressed by position comes back as a full object, never as a plain child id.
HRESULT AccessibleControl::get_accChild(VARIANT child, IDispatch** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    *out = Create(m_hwnd, *t.pm, t.control);
    return S_OK;
}

HRESULT AccessibleControl::get_accName(VARIANT child, BSTR* name) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    // The client area is named after the window title; a control uses the name from its
    // description.
    if (!t.control) {
        Win32Window* window = Win32Window::FromHandle(m_hwnd);
        return ReturnText(window ? window->GetTitle() : std::string(), name);
    }
    return ReturnText(DescribeAccessible(t.control).name, name);
}

HRESULT AccessibleControl::get_accValue(VARIANT child, BSTR* value) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    // The client area has no value, so it gets an empty string and S_FALSE.
    return ReturnText(t.control ? DescribeAccessible(t.control).value : std::string(), value);
}

HRESULT AccessibleControl::get_accDescription(VARIANT child, BSTR* description) {
    Target t;
    // Resolve runs only to reject a bad child id; the description is always empty and returned as
    // S_FALSE.
    if (!Resolve(child, t))
        return E_INVALIDARG;
    return ReturnText({}, description);
}

HRESULT AccessibleControl::get_accRole(VARIANT child, VARIANT* role) {
    if (!role)
        return E_INVALIDARG;
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    role->vt = VT_I4;
    // Controls map their own role; the client area is always ROLE_SYSTEM_CLIENT.
    role->lVal = t.control ? ToSystemRole(AccessibleRoleOf(t.control)) : ROLE_SYSTEM_CLIENT;
    return S_OK;
}

HRESULT AccessibleControl::get_accState(VARIANT child, VARIANT* state) {
    if (!state)
        return E_INVALIDARG;
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    state->vt = VT_I4;
    if (t.control) {
        state->lVal = ToSystemStates(DescribeAccessible(t.control).states);
    } else {
        // The client area is always focusable. It reports focused only when the native focus is on
        // this window and no control inside it holds the toolkit focus.
        state->lVal = STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == m_hwnd && !t.pm->GetFocus())
            state->lVal |= STATE_SYSTEM_FOCUSED;
    }
    return S_OK;
}

HRESULT AccessibleControl::get_accHelp(VARIANT child, BSTR* help) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    // Help text carries the control's name; the client area has none and gets S_FALSE.
    return ReturnText(t.control ? t.control->GetName() : std::string(), help);
}

HRESULT AccessibleControl::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    // There are no help files: the outputs are cleared and S_FALSE is returned whatever the child.
    if (file)
        *file = nullptr;
    if (topic)
        *topic = -1;
    return S_FALSE;
}

HRESULT AccessibleControl::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    return ReturnText({}, shortcut);
}

HRESULT AccessibleControl::get_accDefaultAction(VARIANT child, BSTR* action) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    // An empty default action here is also what makes accDoDefaultAction refuse the control.
    return ReturnText(t.control ? DescribeAccessible(t.control).defaultAction : std::string(), action);
}

// ---- focus, selection, location, navigation ----

HRESULT AccessibleControl::get_accFocus(VARIANT* focus) {
    if (!focus)
        return E_INVALIDARG;
    MarkEmpty(focus);
    Target t;
    if (!ResolveSelf(t))
        return CO_E_OBJNOTCONNECTED;
    // S_FALSE when the native focus is in another window.
    if (GetFocus() != m_hwnd)
        return S_FALSE;
    // With no focused control, or with this object's own control focused, the answer is
    // CHILDID_SELF. Otherwise the walk up the parents below must reach this object's control; for
    // the client area, any focused control qualifies at once.
    CControlUI* focused = t.pm->GetFocus();
    if (!focused || focused == t.control) {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    // Only a focus inside this object is reported by it.
    for (CControlUI* c = focused; c; c = c->GetParent())
        if (c == t.control || !t.control)
            return ObjectFor({t.pm, focused}, focus);
    return S_FALSE;
}

HRESULT AccessibleControl::get_accSelection(VARIANT* selection) {
    if (!selection)
        return E_INVALIDARG;
    MarkEmpty(selection);
    Target t;
    if (!ResolveSelf(t))
        return CO_E_OBJNOTCONNECTED;
    // Reports only the first direct child whose states include kAccSelected, even when several are
    // selected.
    for (CControlUI* child : ChildrenOf(*t.pm, t.control))
        if (DescribeAccessible(child).states & kAccSelected)
            return ObjectFor({t.pm, child}, selection);
    return S_FALSE;
}

HRESULT AccessibleControl::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height)
        return E_INVALIDARG;
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    // Bounds are in client coordinates and are shifted to the screen. For example, a control at
    // (10,20)-(110,50) in a window whose client origin is at screen (300,200) reports left 310,
    // top 220, width 100 and height 30.
    Rect rc = t.control ? DescribeAccessible(t.control).bounds : Rect{0, 0, client.right, client.bottom};
    POINT origin{rc.left, rc.top};
    ClientToScreen(m_hwnd, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = rc.Width();
    *height = rc.Height();
    return S_OK;
}

HRESULT AccessibleControl::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end)
        return E_INVALIDARG;
    MarkEmpty(end);
    Target t;
    if (!Resolve(start, t))
        return E_INVALIDARG;
    // First and last child also work for the client area, whose children are the root's controls.
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        std::vector<CControlUI*> children = ChildrenOf(*t.pm, t.control);
        if (children.empty())
            return S_FALSE;
        return ObjectFor({t.pm, direction == NAVDIR_FIRSTCHILD ? children.front() : children.back()}, end);
    }
    if (!t.control)
        return S_FALSE;  // the window's siblings are the system's business
    std::vector<CControlUI*> siblings = ChildrenOf(*t.pm, AccessibleParentOf(t.control));
    auto it = std::find(siblings.begin(), siblings.end(), t.control);
    // The control is not among its parent's accessible children.
    if (it == siblings.end())
        return S_FALSE;
    // Spatial directions use sibling order only, with no geometry: down and right mean next, up
    // and left mean previous.
    bool next = direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT;
    bool previous = direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT;
    if (next && it + 1 != siblings.end())
        return ObjectFor({t.pm, *(it + 1)}, end);
    if (previous && it != siblings.begin())
        return ObjectFor({t.pm, *(it - 1)}, end);
    return S_FALSE;
}

HRESULT AccessibleControl::accHitTest(long left, long top, VARIANT* child) {
    if (!child)
        return E_INVALIDARG;
    MarkEmpty(child);
    Target t;
    if (!ResolveSelf(t))
        return CO_E_OBJNOTCONNECTED;
    POINT pt{left, top};
    // The hit test covers the whole window, whichever object is asked, after converting the point
    // from screen to client coordinates.
    ScreenToClient(m_hwnd, &pt);
    RECT client{};
    GetClientRect(m_hwnd, &client);
    if (!PtInRect(&client, pt))
        return S_FALSE;
    CControlUI* hit = t.pm->FindControl(Point{pt.x, pt.y});
    // Controls without an accessible role are skipped by climbing to the nearest ancestor that has
    // one.
    while (hit && AccessibleRoleOf(hit) == AccessibleRole::None)
        hit = hit->GetParent();
    // A hit on nothing accessible, or on this object's own control, is reported as CHILDID_SELF.
    if (!hit || hit == t.control) {
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    return ObjectFor({t.pm, hit}, child);
}

// ---- actions ----

HRESULT AccessibleControl::accDoDefaultAction(VARIANT child) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    // The client area, and controls without a default action, have nothing to run.
    if (!t.control || DescribeAccessible(t.control).defaultAction.empty())
        return DISP_E_MEMBERNOTFOUND;
    // Checked now so the caller gets an error at once. The action itself is posted with the
    // control's id and runs in RunPostedAction after this COM call returns.
    if (!t.control->IsVisible() || !t.control->IsEnabledInTree())
        return E_FAIL;
    PostMessageW(m_hwnd, kMsgAccessibleAction, static_cast<WPARAM>(t.pm->GetAccessibleId(t.control)),
                 kDefaultAction);
    return S_OK;
}

HRESULT AccessibleControl::accSelect(long flags, VARIANT child) {
    Target t;
    if (!Resolve(child, t))
        return E_INVALIDARG;
    // Only focus taking is supported: any flags without SELFLAG_TAKEFOCUS are refused. The focus
    // request is posted like the default action.
    if (!t.control || !(flags & SELFLAG_TAKEFOCUS))
        return DISP_E_MEMBERNOTFOUND;
    PostMessageW(m_hwnd, kMsgAccessibleAction, static_cast<WPARAM>(t.pm->GetAccessibleId(t.control)),
                 kTakeFocus);
    return S_OK;
}

void AccessibleControl::RunPostedAction(CPaintManagerUI& pm, long id, LPARAM action) {
    // The id is looked up again because the control may have been removed between posting and
    // delivery.
    CControlUI* control = pm.FromAccessibleId(id);
    if (!control)
        return;  // gone since the request
    if (action == kTakeFocus) {
        pm.SetFocus(control);
        pm.ShowFocus(true);
    } else {
        DoAccessibleDefaultAction(control);
    }
}

// Clients cannot change names or values.
HRESULT AccessibleControl::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}
HRESULT AccessibleControl::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

}  // namespace ui::win32
