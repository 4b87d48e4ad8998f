// The navigation actions on a navigate tree of a top item with three children, the first of
// which has one child of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/NavigateAction.h"
#include "menuframework/Tree.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;

// Logs its item's name and the record it was run with.
class RunLogAction : public Action {
public:
    // The log is held by reference and shared by the actions of one menu, so the order of its
    // entries is the order of the runs across items. It has to outlive the action.
    RunLogAction(std::vector<std::string>& log, std::string item) : m_log(log), m_item(std::move(item)) {}
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        m_log.push_back(m_item);
        // Stores a copy, so the record can still be checked after the navigation action that built
        // it has returned.
        received.push_back(event);
        return true;
    }
    std::vector<EventData> received;

private:
    std::vector<std::string>& m_log;
    std::string m_item;
};

struct NavigateMenu {
    // Parents are inserted before their children, as each insert needs the parent's handle: the
    // top, then its three children, then the one child of items[0].
    NavigateMenu() {
        top = tree.insertChildItemLast(system, nullptr);
        for (TreeObject*& item : items) item = tree.insertChildItemLast(system, top);
        deep = tree.insertChildItemLast(system, items[0]);
        // items[1] gets no action. The addresses are valid here because members are constructed
        // before the constructor's body runs.
        const std::pair<TreeObject*, RunLogAction*> bound[] = {
            {top, &topAction}, {items[0], &firstAction}, {items[2], &lastAction}, {deep, &deepAction}};
        // The cast is unchecked and relies on a NavigateTree holding NavigateTreeObject items.
        for (auto [item, action] : bound) static_cast<NavigateTreeObject*>(item)->m_action = action;
        tree.setFocusItem(top);
    }
    // The name of an item.
    std::string nameOf(TreeObject* item) const {
        // Compares handles by identity, so a failed expectation prints a readable name. Null gives
        // "none" and a handle from elsewhere "?".
        if (item == top) return "top";
        if (item == deep) return "deep";
        for (int i = 0; i < 3; ++i) {
            if (item == items[i]) return "item" + std::to_string(i);
        }
        return item == nullptr ? "none" : "?";
    }

    menutest::PictureSystem system;
    NavigateTree tree;
    TreeObject* top;
    TreeObject* items[3];
    TreeObject* deep;
    // Must stay declared above the actions: members are initialised in order of declaration, and
    // each action binds a reference to this log.
    std::vector<std::string> log;
    RunLogAction topAction{log, "top"}, firstAction{log, "item0"}, lastAction{log, "item2"}, deepAction{log, "deep"};
};

