#pragma once
#include "ui/Button.h"
#include "ui/Container.h"
#include "ui/List.h"

namespace ui {

// A closed box showing the selected item's text; a click asks the window's host to open
// the drop-down list of its items. Choosing an item (SelectItem) sends "itemselect"
// (wParam: new index, lParam: previous index). The items are list label elements held by
// the combo but not laid out inside it.
class CComboUI : public CContainerUI, public IListOwnerUI {
public:
    std::string_view GetClass() const override { return "Combo"; }
    bool IsTabStop() const override { return m_keyboardEnabled; }

    const ListInfo& GetListInfo() const override { return m_info; }
    int GetCurSel() const override { return m_curSel; }
    bool SelectItem(int index, bool takeFocus = false, bool notify = true) override;
    void OnItemClick(CListElementUI* item) override;
    std::string GetText() const override;
    Size GetDropBoxSize() const;
    // The font and padding (at the window's scale) of the shown item's text. An item with a
    // font of its own (a language name in its script) shows in it; others in the combo's.
    int GetFont() const { return m_font; }
    int GetShownFont(int index = -2) const;
    Rect GetTextPadding() const;
    bool IsDropped() const { return m_dropped; }
    // The host tells the combo when its list opens and closes.
    void SetDropped(bool dropped);

    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control) override;
    void RemoveAll() override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void SetPos(const Rect& rc) override;
    void DoEvent(TEventUI& event) override;
    bool Activate() override;
    // The item a list key (Up/Down, Page Up/Down, Home/End) moves to from `from`, passing over
    // disabled items; the closed box and the open list both move by it. -2: no list key.
    int KeyTarget(uint32_t key, int from) const;
    void DoPaint(IRenderCanvas& canvas, const Rect& dirty) override;
    CControlUI* FindControlAt(Point pt) override;

private:
    void Reindex();

    ListInfo m_info;
    int m_curSel = -1;
    int m_pendingSel = -1;
    bool m_dropped = false;
    int m_font = -1;
    Color m_textColor = 0xFF000000;
    Color m_disabledTextColor = 0xFF9AA0A6;
    Rect m_textPadding{6, 0, 6, 0};
    Size m_dropBox{0, 150};
    ImageDesc m_normalImage, m_hotImage, m_pushedImage, m_disabledImage;
};

}  // namespace ui
