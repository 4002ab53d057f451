/*
 * A tree shown as a flat list. Each node is a list row, and every node's subtree sits in the rows
 * right after it, in depth-first order. Children added to a node that is not yet in a tree wait in
 * m_pending, and InsertNode places them when the node joins. Expansion state cascades visibility
 * through UpdateChildVisibility. Toggling a folder by mouse or key sends "itemexpand" through
 * OnFolderToggled.
 */
#include "ui/TreeView.h"

#include <algorithm>

#include "ui/PaintManager.h"

namespace ui {

CTreeNodeUI::CTreeNodeUI() {
    // Sets the default folder button width; it is scaled where the rectangle is computed.
    m_folder.SetAttribute("width", "16");
}

CTreeNodeUI::~CTreeNodeUI() {
    // Only children still in m_pending are deleted here; children in a tree leave through the
    // list's Remove.
    for (CTreeNodeUI* child : m_pending)
        delete child;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int index) const {
    if (index < 0 || index >= GetCountChild())
        return nullptr;
    return m_children[index];
}

int CTreeNodeUI::GetTreeLevel() const {
    int level = 0;
    for (CTreeNodeUI* p = m_parentNode; p; p = p->m_parentNode)
        ++level;
    return level;
}

CTreeNodeUI* CTreeNodeUI::GetLastDescendant() {
    CTreeNodeUI* last = this;
    while (!last->m_children.empty())
        last = last->m_children.back();
    return last;
}

bool CTreeNodeUI::AddChildNode(CTreeNodeUI* child) {
    // Rejects a null child, the node itself, and a child that already has a parent.
    if (!child || child == this || child->m_parentNode)
        return false;
    if (m_tree) {
        // The child goes after this node's last descendant, which keeps depth-first order.
        // Example: this node at row 2 with a child at row 3 and a grandchild at row 4 puts the new
        // child at row 5. On failure, the links set just before are undone.
        int index = m_tree->GetItemIndex(GetLastDescendant()) + 1;
        child->m_parentNode = this;
        m_children.push_back(child);
        if (!m_tree->InsertNode(child, index)) {
            m_children.pop_back();
            child->m_parentNode = nullptr;
            return false;
        }
    } else {
        child->m_parentNode = this;
        m_children.push_back(child);
        m_pending.push_back(child);
    }
    // A new child is shown only when this node is expanded and visible itself.
    UpdateChildVisibility();
    return true;
}

bool CTreeNodeUI::RemoveChildNode(CTreeNodeUI* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return false;
    // Grandchildren go first, last one first, so each removal takes rows from the end of the
    // subtree.
    while (!child->m_children.empty())
        child->RemoveChildNode(child->m_children.back());
    m_children.erase(it);
    auto pending = std::find(m_pending.begin(), m_pending.end(), child);
    if (pending != m_pending.end()) {
        m_pending.erase(pending);
        delete child;
    } else if (m_tree) {
        child->m_parentNode = nullptr;
        // This calls the base list's Remove, because CTreeViewUI::Remove would route a node that
        // has a parent back to its parent.
        m_tree->CListUI::Remove(child);
    }
    return true;
}

void CTreeNodeUI::SetExpanded(bool expanded) {
    // No change means no relayout and no accessibility event. A node's expanded flag survives
    // while an ancestor is collapsed, so reopening the ancestor restores the subtree as it was.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_folder.Selected(expanded, false);
    UpdateChildVisibility();
    NeedUpdate();
    if (m_manager)
        m_manager->NotifyAccessible(this, AccessibleEvent::StateChange);
}

void CTreeNodeUI::UpdateChildVisibility() {
    // Applied recursively, a node is shown only when every ancestor is expanded and shown.
    bool show = m_expanded && IsOwnVisible();
    for (CTreeNodeUI* child : m_children) {
        child->SetVisible(show);
        child->UpdateChildVisibility();
    }
}

int CTreeNodeUI::Indent() const {
    // Sixteen units per tree level, passed through ScaleValue; top-level nodes get no indent.
    return ScaleValue(16) * GetTreeLevel();
}

Rect CTreeNodeUI::GetFolderRect() const {
    int w = m_folder.GetFixedWidth() ? m_folder.GetFixedWidth() : ScaleValue(16);
    int left = m_rcItem.left + Indent() + ScaleValue(4);
    return {left, m_rcItem.top, left + w, m_rcItem.bottom};
}

void CTreeNodeUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    CListLabelElementUI::SetManager(manager, parent);
    // The folder button gets no manager, only this node as its parent; this node positions and
    // paints it in PaintStatusImage.
    m_folder.SetManager(nullptr, this);
}

void CTreeNodeUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "folderattr")
        m_folder.ApplyAttributeList(value);
    else if (name == "expanded")
        SetExpanded(ParseBool(value));
    else
        CListLabelElementUI::SetAttribute(name, value);
}

void CTreeNodeUI::DoEvent(TEventUI& event) {
    // Only nodes with children react to the folder area; on leaves, a click there selects the row
    // as usual. The press is swallowed, and the toggle happens on release.
    bool onFolder = GetFolderRect().Contains(event.ptMouse) && !m_children.empty();
    if (IsEnabled() && onFolder &&
        (event.Type == EventType::ButtonDown || event.Type == EventType::ButtonUp)) {
        if (event.Type == EventType::ButtonUp) {
            SetExpanded(!m_expanded);
            if (m_tree)
                m_tree->OnFolderToggled(this);
        }
        return;
    }
    CListLabelElementUI::DoEvent(event);
}

