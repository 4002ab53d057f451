#pragma once
// Binding the controls a window or page uses, once, by name and type, where it starts.
//
// A controller asks for each control it keeps: `m_slider = binder.Bind<CSliderUI>("dpi")`.
// A name the layout lacks, or a control of another kind under that name, is recorded instead
// of handing back a pointer that fails later; the owner then reports every such name in one
// error (WindowImplBase makes Create fail with it). The few controls a layout may leave out
// are bound with BindOptional: missing is fine, another kind is still a fault.

#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "ui/Control.h"

namespace ui {

struct BindingProblem {
    std::string name;      // the control name asked for
    std::string expected;  // the type asked for, e.g. "CSliderUI"
    std::string found;     // the layout tag of the control found; empty when there is none

    bool operator==(const BindingProblem&) const = default;
};

class ControlBinder {
public:
    // Looks names up, without regard to case, in the tree below `root` (which may be null:
    // then every required name is missing).
    explicit ControlBinder(CControlUI* root = nullptr) : m_root(root) {}

    template <class T>
    T* Bind(std::string_view name) {
        return bind<T>(name, true);
    }
    template <class T>
    T* BindOptional(std::string_view name) {
        return bind<T>(name, false);
    }

    const std::vector<BindingProblem>& Problems() const { return m_problems; }
    bool Ok() const { return m_problems.empty(); }
    // One line naming every problem, e.g.
    // `missing "ok" (CButtonUI); "dpi" is a Label, not a CSliderUI`.
    std::string Describe() const;

private:
    template <class T>
    T* bind(std::string_view name, bool required) {
        CControlUI* control = find(name);
        T* typed = dynamic_cast<T*>(control);
        if (!typed && (control || required))
            record(name, typeid(T), control);
        return typed;
    }
    CControlUI* find(std::string_view name);
    void record(std::string_view name, const std::type_info& expected, const CControlUI* found);

    CControlUI* m_root;
    // Lower-case name -> the first control of that name in tree order; built at the first
    // lookup, so binding hundreds of controls walks the tree once.
    std::unordered_map<std::string, CControlUI*> m_byName;
    bool m_indexed = false;
    std::vector<BindingProblem> m_problems;
};

}  // namespace ui
