#pragma once
// The list that shows the events of one macro (layout tag "MacroList"). Each line is a list
// label element with a node beside it carrying the event's type and value; the macro pages
// use only level-0 nodes, so list position i is event i. Only list label elements may be
// added: anything else is refused and leaves the list unchanged.
//
// The wheel scrolls smoothly: each notch kicks `delta` (8, or 12 when it reverses the
// direction, plus what is left of the previous kick), and timer 10 moves the list by a
// share of `delta` that shrinks quadratically over 5 x sqrt(|delta|) ticks of 50 ms.

#include <memory>
#include <string>
#include <vector>

#include "ui/List.h"

class MacroListUI : public ui::CListUI {
public:
    struct Node {
        int level = -1;  // the root is -1
        bool expanded = false;
        std::string text;
        ui::CListLabelElementUI* element = nullptr;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        int type = 0;
        int value = 0;
    };

    static constexpr unsigned kScrollTimer = 10;
    static constexpr unsigned kScrollPeriodMs = 50;

    MacroListUI();
    std::string_view GetClass() const override { return "MacroList"; }

    // Appends a line for `text` after the parent's last descendant; the caller sets its
    // type and value.
    Node* AddNode(std::string_view text, Node* parent = nullptr);
    // As AddNode, at list position `position` (clamped to the list).
    Node* InsertNode(std::string_view text, int position, Node* parent = nullptr);
    // Removes the line at `position` with its node and the node's children.
    bool RemoveNode(int position);
    void RemoveAllNodes();

    Node* NodeAt(int position) const;
    int NodeCount() const { return GetCount(); }

    // A run of lines: a click or an arrow key with Shift held selects every line from the
    // one selected before (the anchor) to the new one. Selecting without Shift starts a new
    // run of one line. First and last line of the run; both -1 when nothing is selected.
    int SelectionFirst() const;
    int SelectionLast() const;
    // Selects lines `anchor` .. `last` (in either order) as Shift with a click would.
    void SelectRange(int anchor, int last);
    bool SelectItem(int index, bool takeFocus = false, bool notify = true) override;
    bool Remove(ui::CControlUI* control) override;
    void RemoveAll() override;
    // The element of a line tells the list whether Shift was held when it was pressed.
    void SetExtending(bool extending) { m_extending = extending; }

    bool AddAt(ui::CControlUI* control, int index) override;
    void DoEvent(ui::TEventUI& event) override;

    // Smooth-scroll state, for the paint of tests and for nothing else.
    int ScrollDelta() const { return m_delta; }
    unsigned ScrollSteps() const { return m_totalSteps; }
    unsigned ScrollStepsLeft() const { return m_stepsLeft; }

private:
    static std::string markupFor(const Node& node);
    Node* lastDescendant(Node* node);
    void kick(bool up);
    void tick();
    void stopScrolling();
    void markRun(bool selected);

    Node m_root;
    int m_delta = 0;
    unsigned m_totalSteps = 0;
    unsigned m_stepsLeft = 0;
    int m_anchor = -1;
    bool m_extending = false;
};
