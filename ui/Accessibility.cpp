/*
 * Gives each control the role, name, value, states and default action a screen reader is told, and
 * builds the accessible tree by looking through controls without a role. The role comes from a
 * chain of dynamic_cast tests in AccessibleRoleOf, and every helper switches on that role. Names
 * of value-bearing controls come from the nearest preceding label among their siblings, and any
 * empty name falls back to the tooltip. Action names and tooltips go through the global text table
 * before they are reported. DoAccessibleDefaultAction repeats what a click does, either through
 * Activate or through the item's list owner.
 */
#include "ui/Accessibility.h"

#include "ui/Button.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/PaintManager.h"
#include "ui/Slider.h"
#include "ui/TextTable.h"
#include "ui/TreeView.h"

namespace ui {
namespace {

// Default action names, read to the user in the current language.
constexpr const char* kActionPress = "%{*650}";
constexpr const char* kActionCheck = "%{*651}";
constexpr const char* kActionUncheck = "%{*652}";
constexpr const char* kActionSelect = "%{*653}";
constexpr const char* kActionExpand = "%{*654}";
constexpr const char* kActionCollapse = "%{*655}";
constexpr const char* kActionOpen = "%{*656}";

// A tree node counts as a folder only when it has at least one child; a leaf gets the Select
// action and no expanded or collapsed state.
bool HasChildNodes(const CTreeNodeUI* node) {
    return node->GetCountChild() > 0;
}

// Kinds the user operates; a label search stops at them.
bool IsInteractive(const CControlUI* c) {
    // List and Outline are included, so a label search never reaches past a whole list or tree to
    // a label in front of it.
    switch (AccessibleRoleOf(c)) {
        case AccessibleRole::PushButton:
        case AccessibleRole::RadioButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::Slider:
        case AccessibleRole::ComboBox:
        case AccessibleRole::List:
        case AccessibleRole::Outline:
        case AccessibleRole::Edit:
            return true;
        default:
            return false;
    }
}

// The text of the label placed before `c` among its siblings (skipping decorations
// without text, stopping at another control the user operates).
std::string LabelBefore(const CControlUI* c) {
    // A control whose parent is not a container has no siblings to search, so it gets no label.
    auto* parent = dynamic_cast<const CContainerUI*>(c->GetParent());
    if (!parent)
        return {};
    // Walks back from the nearest preceding sibling. For example, [Label "Volume"][plain
    // Control][Slider] gives "Volume", because the role-less Control is skipped, while [Label
    // "Volume"][Button][Slider] gives nothing, because the button stops the search.
    for (int i = parent->GetItemIndex(const_cast<CControlUI*>(c)) - 1; i >= 0; --i) {
        const CControlUI* sibling = parent->GetItemAt(i);
        if (IsInteractive(sibling))
            return {};
        // A label with empty text is passed over and the search goes on to earlier siblings.
        if (dynamic_cast<const CLabelUI*>(sibling)) {
            std::string text = sibling->GetText();
            if (!text.empty())
                return text;
        }
    }
    return {};
}

std::string NameOf(const CControlUI* c, AccessibleRole role) {
    std::string name;
    switch (role) {
        case AccessibleRole::Edit:
        case AccessibleRole::Slider:
        case AccessibleRole::ComboBox:
        case AccessibleRole::List:
        case AccessibleRole::Outline:
        case AccessibleRole::ProgressBar:
            // Their own text is their value; the label before them says what they are.
            name = LabelBefore(c);
            break;
        default:
            name = c->GetText();
    }
    // Every role, labelled or not, falls back to the tooltip, which goes through the same
    // text-table substitution as the action names.
    if (name.empty())
        name = TextTable::Global().Substitute(c->GetToolTip());
    return name;
}

std::string ValueOf(const CControlUI* c, AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Slider:
        case AccessibleRole::ProgressBar:
            // The slider role is read through CProgressUI as well, so a slider's value is its
            // progress value printed as a decimal number.
            return std::to_string(static_cast<const CProgressUI*>(c)->GetValue());
        case AccessibleRole::Edit: {
            auto* edit = static_cast<const CEditUI*>(c);
            // A password edit reports an empty value, so its text is never read out.
            return edit->IsPasswordMode() ? std::string() : edit->GetText();
        }
        case AccessibleRole::ComboBox:
            return c->GetText();
        default:
            return {};
    }
}

const char* ActionOf(const CControlUI* c, AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
            return kActionPress;
        case AccessibleRole::RadioButton:
            return kActionCheck;
        case AccessibleRole::CheckBox:
            // A checkbox names the opposite of its current state: a checked box offers Uncheck,
            // and an unchecked one offers Check.
            return static_cast<const CCheckBoxUI*>(c)->GetCheck() ? kActionUncheck : kActionCheck;
        case AccessibleRole::ComboBox:
            return kActionOpen;
        case AccessibleRole::ListItem:
            return kActionSelect;
        case AccessibleRole::OutlineItem: {
            auto* node = static_cast<const CTreeNodeUI*>(c);
            if (!HasChildNodes(node))
                return kActionSelect;
            return node->IsExpanded() ? kActionCollapse : kActionExpand;
        }
        default:
            return nullptr;
    }
}

