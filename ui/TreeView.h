#pragma once
#include <vector>

#include "ui/Button.h"
#include "ui/List.h"

namespace ui {

class CTreeViewUI;

// A node of a tree view: a list element with a folder button that expands or collapses
// its child nodes. Nodes sit in the tree view's list in display order (a parent, then its
// descendants), so a node's list position is its position in the tree.
// "folderattr" applies an attribute list to the folder button (e.g. its images).
class CTreeNodeUI : public CListLabelElementUI {
public:
    CTreeNodeUI();
    ~CTreeNodeUI() override;
    std::string_view GetClass() const override { return "TreeNode"; }

    // Adds `child` as the last child node; in a tree view it is listed after this node's
    // last descendant.
    bool AddChildNode(CTreeNodeUI* child);
    // Removes and destroys `child` and its descendants.
    bool RemoveChildNode(CTreeNodeUI* child);
    int GetCountChild() const { return static_cast<int>(m_children.size()); }
    CTreeNodeUI* GetChildNode(int index) const;
    CTreeNodeUI* GetParentNode() const { return m_parentNode; }
    // 0 for a top-level node.
    int GetTreeLevel() const;
    CTreeNodeUI* GetLastDescendant();
    CTreeViewUI* GetTreeView() const { return m_tree; }
    void SetTreeView(CTreeViewUI* tree) { m_tree = tree; }

    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded);
    CCheckBoxUI& FolderButton() { return m_folder; }
    Rect GetFolderRect() const;

    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(TEventUI& event) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;
    void PaintText(IRenderCanvas& canvas) override;

private:
    friend class CTreeViewUI;
    void UpdateChildVisibility();
    int Indent() const;

    CTreeViewUI* m_tree = nullptr;
    CTreeNodeUI* m_parentNode = nullptr;
    std::vector<CTreeNodeUI*> m_children;  // owned by the tree view's list once added
    std::vector<CTreeNodeUI*> m_pending;   // children added before the node joined a tree
    bool m_expanded = true;
    CCheckBoxUI m_folder;
};

// A list whose items are tree nodes. Toggling a node by its folder button calls
// OnFolderToggled, which sends "itemexpand" (wParam: the node's index, lParam: 1 when
// expanded); a tree with other needs overrides it.
class CTreeViewUI : public CListUI {
public:
    std::string_view GetClass() const override { return "TreeView"; }
    // Adds a top-level node (with any children it already has) at the end.
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    // Keys as in a list; Right expands the selected node (or moves to its first child),
    // Left collapses it (or moves to its parent node).
    void DoEvent(TEventUI& event) override;
    virtual void OnFolderToggled(CTreeNodeUI* node);

private:
    friend class CTreeNodeUI;
    bool InsertNode(CTreeNodeUI* node, int index);
};

}  // namespace ui
