/*
 * Shows a tree as a flat list of indented lines. Node objects under m_root hold each entry's
 * level, text, parent, children and line element, and NodeAt maps a line back to its node. A run
 * of selected lines spans from m_anchor to the current line; Shift on a click or list key sets
 * m_extending, which SelectItem reads to keep the old anchor. Mouse-wheel turns start an eased
 * scroll that a timer plays out step by step through kick, tick and stopScrolling.
 */
#include "screens/macros/MacroListUI.h"

#include <algorithm>
#include <cmath>

#include "ui/PaintManager.h"

namespace {

// A line of the list: a press with Shift held extends the list's run of selected lines.
class MacroListLine final : public ui::CListLabelElementUI {
public:
    // The line keeps a reference to its list so a press can switch run extension on and off around
    // the base handling.
    explicit MacroListLine(MacroListUI& list) : m_list(list) {}
    void DoEvent(ui::TEventUI& event) override {
        const bool press =
            event.Type == ui::EventType::ButtonDown || event.Type == ui::EventType::RButtonDown;
        // A right click inside the run keeps it, so its menu acts on the whole run.
        if (event.Type == ui::EventType::RButtonDown && IsSelected())
            return;
        if (press)
            m_list.SetExtending((event.wKeyState & ui::kStateShift) != 0);
        ui::CListLabelElementUI::DoEvent(event);
        if (press)
            m_list.SetExtending(false);
    }

private:
    MacroListUI& m_list;
};

}  // namespace

MacroListUI::MacroListUI() {
    // The hidden root is always expanded, so top-level nodes are never hidden by it.
    m_root.expanded = true;
}

std::string MacroListUI::markupFor(const Node& node) {
    // Each level adds one "<x 24>" tag after the leading "<x 6>", so a level-2 node's text follows
    // "<x 6><x 24><x 24>".
    std::string text = "<x 6>";
    for (int i = 0; i < node.level; ++i)
        text += "<x 24>";
    return text + node.text;
}

MacroListUI::Node* MacroListUI::lastDescendant(Node* node) {
    // Follows the last child down to the deepest last entry; a node without children is its own
    // result.
    while (!node->children.empty())
        node = node->children.back().get();
    return node;
}

bool MacroListUI::AddAt(ui::CControlUI* control, int index) {
    // Only label lines are accepted; InsertNode deletes a refused line and returns null.
    if (!dynamic_cast<ui::CListLabelElementUI*>(control))
        return false;
    return ui::CListUI::AddAt(control, index);
}

MacroListUI::Node* MacroListUI::AddNode(std::string_view text, Node* parent) {
    if (!parent)
        parent = &m_root;
    // The new node goes after the parent's whole subtree; an empty list starts at 0.
    Node* last = lastDescendant(parent);
    const int position = last == &m_root ? GetCount() : GetItemIndex(last->element) + 1;
    return InsertNode(text, position, parent);
}

MacroListUI::Node* MacroListUI::InsertNode(std::string_view text, int position, Node* parent) {
    if (!parent)
        parent = &m_root;
    // Out-of-range positions are clamped into the list, from 0 up to the end.
    position = std::clamp(position, 0, GetCount());
    auto node = std::make_unique<Node>();
    // Top-level nodes get level 1, one deeper per generation.
    node->level = parent->level + 1;
    node->text = std::string(text);
    node->parent = parent;
    // Only top-level nodes start expanded; deeper ones start collapsed.
    node->expanded = parent == &m_root;
    auto* element = new MacroListLine(*this);
    element->SetText(markupFor(*node));
    node->element = element;
    if (!AddAt(element, position)) {
        delete element;
        return nullptr;
    }
    // A child of a collapsed or hidden parent starts hidden.
    if (parent != &m_root && (!parent->expanded || !parent->element->IsOwnVisible()))
        element->SetVisible(false);
    // Children keep the list order among themselves.
    auto& siblings = parent->children;
    // After the insert, every later sibling has moved past `position`, so the first such sibling
    // marks the slot.
    auto at = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& s) { return GetItemIndex(s->element) > position; });
    return siblings.insert(at, std::move(node))->get();
}

MacroListUI::Node* MacroListUI::NodeAt(int position) const {
    ui::CControlUI* element = GetItemAt(position);
    // An index with no line gives null before any node is searched.
    if (!element)
        return nullptr;
    // Depth-first search over the small trees the pages keep.
    std::vector<const Node*> pending{&m_root};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (n->element == element)
            return const_cast<Node*>(n);
        for (const auto& c : n->children)
            pending.push_back(c.get());
    }
    return nullptr;
}

bool MacroListUI::RemoveNode(int position) {
    Node* node = NodeAt(position);
    if (!node)
        return false;
    // Collects the node and every descendant, breadth-first, before anything is freed.
    std::vector<Node*> doomed{node};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (const auto& c : doomed[i]->children)
            doomed.push_back(c.get());
    // The lines are removed while the nodes still exist; erasing from the parent then frees the
    // whole subtree.
    for (Node* n : doomed)
        Remove(n->element);
    auto& siblings = node->parent->children;
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == node; }));
    return true;
}

void MacroListUI::RemoveAllNodes() {
    // The list lines go first, then every node owned under the root.
    RemoveAll();
    m_root.children.clear();
}

int MacroListUI::SelectionFirst() const {
    if (m_curSel < 0)
        return -1;
    // Without an anchor the run is the current line alone.
    return m_anchor >= 0 ? std::min(m_anchor, m_curSel) : m_curSel;
}

