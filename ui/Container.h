#pragma once
#include <memory>
#include <vector>

#include "ui/Control.h"

namespace ui {

// A control that owns children. The plain container gives every child its whole inner
// area (inside `inset`), honouring a child's fixed size and padding; the layouts below
// stack children instead. A container may scroll its content vertically ("vscrollbar").
class CContainerUI : public CControlUI {
public:
    CContainerUI() = default;
    ~CContainerUI() override;

    std::string_view GetClass() const override { return "Container"; }

    // Children, owned by the container.
    virtual bool Add(CControlUI* control);
    virtual bool AddAt(CControlUI* control, int index);
    // Removes and destroys the child.
    virtual bool Remove(CControlUI* control);
    virtual bool RemoveAt(int index);
    virtual void RemoveAll();
    // Detaches the child without destroying it; the caller owns it afterwards.
    CControlUI* Release(CControlUI* control);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CControlUI* GetItemAt(int index) const;
    int GetItemIndex(CControlUI* control) const;
    bool SetItemIndex(CControlUI* control, int index);

    Rect GetInset() const;
    void SetInset(const Rect& inset);
    int GetChildPadding() const;
    void SetChildPadding(int padding);

    // Vertical scrolling of content taller than the container.
    bool IsVScrollEnabled() const { return m_vscroll; }
    void EnableVScroll(bool on);
    int GetScrollPos() const { return m_scrollPos; }
    int GetScrollRange() const { return m_scrollRange; }
    void SetScrollPos(int pos);
    // Scrolls so that `control` (a child) is fully visible.
    void EnsureVisible(CControlUI* control);

    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    void SetVisible(bool visible) override;
    void SetInternVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void SetPos(const Rect& rc) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(IRenderCanvas& canvas, const Rect& dirty) override;
    CControlUI* FindControlAt(Point pt) override;
    CControlUI* FindControl(const std::function<bool(CControlUI*)>& visit) override;

protected:
    // Area for children: the item rectangle inside the inset, without the scroll bar.
    Rect ChildArea() const;
    // Lays out float children relative to the container.
    void SetFloatPos(CControlUI* child);
    // Applies the content height found by a layout to the scroll range and returns the
    // vertical offset to shift children by.
    int ApplyContentHeight(int contentHeight, int available);
    static constexpr int kScrollBarWidth = 8;

    std::vector<CControlUI*> m_items;
    Rect m_inset;
    int m_childPadding = 0;
    bool m_vscroll = false;
    int m_scrollPos = 0;
    int m_scrollRange = 0;
    ImageDesc m_scrollThumbImage;  // drawn instead of the plain thumb when set
    Color m_disabledCover = 0;     // laid over the children while disabled ("disabledcover")
};

// Children stacked top to bottom; those without a fixed height share what is left.
class CVerticalLayoutUI : public CContainerUI {
public:
    std::string_view GetClass() const override { return "VerticalLayout"; }
    void SetPos(const Rect& rc) override;
};

// Children side by side, left to right; those without a fixed width share what is left.
class CHorizontalLayoutUI : public CContainerUI {
public:
    std::string_view GetClass() const override { return "HorizontalLayout"; }
    void SetPos(const Rect& rc) override;
};

// Shows one child at a time.
class CTabLayoutUI : public CContainerUI {
public:
    std::string_view GetClass() const override { return "TabLayout"; }
    int GetCurSel() const { return m_curSel; }
    // Shows child `index`; returns false for an index out of range.
    bool SelectItem(int index);
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    void RemoveAll() override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void SetPos(const Rect& rc) override;

private:
    void ShowOnly(int index);
    int m_curSel = -1;
    int m_pendingSel = -1;
};

}  // namespace ui