// Two positions are followed: the current item (the focus handle) and the top's focused child.
// With the top current, the sibling actions move the focused child and leave the current item
// alone, while the parent and child actions move the current item.
TEST(MenuNavigateActions, MovesAndRunsOnTheTree) {
    NavigateNextSiblingAction next;
    NavigatePreviousSiblingAction previous;
    NavigateFirstSiblingAction first;
    NavigateLastSiblingAction last;
    NavigateSiblingIndexAction index0, index2, index5;
    index2.m_index = 2;
    // Out of range for three children. Its case starts from child 1, so a clamp to the last child
    // or a fall back to the first would both show.
    index5.m_index = 5;
    NavigateParentAction parent;
    NavigateChildAction child;
    NavigateRunAction run;
    NavigateRunAndChildAction runAndChild;
    NavigateChildAndRunAction childAndRun;
    NavigateParentAndRunAction parentAndRun;
    NavigateAction plain;
    struct Case {
        const char* what;
        NavigateAction* action;
        // Must be spelled as nameOf() gives it; a name that matches no item leaves the focus on
        // the top.
        const char* current;  // the current item before: "top", "item0", "item2" or "deep"
        int selected;         // the top's focused child before
        const char* currentAfter;
        const char* selectedAfter;  // the top's focused child after
        const char* ran;            // the items run, in order
    };
    // The ran column shows the order of move and run. From the top, "run and child" logs "top" and
    // then moves to item0; from item0, "child and run" moves to deep first and logs "deep". On the
    // leaf item2 the first still runs, the second does not.
    const Case cases[] = {
        {"next on the last child stays", &next, "top", 2, "top", "item2", ""},
        {"next from the first", &next, "top", 0, "top", "item1", ""},
        {"previous on the first child stays", &previous, "top", 0, "top", "item0", ""},
        {"first", &first, "top", 2, "top", "item0", ""},
        {"last", &last, "top", 0, "top", "item2", ""},
        {"sibling index 2", &index2, "top", 0, "top", "item2", ""},
        {"sibling index 5 of three changes nothing", &index5, "top", 1, "top", "item1", ""},
        {"sibling index 0", &index0, "top", 2, "top", "item0", ""},
        {"child", &child, "top", 0, "item0", "item0", ""},
        {"parent", &parent, "item0", 0, "top", "item0", ""},
        {"parent at the top stays", &parent, "top", 1, "top", "item1", ""},
        {"run", &run, "top", 1, "top", "item1", "top"},
        {"run and child", &runAndChild, "top", 0, "item0", "item0", "top"},
        {"run and child on a leaf runs and stays", &runAndChild, "item2", 2, "item2", "item2", "item2"},
        {"child and run", &childAndRun, "item0", 0, "deep", "item0", "deep"},
        {"child and run on a leaf runs nothing", &childAndRun, "item2", 2, "item2", "item2", ""},
        {"parent and run", &parentAndRun, "deep", 0, "item0", "item0", "item0"},
        {"parent and run at the top runs nothing", &parentAndRun, "top", 0, "top", "item0", ""},
        {"a plain navigate action does nothing", &plain, "top", 0, "top", "item0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavigateMenu m;
        // Done while the top is still the current item, so the index picks among the top's
        // children; the focus moves to the case's item afterwards.
        m.tree.moveFocusIndex(c.selected);
        ASSERT_EQ(Tree::child(m.top), m.items[c.selected]);
        for (TreeObject* item : {m.top, m.items[0], m.items[1], m.items[2], m.deep}) {
            if (m.nameOf(item) == c.current) m.tree.setFocusItem(item);
        }
        // The actions live through the whole test but the menu for one round, so the pointer is
        // set here and cleared before the menu goes.
        c.action->m_actionTree = &m.tree;
        Rectangle area;
        Mode mode(2, 2, true);
        EventData press;
        press.eventType = EventData::ButtonPress;
        // Value 9 and input 3 differ from what the run items must receive (Select, 1, input 0),
        // which proves that the run gets a record of its own and not this press.
        press.value0 = 9;
        press.inputIndex = 3;
        // False is expected even where an item ran and its own action returned true.
        EXPECT_FALSE(c.action->onEvent(m.system, area, mode, press));
        EXPECT_EQ(m.nameOf(m.tree.focusHandle()), c.currentAfter);
        EXPECT_EQ(m.nameOf(Tree::child(m.top)), c.selectedAfter);
        std::string ran;
        for (const std::string& item : m.log) ran += ran.empty() ? item : " " + item;
        EXPECT_EQ(ran, c.ran);
        for (RunLogAction* a : {&m.topAction, &m.firstAction, &m.lastAction, &m.deepAction}) {
            for (const EventData& e : a->received) {
                EXPECT_EQ(e.eventType, EventData::ButtonPress);
                EXPECT_EQ(e.value0, static_cast<float>(Button::Select));
                EXPECT_EQ(e.value1, 1.0f);
                EXPECT_EQ(e.inputIndex, 0);
            }
        }
        c.action->m_actionTree = nullptr;
    }
}

TEST(MenuNavigateActions, WithoutANavigateTreeNothingMoves) {
    NavigateMenu m;
    // A plain Tree, not a NavigateTree: the actions must treat it like a null tree and neither
    // move nor run anything.
    Tree other;
    NavigateRunAndChildAction runAndChild;
    NavigateNextSiblingAction next;
    Rectangle area;
    Mode mode(2, 2, true);
    EventData press;
    // The cast gives both list entries the type Tree*, which the braced list needs to deduce its
    // element type.
    for (Tree* tree : {static_cast<Tree*>(nullptr), &other}) {
        runAndChild.m_actionTree = tree;
        next.m_actionTree = tree;
        EXPECT_FALSE(runAndChild.onEvent(m.system, area, mode, press));
        EXPECT_FALSE(next.onEvent(m.system, area, mode, press));
    }
    EXPECT_EQ(m.tree.focusHandle(), m.top);
    EXPECT_EQ(Tree::child(m.top), m.items[0]);
    EXPECT_TRUE(m.log.empty());
}

}  // namespace