unsigned StatesOf(const CControlUI* c, AccessibleRole role) {
    unsigned states = 0;
    CPaintManagerUI* pm = c->GetManager();
    if (pm && pm->GetFocus() == c)
        states |= kAccFocused;
    // List and tree items are focusable even when they are not tab stops.
    if (c->IsTabStop() || role == AccessibleRole::ListItem || role == AccessibleRole::OutlineItem)
        states |= kAccFocusable;
    if (!c->IsEnabledInTree())
        states |= kAccUnavailable;
    if (!c->IsVisible())
        states |= kAccInvisible;
    // Any option that is selected gets Checked, whether it was given the CheckBox role or the
    // RadioButton role.
    if (auto* option = dynamic_cast<const COptionUI*>(c); option && option->IsSelected())
        states |= kAccChecked;
    if (auto* item = dynamic_cast<const CListElementUI*>(c)) {
        states |= kAccSelectable;
        if (item->IsSelected())
            states |= kAccSelected;
    }
    // A tree node gets an expand state only when it has children, while a combo always gets either
    // Expanded or Collapsed, depending on whether its list is dropped.
    if (auto* node = dynamic_cast<const CTreeNodeUI*>(c); node && HasChildNodes(node))
        states |= node->IsExpanded() ? kAccExpanded : kAccCollapsed;
    if (auto* combo = dynamic_cast<const CComboUI*>(c))
        states |= combo->IsDropped() ? kAccExpanded : kAccCollapsed;
    return states;
}

// Flattens role-less layouts. A child with a role is added without descending into it, and a child
// without one is replaced, in order, by its own descendants that have a role. A null or
// non-container control adds nothing.
void CollectChildren(CControlUI* c, std::vector<CControlUI*>& out) {
    auto* container = dynamic_cast<CContainerUI*>(c);
    if (!container)
        return;
    for (int i = 0; i < container->GetCount(); ++i) {
        CControlUI* child = container->GetItemAt(i);
        if (AccessibleRoleOf(child) != AccessibleRole::None)
            out.push_back(child);
        else
            CollectChildren(child, out);
    }
}

}  // namespace

