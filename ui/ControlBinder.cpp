/*
 * Supplies the non-template part of ControlBinder: a case-insensitive name index, built once over
 * the root's tree on first lookup, plus recording and reporting of binding problems.
 */
#include "ui/ControlBinder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "ui/PaintManager.h"

namespace ui {
namespace {

// "CSliderUI" for ui::CSliderUI: the name a layout author knows the class by.
std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw name is used. Only the part after the last "::" is kept.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace

CControlUI* ControlBinder::find(std::string_view name) {
    if (!m_indexed && m_root) {
        // emplace keeps the first control in visit order for each name; names differing only in
        // case collide.
        m_root->FindControl([this](CControlUI* c) {
            if (!c->GetName().empty())
                m_byName.emplace(ToLower(c->GetName()), c);
            return false;
        });
    }
    // Set even with a null root, so later lookups do not try again.
    m_indexed = true;
    auto it = m_byName.find(ToLower(name));
    return it == m_byName.end() ? nullptr : it->second;
}

void ControlBinder::record(std::string_view name, const std::type_info& expected, const CControlUI* found) {
    m_problems.push_back({std::string(name), readableTypeName(expected),
                          found ? std::string(found->GetClass()) : std::string()});
}

// Problems are joined with "; " in the order they were recorded.
std::string ControlBinder::Describe() const {
    std::string text;
    for (const BindingProblem& p : m_problems) {
        if (!text.empty())
            text += "; ";
        if (p.found.empty())
            text += "missing \"" + p.name + "\" (" + p.expected + ")";
        else
            text += "\"" + p.name + "\" is a " + p.found + ", not a " + p.expected;
    }
    return text;
}

}  // namespace ui
