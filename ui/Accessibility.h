#pragma once
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

class CControlUI;

// What a screen reader is told a control is. Plain layouts have no role: their children
// are presented as children of the nearest ancestor that has one.
enum class AccessibleRole {
    None,
    PushButton,
    RadioButton,
    CheckBox,
    Slider,
    ComboBox,
    List,
    ListItem,
    Outline,
    OutlineItem,
    Edit,
    StaticText,
    ProgressBar,
    PageTabList,
};

enum AccessibleState : unsigned {
    kAccFocused = 1u << 0,
    kAccFocusable = 1u << 1,
    kAccSelected = 1u << 2,
    kAccSelectable = 1u << 3,
    kAccChecked = 1u << 4,
    kAccUnavailable = 1u << 5,
    kAccInvisible = 1u << 6,
    kAccExpanded = 1u << 7,
    kAccCollapsed = 1u << 8,
};

// Changes a screen reader follows; the host turns them into system events.
enum class AccessibleEvent {
    Focus,        // the control took the keyboard focus
    Selection,    // the control (an option, a list or combo item) became the selected one
    StateChange,  // checked, expanded or collapsed changed
    ValueChange,  // a slider's position or an edit's text changed
};

// Everything the window's accessibility server reports about one control.
struct AccessibleInfo {
    AccessibleRole role = AccessibleRole::None;
    std::string name;           // in the current language
    std::string value;          // slider position, edit text, combo selection
    unsigned states = 0;        // AccessibleState bits
    std::string help;           // the control's skin name, for automation
    std::string defaultAction;  // in the current language; empty when there is none
    Rect bounds;                // client coordinates
};

AccessibleRole AccessibleRoleOf(const CControlUI* control);
// The controls shown as children of `parent` (the window's root control for the window
// itself): its descendants with a role, looking through layouts without one. A combo's
// items are its children; a tab layout shows the controls of its pages.
std::vector<CControlUI*> AccessibleChildrenOf(CControlUI* parent);
// The nearest ancestor with a role; nullptr when the control is a child of the window.
CControlUI* AccessibleParentOf(const CControlUI* control);
AccessibleInfo DescribeAccessible(const CControlUI* control);
// Does what a click on the control does (press, check, select, expand or collapse, open);
// false when it has no default action or cannot act now.
bool DoAccessibleDefaultAction(CControlUI* control);

}  // namespace ui
