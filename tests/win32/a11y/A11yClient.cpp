/*
 * Reads another process's MSAA tree into a flat vector of Element values. Walk takes the window's
 * client object and recurses depth first through WalkChildren. A child that is a full IAccessible
 * gets its own AccessibleRef, while a simple child is read through its parent with its child id.
 * Read always fetches role, name and help. Complete adds states, value, default action and the
 * screen rectangle, either during the walk or later for one element found by an identity walk.
 * Find, Subtree, DoDefaultAction and Describe then work on that vector.
 */
#include "tests/win32/a11y/A11yClient.h"

#include <algorithm>

namespace a11y {
namespace {

// The first conversion call asks for the size including the terminator, so the string is sized n -
// 1. The second call writes the terminator into the slot std::string keeps after its last
// character. Null or empty input gives an empty string without calling the converter.
std::string Narrow(const wchar_t* text) {
    if (!text || !*text)
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(0, n - 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// Reads one BSTR property and frees it.
template <class Getter>
std::string ReadText(Getter getter) {
    BSTR text = nullptr;
    std::string out;
    if (SUCCEEDED(getter(&text)) && text)
        out = Narrow(text);
    // SysFreeString accepts a null BSTR, so the text is freed whether or not the getter succeeded.
    SysFreeString(text);
    return out;
}

std::string RoleText(long role) {
    // Fixed English names, so that output does not depend on the system's language.
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
            return "push button";
        case ROLE_SYSTEM_RADIOBUTTON:
            return "radio button";
        case ROLE_SYSTEM_CHECKBUTTON:
            return "check box";
        case ROLE_SYSTEM_SLIDER:
            return "slider";
        case ROLE_SYSTEM_COMBOBOX:
            return "combo box";
        case ROLE_SYSTEM_LIST:
            return "list";
        case ROLE_SYSTEM_LISTITEM:
            return "list item";
        case ROLE_SYSTEM_OUTLINE:
            return "outline";
        case ROLE_SYSTEM_OUTLINEITEM:
            return "outline item";
        case ROLE_SYSTEM_TEXT:
            return "editable text";
        case ROLE_SYSTEM_STATICTEXT:
            return "text";
        case ROLE_SYSTEM_PROGRESSBAR:
            return "progress bar";
        case ROLE_SYSTEM_PAGETABLIST:
            return "page tab list";
        case ROLE_SYSTEM_CLIENT:
            return "client";
        default:
            // A role that is not listed is printed by number, for example "role 42".
            return "role " + std::to_string(role);
    }
}

// Builds the VARIANT that names an element to IAccessible calls: VT_I4 holding childId, where
// CHILDID_SELF means the object itself.
VARIANT SelfOf(const Element& e) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = e.childId;
    return self;
}

Element Read(const AccessibleRef& object, long childId, int depth, Detail detail) {
    Element e;
    e.object = object;
    e.childId = childId;
    e.depth = depth;
    IAccessible* acc = object.get();
    VARIANT self = SelfOf(e);
    VARIANT v;
    VariantInit(&v);
    // A role that is missing or not VT_I4 leaves role 0, which prints as "role 0".
    if (SUCCEEDED(acc->get_accRole(self, &v)) && v.vt == VT_I4)
        e.role = v.lVal;
    VariantClear(&v);
    e.roleText = RoleText(e.role);
    e.name = ReadText([&](BSTR* out) { return acc->get_accName(self, out); });
    e.help = ReadText([&](BSTR* out) { return acc->get_accHelp(self, out); });
    if (detail == Detail::Full)
        Complete(e);
    return e;
}

// Appends parent's children in order, each followed directly by its descendants, so an element's
// subtree is the run of deeper entries after it. A depth beyond 64 stops the recursion.
void WalkChildren(const AccessibleRef& parent, int depth, Detail detail, std::vector<Element>& out) {
    long count = 0;
    if (FAILED(parent.get()->get_accChildCount(&count)) || count <= 0 || depth > 64)
        return;
    // count is the child count the server reported. AccessibleChildren may return fewer in got,
    // and only those are read.
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(parent.get(), 0, count, children.data(), &got)))
        return;
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* acc = nullptr;
            if (SUCCEEDED(
                    child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&acc)))) {
                // QueryInterface added a reference, which this AccessibleRef now owns and
                // releases.
                AccessibleRef object(acc);
                out.push_back(Read(object, CHILDID_SELF, depth, detail));
                WalkChildren(object, depth + 1, detail, out);
            }
        } else if (child.vt == VT_I4) {
            // A VT_I4 child is a simple element with no object of its own, so it keeps the
            // parent's object together with its child id.
            out.push_back(Read(parent, child.lVal, depth, detail));
        }
        // Clearing releases the dispatch pointer each child VARIANT held, after the IAccessible
        // has been taken from it.
        VariantClear(&child);
    }
}

}  // namespace

