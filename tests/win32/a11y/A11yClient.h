#pragma once
// A small screen-reader-side client of a window's accessibility tree (MSAA), for tests and
// for the whole-program acceptance suite: find a control by its skin name (the help
// string) or its accessible name, read what it reports, perform its default action.
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace a11y {

// An IAccessible reference that releases itself.
class AccessibleRef {
public:
    AccessibleRef() = default;
    explicit AccessibleRef(IAccessible* owned) : m_p(owned) {}
    AccessibleRef(const AccessibleRef& other) : m_p(other.m_p) {
        if (m_p)
            m_p->AddRef();
    }
    AccessibleRef& operator=(AccessibleRef other) {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~AccessibleRef() {
        if (m_p)
            m_p->Release();
    }
    IAccessible* get() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    IAccessible* m_p = nullptr;
};

// One element of the tree as the client sees it.
struct Element {
    AccessibleRef object;  // the object, or the parent of a simple element
    long childId = CHILDID_SELF;
    int depth = 0;  // 0 for the children of the window's client area
    long role = 0;
    std::string roleText;  // "push button", "radio button", ...
    std::string name, value, help, defaultAction;
    long states = 0;
    RECT rect{};  // screen coordinates
};

// The first visible top-level window of `className`, waiting up to `waitMs` for it.
HWND FindWindowOfClass(const std::string& className, DWORD waitMs);
// How much of each element a walk reads: every property, or only what finding one takes
// (role, name, help), which is less than half the calls into the other process.
enum class Detail { Full, Identity };
// Every element below the window's client area, depth first, in the server's order.
std::vector<Element> Walk(HWND hwnd, Detail detail = Detail::Full);
// Reads the rest of an element found by an identity walk.
void Complete(Element& element);
// The first element whose help string (skin name) is `key`, else the first whose name is
// `key`, of the role named `role` ("radio button") unless it is empty; nullptr when none is.
const Element* Find(const std::vector<Element>& elements, const std::string& key,
                    const std::string& role = {});
// The element and its descendants (those listed after it, deeper than it).
std::vector<Element> Subtree(const std::vector<Element>& elements, const Element& root);
bool DoDefaultAction(const Element& element);
// "focused,focusable,checked" ...
std::string StatesText(long states);
// role="radio button" name="Russian" value="" states=focusable,checked help="language_10" rect=1,2,3,4
std::string Describe(const Element& element);

}  // namespace a11y
