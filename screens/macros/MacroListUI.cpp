#include "screens/macros/MacroListUI.h"

#include <algorithm>
#include <cmath>

#include "ui/PaintManager.h"

MacroListUI::MacroListUI() {
    m_root.expanded = true;
}

std::string MacroListUI::markupFor(const Node& node) {
    std::string text = "<x 6>";
    for (int i = 0; i < node.level; ++i)
        text += "<x 24>";
    return text + node.text;
}

MacroListUI::Node* MacroListUI::lastDescendant(Node* node) {
    while (!node->children.empty())
        node = node->children.back().get();
    return node;
}

bool MacroListUI::AddAt(ui::CControlUI* control, int index) {
    if (!dynamic_cast<ui::CListLabelElementUI*>(control))
        return false;
    return ui::CListUI::AddAt(control, index);
}

MacroListUI::Node* MacroListUI::AddNode(std::string_view text, Node* parent) {
    if (!parent)
        parent = &m_root;
    Node* last = lastDescendant(parent);
    const int position = last == &m_root ? GetCount() : GetItemIndex(last->element) + 1;
    return InsertNode(text, position, parent);
}

MacroListUI::Node* MacroListUI::InsertNode(std::string_view text, int position, Node* parent) {
    if (!parent)
        parent = &m_root;
    position = std::clamp(position, 0, GetCount());
    auto node = std::make_unique<Node>();
    node->level = parent->level + 1;
    node->text = std::string(text);
    node->parent = parent;
    node->expanded = parent == &m_root;
    auto* element = new ui::CListLabelElementUI;
    element->SetText(markupFor(*node));
    node->element = element;
    if (!AddAt(element, position)) {
        delete element;
        return nullptr;
    }
    if (parent != &m_root && (!parent->expanded || !parent->element->IsOwnVisible()))
        element->SetVisible(false);
    // Children keep the list order among themselves.
    auto& siblings = parent->children;
    auto at = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& s) { return GetItemIndex(s->element) > position; });
    return siblings.insert(at, std::move(node))->get();
}

MacroListUI::Node* MacroListUI::NodeAt(int position) const {
    ui::CControlUI* element = GetItemAt(position);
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
    std::vector<Node*> doomed{node};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (const auto& c : doomed[i]->children)
            doomed.push_back(c.get());
    for (Node* n : doomed)
        Remove(n->element);
    auto& siblings = node->parent->children;
    siblings.erase(
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == node; }));
    return true;
}

void MacroListUI::RemoveAllNodes() {
    RemoveAll();
    m_root.children.clear();
}

void MacroListUI::DoEvent(ui::TEventUI& event) {
    const bool mouseEvent = event.Type != ui::EventType::Timer && event.Type != ui::EventType::KeyDown &&
                            event.Type != ui::EventType::KeyUp && event.Type != ui::EventType::Char &&
                            event.Type != ui::EventType::SetFocus && event.Type != ui::EventType::KillFocus;
    if (!IsMouseEnabled() && mouseEvent) {
        if (m_parent)
            m_parent->DoEvent(event);
        return;
    }
    if (event.Type == ui::EventType::ScrollWheel) {
        kick(event.wParam > 0);
        return;
    }
    if (event.Type == ui::EventType::Timer && static_cast<unsigned>(event.wParam) == kScrollTimer) {
        tick();
        return;
    }
    ui::CListUI::DoEvent(event);
}

void MacroListUI::kick(bool up) {
    const int carried =
        m_totalSteps == 0 ? 0 : static_cast<int>(std::pow(double(m_stepsLeft) / m_totalSteps, 2) * m_delta);
    if (up)
        m_delta = carried + (m_delta < 0 ? 12 : 8);
    else
        m_delta = carried - (m_delta > 0 ? 12 : 8);
    m_delta = std::clamp(m_delta, -100, 100);
    m_totalSteps = m_stepsLeft = 5u * static_cast<unsigned>(std::sqrt(double(std::abs(m_delta))));
    if (m_manager)
        m_manager->SetTimer(this, kScrollTimer, kScrollPeriodMs);
}

void MacroListUI::tick() {
    if (m_stepsLeft > 0 && m_totalSteps > 0) {
        --m_stepsLeft;
        const int f = static_cast<int>(std::pow(double(m_stepsLeft) / m_totalSteps, 2) * m_delta);
        const int pos = GetScrollPos();
        if ((f >= 1 && pos != 0) || (f < 0 && pos < GetScrollRange())) {
            SetScrollPos(pos - f);
            return;
        }
    }
    stopScrolling();
}

void MacroListUI::stopScrolling() {
    m_delta = 0;
    m_totalSteps = m_stepsLeft = 0;
    if (m_manager)
        m_manager->KillTimer(this, kScrollTimer);
}
