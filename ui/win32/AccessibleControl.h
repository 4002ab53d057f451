#pragma once
#include "ui/win32/WinApi.h"

#include <oleacc.h>

#include "ui/Accessibility.h"

namespace ui {
class CControlUI;
class CPaintManagerUI;
}  // namespace ui

namespace ui::win32 {

// The screen reader's view of one control of a window (or, for id 0, of the window's
// client area, whose children are the controls). It holds the window handle and the
// control's accessible id, never a pointer, and looks the control up on every call: a
// client may keep the object after the control or the window is gone, and then gets
// CO_E_OBJNOTCONNECTED.
//
// A child is addressed as usual by its position (1, 2, ...) among the object's children;
// a negative child id -N means the control whose accessible id is N, which is what the
// focus and selection events carry. Default actions and focus requests run later, posted
// to the window, so a client's call never runs page code inside the COM call.
//
// Interface ids are spelled __uuidof(...): the import libraries of oleacc and oleaut32 also
// export IID_IAccessible and IID_IDispatch, and linking one of those gives the address of an
// import thunk instead of the id.
class AccessibleControl final : public IAccessible {
public:
    AccessibleControl(HWND hwnd, long id);

    // The object for a control (or the client area for nullptr), with one reference.
    static IAccessible* Create(HWND hwnd, CPaintManagerUI& pm, CControlUI* control);
    // The accessible id as a child id of the client area object, for events.
    static LONG ChildIdFor(long accessibleId) { return -accessibleId; }
    static LONG EventFor(AccessibleEvent event);
    // A posted default action (`wParam` the id, `lParam` the kind) runs here.
    enum PostedAction : LPARAM { kDefaultAction = 0, kTakeFocus = 1 };
    static void RunPostedAction(CPaintManagerUI& pm, long id, LPARAM action);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: not scriptable; clients use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    // What a call is about: the window's manager and the control (nullptr for the client
    // area itself); false when the window or the control no longer exists.
    struct Target {
        CPaintManagerUI* pm = nullptr;
        CControlUI* control = nullptr;
    };
    bool Resolve(const VARIANT& child, Target& target) const;
    bool ResolveSelf(Target& target) const;
    HRESULT ObjectFor(const Target& target, VARIANT* out) const;

    LONG m_refs = 1;
    HWND m_hwnd;
    long m_id;  // 0: the client area
};

}  // namespace ui::win32
