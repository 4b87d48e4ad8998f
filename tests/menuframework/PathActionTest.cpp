// The actions that send path nodes to pages, push and pop their history, and move the pointer to
// data coordinates or onto the n-th tab stop.
#include <gtest/gtest.h>

#include <string>

#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/LayoutNode.h"
#include "menuframework/PathAction.h"
#include "menuframework/PathNode.h"
#include "menuframework/TabstopNode.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;

bool run(System& system, Action& action) {
    Rectangle rectangle;
    Mode mode;
    EventData event;
    event.eventType = EventData::ButtonPress;
    event.value0 = Button::Select;
    return action.onEvent(system, rectangle, mode, event);
}

TEST(MenuPathActions, PushesAndPopsWalkTheHistoryOneEntryAtATime) {
    menutest::FileSystem system;
    menutest::Log log;
    menutest::LogPage x(log, "X"), b(log, "B");
    StackPathNode path;
    path.setNextNode(0, &x);
    PushPathAction push;
    push.m_pathNode = &path;
    push.m_destination = &b;
    PopPathAction pop;
    pop.m_pathNode = &path;
    // Pushing B from X, twice: X, then B (the page asked for is pushed unless it is the top).
    EXPECT_FALSE(run(system, push));
    EXPECT_FALSE(run(system, push));
    ASSERT_EQ(path.stackSize(), 2);
    EXPECT_EQ(path.stackPage(0), &b);
    EXPECT_EQ(path.stackPage(1), &x);
    EXPECT_EQ(path.getNodeIn(), &b);
    // The first pop asks for B again, which changes nothing; the second returns to X.
    EXPECT_FALSE(run(system, pop));
    EXPECT_EQ(path.stackSize(), 1);
    EXPECT_EQ(path.getNodeIn(), &b);
    EXPECT_FALSE(run(system, pop));
    EXPECT_EQ(path.stackSize(), 0);
    EXPECT_EQ(path.getNodeIn(), &x);
    EXPECT_FALSE(run(system, pop));
    EXPECT_EQ(path.getNodeIn(), &x);

    // A set-path action: its times reach the switch; a plain node in the path node's place, or
    // a stack action on a plain path node, does nothing.
    SetPathAction set(&path, &b);
    set.setTimes(0.5f, 0.25f, 0, 0);
    EXPECT_FALSE(run(system, set));
    EXPECT_EQ(path.getNodeIn(), &b);
    ASSERT_TRUE(path.iterateUpdate(system, system.mode(), system.clipRect(), 0.125f));
    EXPECT_FLOAT_EQ(path.inValue(), 0.25f);
    EXPECT_FLOAT_EQ(path.outValue(), 0.5f);
    Node plain;
    PathNode unstacked;
    unstacked.setNextNode(0, &x);
    SetPathAction wrong;
    wrong.m_pathNode = &plain;
    wrong.m_destination = &b;
    EXPECT_FALSE(run(system, wrong));
    push.m_pathNode = &unstacked;
    EXPECT_FALSE(run(system, push));
    EXPECT_EQ(unstacked.getNodeIn(), &x);
}

// Three transform nodes 100 units apart, each with a tab stop as its child; the middle one is a
// variable tab stop whose variable is 0.
struct TabstopRow {
    menutest::FileSystem system;
    FloatData zero{0};
    TransformNode transforms[3];
    TabstopNode first, third;
    VariableTabstopNode second;

    TabstopRow() {
        system.setSize(800, 600);
        system.init();
        second.m_variable = &zero;
        TabstopNode* stops[3] = {&first, &second, &third};
        for (int i = 0; i < 3; ++i) {
            transforms[i].position() = Coordinate2(100.0f * static_cast<float>(i), 0);
            transforms[i].size() = Coordinate2(20, 10);
            transforms[i].transformedNode() = stops[i];
            if (i < 2) transforms[i].setNextNode(0, &transforms[i + 1]);
        }
        system.firstNode() = &transforms[0];
    }
    ~TabstopRow() {
        system.firstNode() = nullptr;
        system.exit();
    }
    // The centre of tab stop i.
    static Coordinate2 centre(int i) { return Coordinate2(-390.0f + 100.0f * static_cast<float>(i), -295); }
};

TEST(MenuPathActions, TheTabstopActionCountsEveryTabstopAndTheFocusActionKeepsAMissingCoordinate) {
    struct Row {
        bool hasData;
        float index;
        int expected;  // the tab stop the pointer lands on; -1 it stays
    };
    const Row rows[] = {
        {true, 1.9f, 1}, {true, -0.5f, 0}, {true, 2, 2}, {false, 0, 0}, {true, 3, -1}, {true, -1, -1}, {true, -7, -1},
    };
    for (const Row& row : rows) {
        TabstopRow t;
        t.system.pointerMove(5, 7);
        FloatData index(row.index);
        SetTabstopAction action;
        if (row.hasData) action.m_index = &index;
        EXPECT_FALSE(run(t.system, action));
        const Coordinate2 want = row.expected < 0 ? Coordinate2(5, 7) : TabstopRow::centre(row.expected);
        EXPECT_EQ(t.system.pointerPosition().x, want.x) << row.index;
        EXPECT_EQ(t.system.pointerPosition().y, want.y) << row.index;
    }

    menutest::FileSystem system;
    system.init();
    system.pointerMove(5, 7);
    FloatData y(-40);
    SetFocusAction focus;
    focus.m_y = &y;
    EXPECT_FALSE(run(system, focus));
    EXPECT_EQ(system.pointerPosition().x, 5);
    EXPECT_EQ(system.pointerPosition().y, -40);
    system.exit();
}

}  // namespace
