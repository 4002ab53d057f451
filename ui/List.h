#pragma once
#include <functional>

#include "ui/Container.h"
#include "ui/Label.h"

namespace ui {

class CListElementUI;

// How a list (or combo, or tree) draws its items; items read it from their owner.
struct ListInfo {
    int font = -1;
    unsigned textStyle = kAlignLeft | kAlignVCenter | kSingleLine;
    Rect textPadding{4, 0, 4, 0};
    Color textColor = 0xFF000000;
    Color bkColor = 0;
    Color hotTextColor = 0;
    Color hotBkColor = 0;
    Color selectedTextColor = 0;
    Color selectedBkColor = 0;
    Color disabledTextColor = 0xFF9AA0A6;
    int itemHeight = 24;
    bool showHtml = false;
    // Drawn over the item's background when hot or selected (e.g. a rounded highlight).
    ImageDesc hotImage;
    ImageDesc selectedImage;
    // Applies an "item..." attribute; false when the name is not one of them.
    bool SetAttribute(std::string_view name, std::string_view value);
};

// Something that owns selectable list elements.
class IListOwnerUI {
public:
    virtual ~IListOwnerUI() = default;
    virtual const ListInfo& GetListInfo() const = 0;
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int index, bool takeFocus = false, bool notify = true) = 0;
    // An element was clicked (already selected by then).
    virtual void OnItemClick(CListElementUI* item) = 0;
};

// The item a navigation key selects in a vertical run of `count` items, moving over
// items `selectable` refuses (hidden, disabled): Up/Down one, Page Up/Down ten, Home/End
// to the ends. Returns `current` when the key moves nothing, -2 when it is no list key.
int ListKeyTarget(uint32_t key, int current, int count, const std::function<bool(int)>& selectable);

// A scrolling vertical list of elements with one selected item.
// Selecting sends "itemselect" (wParam: new index, lParam: previous index); a click on an
// element also sends "itemclick" from the element; a right click sends "menu" from the
// list with the pointer position.
// From the keyboard, the list keys select (as pressing on an item does) and Space or
// Enter then sends "itemclick" (as releasing does).
class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    CListUI();
    std::string_view GetClass() const override { return "List"; }
    bool IsTabStop() const override { return m_keyboardEnabled; }

    const ListInfo& GetListInfo() const override { return m_info; }
    ListInfo& ListInfoRef() { return m_info; }
    int GetCurSel() const override { return m_curSel; }
    bool SelectItem(int index, bool takeFocus = false, bool notify = true) override;
    void OnItemClick(CListElementUI* item) override;

    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    void RemoveAll() override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void DoEvent(TEventUI& event) override;

protected:
    void ReindexFrom(int index);

    ListInfo m_info;
    int m_curSel = -1;
};

// Base of list items: knows its owner and index and draws the owner's item look.
class CListElementUI : public CLabelUI {
public:
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    IListOwnerUI* GetOwner() const { return m_owner; }
    void SetOwner(IListOwnerUI* owner) { m_owner = owner; }
    bool IsSelected() const { return m_selected; }
    virtual void Select(bool selected);

    Size EstimateSize(Size available) override;
    void DoEvent(TEventUI& event) override;
    void PaintBkColor(IRenderCanvas& canvas) override;
    void PaintStatusImage(IRenderCanvas& canvas) override;
    void PaintText(IRenderCanvas& canvas) override;

protected:
    Color CurrentTextColor() const override;

    IListOwnerUI* m_owner = nullptr;
    int m_index = -1;
    bool m_selected = false;
};

// A list element that shows one line of text.
class CListLabelElementUI : public CListElementUI {
public:
    std::string_view GetClass() const override { return "ListLabelElement"; }
};

}  // namespace ui
