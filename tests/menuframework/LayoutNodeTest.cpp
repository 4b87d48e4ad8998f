// The layout nodes: where the pointer counts as inside, moved and clipped rectangles, the fade of
// a cull node, disabled and sticky chains, and dragged windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/EventData.h"
#include "menuframework/LayoutNode.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
using menutest::ProbeNode;

// A system with its pointer, the walks of one node run with the system's rectangle and a parent
// mode that has the pointer.
struct Layout {
    Layout() { system.init(); }
    ~Layout() { system.exit(); }
    bool update(Node& node, float seconds = 0.1f) { return node.iterateUpdate(system, parent, rectangle, seconds); }
    void paint(Node& node) {
        EffectPipe root;
        node.iteratePaint(system, parent, rectangle, nullptr, root);
    }
    void paint(Node& node, EffectPipe& pipe) { node.iteratePaint(system, parent, rectangle, nullptr, pipe); }
    int visits(Node& node, Iterator::SearchMode search) {
        menutest::VisitIterator walk(search);
        Node* start = &node;
        walk.iterate(system, start, rectangle, parent);
        return static_cast<int>(walk.visited.size());
    }

    menutest::FileSystem system;
    Mode parent{2, 2, true};
    Rectangle rectangle{-400, -300, 800, 600};
};

TEST(MenuLayoutNodes, ThePointerIsInsideUpToTheEdgesAndOnlyWithTheParentsFlag) {
    struct Row {
        float x, y;
        bool parentPointer;
        bool inside;
    };
    // The transform's rectangle is (-390, -280) to (-350, -250).
    const Row rows[] = {
        {-350, -250, true, true},     {-390, -280, true, true},   {-349.9f, -260, true, false},
        {-370, -249.9f, true, false}, {-370, -260, false, false},
    };
    for (const Row& row : rows) {
        Layout l;
        l.parent = Mode(2, 2, row.parentPointer);
        ProbeNode child;
        TransformNode transform;
        transform.position() = Coordinate2(10, 20);
        transform.size() = Coordinate2(40, 30);
        transform.transformedNode() = &child;
        l.system.pointerMove(row.x, row.y);
        ASSERT_TRUE(l.update(transform));
        EXPECT_EQ(transform.mode()->pointerFlag(), row.inside) << row.x << " " << row.y;
        EXPECT_EQ(transform.mode()->focusFlag(), row.inside) << row.x << " " << row.y;
        EXPECT_EQ(child.updateRectangle.position.x, -390);
        EXPECT_EQ(child.updateRectangle.size.y, 30);
        transform.transformedNode() = nullptr;
    }
}

TEST(MenuLayoutNodes, TranslatedZoomedSplitAndClippedChains) {
    Layout l;
    // Moved by (100, 0): the content is painted 100 units to the right, the pointer is tested
    // against the rectangle handed to the node.
    FloatData dx(100);
    TranslateNode translate;
    translate.m_x = &dx;
    ProbeNode moved;
    translate.setNextNode(0, &moved);
    l.rectangle = Rectangle(0, 0, 50, 50);
    for (float pointerX : {25.0f, 125.0f}) {
        l.system.pointerMove(pointerX, 25);
        ASSERT_TRUE(l.update(translate));
        EXPECT_EQ(translate.mode()->pointerFlag(), pointerX == 25.0f) << pointerX;
    }
    EXPECT_EQ(moved.updateRectangle.position.x, 100);
    l.paint(translate);
    ASSERT_EQ(moved.paints.size(), 1u);
    EXPECT_EQ(moved.paints[0].rectangle.position.x, 100);
    EXPECT_EQ(moved.paints[0].rectangle.position.y, 0);

    // Nested clips: the inner rectangle alone, even beyond the outer one.
    ClipNode outer, inner;
    TransformNode wide;
    wide.position() = Coordinate2(-10, -10);
    wide.size() = Coordinate2(500, 500);
    ProbeNode clipped;
    outer.setNextNode(0, &wide);
    wide.transformedNode() = &inner;
    inner.setNextNode(0, &clipped);
    l.paint(outer);
    ASSERT_EQ(clipped.paints.size(), 1u);
    ASSERT_TRUE(clipped.paints[0].clipped);
    EXPECT_EQ(clipped.paints[0].clip.position.x, -10);  // the outer clip starts at 0
    EXPECT_EQ(clipped.paints[0].clip.size.x, 500);
    wide.transformedNode() = nullptr;

    // A zoom raises the depth of the rest of its chain; a split walks its second chain first.
    FloatData z(3);
    ZoomNode zoom;
    zoom.m_z = &z;
    SplitNode split;
    ProbeNode first, second;
    menutest::Log order;
    first.order = second.order = &order;
    first.label = "split";
    second.label = "next";
    zoom.setNextNode(0, &split);
    split.setNextNode(1, &first);
    split.setNextNode(0, &second);
    l.paint(zoom);
    EXPECT_EQ(order, (menutest::Log{"split", "next"}));
    ASSERT_EQ(second.paints.size(), 1u);
    EXPECT_EQ(second.paints[0].rectangle.depth, 3);
    EXPECT_EQ(l.visits(zoom, Iterator::All), 4);
}