int MacroListUI::SelectionLast() const {
    if (m_curSel < 0)
        return -1;
    return m_anchor >= 0 ? std::max(m_anchor, m_curSel) : m_curSel;
}

void MacroListUI::markRun(bool selected) {
    const int first = SelectionFirst(), last = SelectionLast();
    // The current line is skipped because the base SelectItem selects it; the others get their
    // mark here.
    for (int i = std::max(first, 0); i <= last; ++i)
        if (i != m_curSel)
            if (auto* line = dynamic_cast<ui::CListElementUI*>(GetItemAt(i)))
                line->Select(selected);
}

bool MacroListUI::SelectItem(int index, bool takeFocus, bool notify) {
    // Extension needs Shift, a current line and a real target.
    const bool extend = m_extending && m_curSel >= 0 && index >= 0;
    const int anchor = extend ? (m_anchor >= 0 ? m_anchor : m_curSel) : index;
    // The old run is cleared before the base selection moves.
    markRun(false);
    const bool done = ui::CListUI::SelectItem(index, takeFocus, notify);
    // If no line ended up selected the anchor is cleared; otherwise it is clamped into the list.
    m_anchor = m_curSel >= 0 ? std::clamp(anchor, 0, GetCount() - 1) : -1;
    markRun(true);
    Invalidate();
    return done;
}

void MacroListUI::SelectRange(int anchor, int last) {
    // Makes `anchor` current, then extends to `last`, notifying only once at the end.
    SelectItem(anchor, false, false);
    m_extending = true;
    SelectItem(last, false, true);
    m_extending = false;
}

bool MacroListUI::Remove(ui::CControlUI* control) {
    // Lines move up: the run starts again from the selected line.
    markRun(false);
    const bool removed = ui::CListUI::Remove(control);
    // The run collapses to the current line alone.
    m_anchor = m_curSel;
    return removed;
}

void MacroListUI::RemoveAll() {
    ui::CListUI::RemoveAll();
    // Nothing is selected afterwards, so no anchor remains.
    m_anchor = -1;
}

void MacroListUI::DoEvent(ui::TEventUI& event) {
    if (event.Type == ui::EventType::KeyDown) {
        // Shift with the list keys extends the run as Shift with a click does.
        m_extending = (event.wKeyState & ui::kStateShift) != 0;
        ui::CListUI::DoEvent(event);
        m_extending = false;
        return;
    }
    const bool mouseEvent = event.Type != ui::EventType::Timer && event.Type != ui::EventType::KeyDown &&
                            event.Type != ui::EventType::KeyUp && event.Type != ui::EventType::Char &&
                            event.Type != ui::EventType::SetFocus && event.Type != ui::EventType::KillFocus;
    // With the mouse disabled, pointer events go to the parent; key, timer and focus events are
    // still handled here.
    if (!IsMouseEnabled() && mouseEvent) {
        if (m_parent)
            m_parent->DoEvent(event);
        return;
    }
    if (event.Type == ui::EventType::ScrollWheel) {
        // A positive wheel value scrolls up.
        kick(event.wParam > 0);
        return;
    }
    // Only this list's scroll timer is taken; other timers go to the base list.
    if (event.Type == ui::EventType::Timer && static_cast<unsigned>(event.wParam) == kScrollTimer) {
        tick();
        return;
    }
    ui::CListUI::DoEvent(event);
}

void MacroListUI::kick(bool up) {
    // Keeps the part of the current push still to come: with 4 of 10 steps left and delta 8, that
    // is (0.4²)·8 = 1.28, truncated to 1.
    const int carried =
        m_totalSteps == 0 ? 0 : static_cast<int>(std::pow(double(m_stepsLeft) / m_totalSteps, 2) * m_delta);
    // A turn against the current direction pushes 12 instead of 8, so it first cancels the motion
    // left over.
    if (up)
        m_delta = carried + (m_delta < 0 ? 12 : 8);
    else
        m_delta = carried - (m_delta > 0 ? 12 : 8);
    m_delta = std::clamp(m_delta, -100, 100);
    // Steps grow with the square root of the push: delta 8 gives 5·2 = 10 steps, and the limit of
    // 100 gives 50.
    m_totalSteps = m_stepsLeft = 5u * static_cast<unsigned>(std::sqrt(double(std::abs(m_delta))));
    if (m_manager)
        m_manager->SetTimer(this, kScrollTimer, kScrollPeriodMs);
}

void MacroListUI::tick() {
    if (m_stepsLeft > 0 && m_totalSteps > 0) {
        --m_stepsLeft;
        // The step shrinks with the square of the steps left: delta 8 with 9 of 10 left gives
        // 6.48, truncated to 6, and the last steps round to 0.
        const int f = static_cast<int>(std::pow(double(m_stepsLeft) / m_totalSteps, 2) * m_delta);
        const int pos = GetScrollPos();
        // Positive steps move up until the top; negative ones move down until the range end. A
        // zero step, or reaching an edge, ends the scroll.
        if ((f >= 1 && pos != 0) || (f < 0 && pos < GetScrollRange())) {
            SetScrollPos(pos - f);
            return;
        }
    }
    stopScrolling();
}

void MacroListUI::stopScrolling() {
    // Clears the push and the steps, so the next kick starts fresh.
    m_delta = 0;
    m_totalSteps = m_stepsLeft = 0;
    if (m_manager)
        m_manager->KillTimer(this, kScrollTimer);
}