// The first matching test wins, so the order matters. COptionUI is a CButtonUI, so options must be
// tested before buttons, and tree nodes are tested before list elements because
// DoAccessibleDefaultAction treats a node as a CListElementUI.
AccessibleRole AccessibleRoleOf(const CControlUI* c) {
    if (!c)
        return AccessibleRole::None;
    if (dynamic_cast<const CCheckBoxUI*>(c))
        return AccessibleRole::CheckBox;
    if (auto* option = dynamic_cast<const COptionUI*>(c))
        return option->GetGroup().empty() ? AccessibleRole::CheckBox : AccessibleRole::RadioButton;
    if (dynamic_cast<const CButtonUI*>(c))
        return AccessibleRole::PushButton;
    if (dynamic_cast<const CTreeNodeUI*>(c))
        return AccessibleRole::OutlineItem;
    if (dynamic_cast<const CListElementUI*>(c))
        return AccessibleRole::ListItem;
    if (dynamic_cast<const CTreeViewUI*>(c))
        return AccessibleRole::Outline;
    if (dynamic_cast<const CListUI*>(c))
        return AccessibleRole::List;
    if (dynamic_cast<const CComboUI*>(c))
        return AccessibleRole::ComboBox;
    if (dynamic_cast<const CSliderUI*>(c))
        return AccessibleRole::Slider;
    if (dynamic_cast<const CProgressUI*>(c))
        return AccessibleRole::ProgressBar;
    if (dynamic_cast<const CEditUI*>(c))
        return AccessibleRole::Edit;
    if (dynamic_cast<const CTabLayoutUI*>(c))
        return AccessibleRole::PageTabList;
    // A label is worth reading only when it shows something.
    if (dynamic_cast<const CLabelUI*>(c) && !c->GetRawText().empty())
        return AccessibleRole::StaticText;
    return AccessibleRole::None;
}

std::vector<CControlUI*> AccessibleChildrenOf(CControlUI* parent) {
    std::vector<CControlUI*> out;
    // Only a parentless root control that has a role of its own stands for itself; any other
    // control, or a null one, is flattened by CollectChildren.
    if (parent && parent->GetParent() == nullptr && AccessibleRoleOf(parent) != AccessibleRole::None)
        out.push_back(parent);  // a window whose root is itself a control with a role
    else
        CollectChildren(parent, out);
    return out;
}

CControlUI* AccessibleParentOf(const CControlUI* control) {
    if (!control)
        return nullptr;
    // Skips role-less layouts on the way up, so the result matches the flattening that
    // AccessibleChildrenOf applies to the same ancestor.
    for (CControlUI* p = control->GetParent(); p; p = p->GetParent())
        if (AccessibleRoleOf(p) != AccessibleRole::None)
            return p;
    return nullptr;
}

AccessibleInfo DescribeAccessible(const CControlUI* c) {
    AccessibleInfo info;
    // A null control gets the default info: role None, empty strings, no states and an empty
    // rectangle.
    if (!c)
        return info;
    info.role = AccessibleRoleOf(c);
    info.name = NameOf(c, info.role);
    info.value = ValueOf(c, info.role);
    info.states = StatesOf(c, info.role);
    info.help = c->GetName();
    // When the role has no action, defaultAction stays empty.
    if (const char* action = ActionOf(c, info.role))
        info.defaultAction = TextTable::Global().Substitute(action);
    // A hidden control reports an empty rectangle instead of its last layout position.
    info.bounds = c->IsVisible() ? c->GetPos() : Rect{};
    return info;
}

bool DoAccessibleDefaultAction(CControlUI* c) {
    // Hidden controls and controls disabled anywhere up the tree refuse every action.
    if (!c || !c->IsVisible() || !c->IsEnabledInTree())
        return false;
    switch (AccessibleRoleOf(c)) {
        case AccessibleRole::PushButton:
        case AccessibleRole::RadioButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::ComboBox:
            return c->Activate();
        case AccessibleRole::ListItem:
        case AccessibleRole::OutlineItem: {
            // This static_cast also serves the OutlineItem role, so it relies on tree nodes being
            // list elements.
            auto* item = static_cast<CListElementUI*>(c);
            auto* node = dynamic_cast<CTreeNodeUI*>(c);
            // A folder node toggles and tells its tree view instead of being selected; a leaf node
            // falls through and is selected like a list item.
            if (node && HasChildNodes(node)) {
                node->SetExpanded(!node->IsExpanded());
                if (CTreeViewUI* tree = node->GetTreeView())
                    tree->OnFolderToggled(node);
                return true;
            }
            IListOwnerUI* owner = item->GetOwner();
            if (!owner)
                return false;
            // A combo item is picked as from the open list; a list item as by a click.
            if (dynamic_cast<CComboUI*>(owner))
                return owner->SelectItem(item->GetIndex(), false, true);
            // OnItemClick is sent only when the selection succeeds.
            if (!owner->SelectItem(item->GetIndex(), true))
                return false;
            owner->OnItemClick(item);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ui