void CTreeNodeUI::PaintStatusImage(IRenderCanvas& canvas) {
    CListLabelElementUI::PaintStatusImage(canvas);
    if (m_children.empty())
        return;
    Rect folder = GetFolderRect();
    m_folder.SetPos(folder);
    m_folder.Selected(m_expanded, false);
    m_folder.DoPaint(canvas, folder);
    if (m_folder.GetNormalImage().IsEmpty()) {
        // Without skin images, a small triangle-like marker shows the state.
        int cx = folder.left + folder.Width() / 2, cy = folder.top + folder.Height() / 2;
        int s = ScaleValue(3);
        Color c = CurrentTextColor();
        // Without a folder image, a minus marks an expanded node and a plus marks a collapsed one.
        if (m_expanded)
            canvas.FillRect({cx - s, cy - 1, cx + s, cy + 1}, c);
        else {
            canvas.FillRect({cx - s, cy - 1, cx + s, cy + 1}, c);
            canvas.FillRect({cx - 1, cy - s, cx + 1, cy + s}, c);
        }
    }
}

void CTreeNodeUI::PaintText(IRenderCanvas& canvas) {
    Rect saved = m_textPadding;
    // The scaled width is turned back into unscaled units by multiplying by 100 and dividing by
    // the scale percentage. The old padding is restored afterwards so the shift does not build up
    // over repaints.
    m_textPadding.left += (Indent() + ScaleValue(24)) * 100 / CPaintManagerUI::GetScale();
    CListLabelElementUI::PaintText(canvas);
    m_textPadding = saved;
}

bool CTreeViewUI::Add(CControlUI* control) {
    return AddAt(control, GetCount());
}

bool CTreeViewUI::AddAt(CControlUI* control, int index) {
    auto* node = dynamic_cast<CTreeNodeUI*>(control);
    // Rejects any control that is not a CTreeNodeUI.
    if (!node)
        return false;  // a tree holds only nodes
    return InsertNode(node, index);
}

bool CTreeViewUI::InsertNode(CTreeNodeUI* node, int index) {
    if (!CListUI::AddAt(node, index))
        return false;
    node->m_tree = this;
    // Children added before the node joined the tree follow it now.
    std::vector<CTreeNodeUI*> pending;
    pending.swap(node->m_pending);
    // Each pending child goes after the whole subtree of the child before it, so nested pending
    // children keep depth-first order.
    int next = index + 1;
    for (CTreeNodeUI* child : pending) {
        InsertNode(child, next);
        next = GetItemIndex(child->GetLastDescendant()) + 1;
    }
    node->UpdateChildVisibility();
    return true;
}

bool CTreeViewUI::Remove(CControlUI* control) {
    auto* node = dynamic_cast<CTreeNodeUI*>(control);
    if (!node || GetItemIndex(node) < 0)
        return false;
    // A node with a parent is removed through that parent, which keeps the parent's child list
    // right. A top-level node first sheds its children, last one first.
    if (CTreeNodeUI* parent = node->GetParentNode())
        return parent->RemoveChildNode(node);
    while (node->GetCountChild() > 0)
        node->RemoveChildNode(node->GetChildNode(node->GetCountChild() - 1));
    return CListUI::Remove(node);
}

void CTreeViewUI::DoEvent(TEventUI& event) {
    auto* node = dynamic_cast<CTreeNodeUI*>(GetItemAt(m_curSel));
    // Only Left and Right on an enabled tree with a node selected are handled here; everything
    // else goes to the list.
    if (event.Type != EventType::KeyDown || !IsEnabled() || !node ||
        (event.chKey != kKeyLeft && event.chKey != kKeyRight)) {
        CListUI::DoEvent(event);
        return;
    }
    bool hasChildren = node->GetCountChild() > 0;
    // Right expands a collapsed node or moves to the first child of an expanded one. Left
    // collapses an expanded node or moves to the parent. Right on a leaf, or Left on a top-level
    // node with no open children, does nothing.
    if (event.chKey == kKeyRight && hasChildren && !node->IsExpanded()) {
        node->SetExpanded(true);
        OnFolderToggled(node);
    } else if (event.chKey == kKeyRight && hasChildren) {
        SelectItem(GetItemIndex(node->GetChildNode(0)), true);
    } else if (event.chKey == kKeyLeft && hasChildren && node->IsExpanded()) {
        node->SetExpanded(false);
        OnFolderToggled(node);
    } else if (event.chKey == kKeyLeft && node->GetParentNode()) {
        SelectItem(GetItemIndex(node->GetParentNode()), true);
    }
}

void CTreeViewUI::OnFolderToggled(CTreeNodeUI* node) {
    // The notification carries the row index and 1 when the node is now expanded, 0 when it is
    // collapsed.
    Notify("itemexpand", static_cast<uintptr_t>(GetItemIndex(node)), node->IsExpanded() ? 1 : 0);
}

}  // namespace ui