TEST(MenuLayoutNodes, ACullNodeFadesItsChainOutAndThenLeavesItAlone) {
    Layout l;
    FloatData shown(1);
    CullNode cull;
    cull.m_data = &shown;
    cull.m_outTime = 0.5f;
    ProbeNode chain;
    cull.setNextNode(0, &chain);
    // In time 0: fully shown at the first update.
    ASSERT_TRUE(l.update(cull, 0.125f));
    EXPECT_EQ(cull.m_visibility, 1);
    shown.set(l.system, 0.0f);
    EffectPipe root;
    root.m_showLevel = 0.5f;
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        chain.paints.clear();
        const int before = chain.updates;
        ASSERT_TRUE(l.update(cull, 0.125f));
        EXPECT_FLOAT_EQ(cull.m_visibility, expected);
        EXPECT_EQ(chain.updates, before + 1);
        l.paint(cull, root);
        ASSERT_EQ(chain.paints.size(), 1u);
        EXPECT_FLOAT_EQ(chain.paints[0].showLevel, expected * 0.5f);
        EXPECT_EQ(chain.paints[0].paintDirection, -1);
    }
    chain.paints.clear();
    const int before = chain.updates;
    ASSERT_TRUE(l.update(cull, 0.125f));
    EXPECT_EQ(cull.m_visibility, 0);
    EXPECT_EQ(chain.updates, before);
    l.paint(cull, root);
    EXPECT_TRUE(chain.paints.empty());
    EXPECT_EQ(l.visits(cull, Iterator::All), 1);
}

TEST(MenuLayoutNodes, DisableAndStickyNodesSetTheirChainsLevel) {
    // Without data enabled; data 0 at load disabled from the start.
    {
        Layout l;
        DisableNode open;
        ProbeNode chain;
        open.setNextNode(0, &chain);
        ASSERT_TRUE(l.update(open));
        EXPECT_TRUE(open.isEnabled());
        EXPECT_EQ(open.mode()->targetLevel(), 2);
        EXPECT_EQ(l.visits(open, Iterator::ShownPage), 2);
    }
    for (float value : {0.0f, 1.0f}) {
        Layout l;
        l.system.files["Menus/disable"] = menutest::writtenMenuFile(
            R"({"class": "vosk::mosk::DisableNode", "fields": [
                {"object": {"class": "vosk::mosk::Node", "fields": [{"object": null}]}},
                {"object": {"class": "vosk::mosk::FloatData", "fields": [{"float": )" +
            std::to_string(value) + "}]}}]}");
        Object* loaded = nullptr;
        ASSERT_TRUE(l.system.load("Menus/disable", loaded)) << l.system.printed();
        auto* disable = classCast<DisableNode>(loaded);
        ASSERT_NE(disable, nullptr);
        EXPECT_EQ(disable->isDisabled(), value == 0) << value;
        // A disabled chain is left out of the walks of the shown pages, not of the others.
        EXPECT_EQ(l.visits(*disable, Iterator::ShownPage), value == 0 ? 1 : 2) << value;
        EXPECT_EQ(l.visits(*disable, Iterator::All), 2) << value;
        Object::clear(l.system, loaded);
    }

    // Both data 2.0: target level 4 on every update while the parent is enabled; one of them
    // missing: the standard update (the pointer is over it: 2).
    for (bool both : {true, false}) {
        Layout l;
        FloatData variable(2), data(2);
        StickyNode sticky;
        sticky.m_variable = &variable;
        sticky.m_data = both ? &data : nullptr;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(l.update(sticky));
            EXPECT_EQ(sticky.mode()->targetLevel(), both ? 4 : 2) << both;
        }
        l.parent = Mode(0, 0, true);
        ASSERT_TRUE(l.update(sticky));
        EXPECT_EQ(sticky.mode()->targetLevel(), 0) << both;
    }
}

TEST(MenuLayoutNodes, OnlyTheSelectButtonStartsAndEndsADrag) {
    Layout l;
    l.system.setSize(800, 600);
    DragWindowNode window;  // (-10, -10) to (10, 10) on the screen
    window.position() = Coordinate2(390, 290);
    l.system.firstNode() = &window;
    auto moveTo = [&](float x) {
        l.system.pointerMove(x, 0);
        ASSERT_TRUE(l.system.update(0.1f));
    };
    moveTo(0);
    moveTo(4);
    EXPECT_EQ(window.position().x, 390) << "no drag before a press";
    l.system.buttonPress(Button::Cancel, 1, 1);
    moveTo(6);
    EXPECT_EQ(window.position().x, 390) << "only Select starts a drag";
    l.system.buttonRelease(Button::Cancel, 1);
    l.system.buttonPress(Button::Select, 1, 1);
    ASSERT_TRUE(l.system.update(0.1f));
    moveTo(9);
    EXPECT_EQ(window.position().x, 393);
    // A press and release of button 2 keep the drag.
    l.system.buttonPress(Button::Cancel, 1, 1);
    l.system.buttonRelease(Button::Cancel, 1);
    moveTo(12);
    EXPECT_EQ(window.position().x, 396);
    EXPECT_EQ(window.position().y, 290);
    l.system.buttonRelease(Button::Select, 1);
    ASSERT_TRUE(l.system.update(0.1f));
    moveTo(10);
    EXPECT_EQ(window.position().x, 396);
    l.system.firstNode() = nullptr;
}

}  // namespace