// Polls every 50 ms until a visible window of the class exists or waitMs has passed. The unsigned
// subtraction of tick counts still measures elapsed time when GetTickCount wraps.
HWND FindWindowOfClass(const std::string& className, DWORD waitMs) {
    int n = MultiByteToWideChar(CP_UTF8, 0, className.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, className.c_str(), -1, wide.data(), n);
    DWORD start = GetTickCount();
    for (;;) {
        HWND hwnd = FindWindowW(wide.c_str(), nullptr);
        if (hwnd && IsWindowVisible(hwnd))
            return hwnd;
        if (GetTickCount() - start >= waitMs)
            return nullptr;
        Sleep(50);
    }
}

void Complete(Element& e) {
    IAccessible* acc = e.object.get();
    if (!acc)
        return;
    VARIANT self = SelfOf(e);
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(acc->get_accState(self, &v)) && v.vt == VT_I4)
        e.states = v.lVal;
    VariantClear(&v);
    e.value = ReadText([&](BSTR* out) { return acc->get_accValue(self, out); });
    e.defaultAction = ReadText([&](BSTR* out) { return acc->get_accDefaultAction(self, out); });
    long left = 0, top = 0, width = 0, height = 0;
    if (SUCCEEDED(acc->accLocation(&left, &top, &width, &height, self)))
        e.rect = {left, top, left + width, top + height};
}

std::vector<Element> Walk(HWND hwnd, Detail detail) {
    std::vector<Element> out;
    IAccessible* acc = nullptr;
    // OBJID_CLIENT starts at the client area, so depth 0 holds its children, not the window frame.
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&acc))) ||
        !acc)
        return out;
    // The AccessibleRef owns the client object's reference and releases it when the walk returns.
    // The elements hold their own references.
    WalkChildren(AccessibleRef(acc), 0, detail, out);
    return out;
}

// Makes two passes, so any help match is preferred over every name match. A skin name wins even
// when another element's accessible name equals it.
const Element* Find(const std::vector<Element>& elements, const std::string& key, const std::string& role) {
    auto ofRole = [&](const Element& e) { return role.empty() || e.roleText == role; };
    for (const Element& e : elements)
        if (e.help == key && ofRole(e))
            return &e;
    for (const Element& e : elements)
        if (e.name == key && ofRole(e))
            return &e;
    return nullptr;
}

std::vector<Element> Subtree(const std::vector<Element>& elements, const Element& root) {
    std::vector<Element> out;
    // Matching is by address, so root must be an element of this same vector, not a copy.
    auto it = std::find_if(elements.begin(), elements.end(), [&](const Element& e) { return &e == &root; });
    if (it == elements.end())
        return out;
    out.push_back(*it);
    // Collection stops at the first later element that is no deeper than root, which is its next
    // sibling or an ancestor's sibling.
    for (++it; it != elements.end() && it->depth > root.depth; ++it)
        out.push_back(*it);
    return out;
}

bool DoDefaultAction(const Element& element) {
    VARIANT self = SelfOf(element);
    return element.object && SUCCEEDED(element.object.get()->accDoDefaultAction(self));
}

std::string StatesText(long states) {
    struct Bit {
        long state;
        const char* name;
    };
    static constexpr Bit kBits[] = {
        {STATE_SYSTEM_FOCUSED, "focused"},     {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_SELECTED, "selected"},   {STATE_SYSTEM_SELECTABLE, "selectable"},
        {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
        {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_EXPANDED, "expanded"},
        {STATE_SYSTEM_COLLAPSED, "collapsed"},
    };
    std::string out;
    for (const Bit& b : kBits)
        if (states & b.state)
            out += (out.empty() ? "" : ",") + std::string(b.name);
    // A value with none of the listed bits set gives "normal".
    return out.empty() ? "normal" : out;
}

std::string Describe(const Element& e) {
    return "role=\"" + e.roleText + "\" name=\"" + e.name + "\" value=\"" + e.value +
           "\" states=" + StatesText(e.states) + " help=\"" + e.help +
           "\" rect=" + std::to_string(e.rect.left) + "," + std::to_string(e.rect.top) + "," +
           std::to_string(e.rect.right - e.rect.left) + "," + std::to_string(e.rect.bottom - e.rect.top);
}

}  // namespace a11y
