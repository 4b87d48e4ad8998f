// Tab stops and their managers: the direction search and Tab, the focus lock, the remembering
// managers, the focus node's pointer and the navigate view's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/LayoutNode.h"
#include "menuframework/TabstopNode.h"
#include "menuframework/Tree.h"
#include "tests/menuframework/MenuNodeProbes.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;

// Notes the indexes the search reports.
class NotingManager : public TabstopManagerNode {
public:
    // A search that finds nothing must still report, as -1, so the list tells "searched in vain"
    // (one entry) from "never searched" (no entry).
    void onIndexSet(System&, int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

// The coordinates count from the middle of the 800 by 600 screen, with y growing downwards.
struct Stop {
    float x, y;
    bool enabled = true;
};

// A manager followed by transform nodes of 2 by 2 units centred on the stops, each with a tab
// stop (a variable one whose variable is 0 for a disabled stop) as its child.
template <class Manager>
struct Stops {
    // Both vectors get their full size here and must not grow later: the chain and the transforms
    // hold pointers to their elements.
    explicit Stops(const std::vector<Stop>& stops) : transforms(stops.size()), tabstops(stops.size()) {
        system.setSize(800, 600);
        system.init();
        Node* previous = &manager;
        for (size_t i = 0; i < stops.size(); ++i) {
            // The position is a corner counted from the screen's top left. A stop at (-10, 2)
            // gives (389, 301), so the node spans -11 to -9 and 1 to 3 around the stop.
            transforms[i].position() = Coordinate2(stops[i].x + 400 - 1, stops[i].y + 300 - 1);
            transforms[i].size() = Coordinate2(2, 2);
            if (!stops[i].enabled) tabstops[i].m_variable = &zero;
            if (stops[i].enabled) tabstops[i].m_variable = &one;
            transforms[i].transformedNode() = &tabstops[i];
            // Chaining in the order of the stops gives the tab stops their indexes. A disabled
            // stop takes none: with the second of three disabled, the third has index 1.
            previous->setNextNode(0, &transforms[i]);
            previous = &transforms[i];
        }
    }
    // Runs before any member is destroyed, so the system is shut down while the nodes still exist.
    ~Stops() { system.exit(); }
    bool press(int button) { return manager.onButtonPress(system, system.clipRect(), system.mode(), button, 1, 1); }
    // Only the type is filled in; the remembering managers need no more to place the pointer or
    // note the index.
    bool send(int kind) {
        EventData event;
        event.eventType = kind;
        return manager.onEvent(system, system.clipRect(), system.mode(), event);
    }
    void pointerAt(float x, float y) { system.pointerPosition() = Coordinate2(x, y); }
    std::pair<float, float> pointer() { return {system.pointerPosition().x, system.pointerPosition().y}; }

    // Members are destroyed in reverse order, so the system and the two variables outlive the tab
    // stops that point to them.
    menutest::FileSystem system;
    FloatData zero{0}, one{1};
    Manager manager;
    std::vector<TransformNode> transforms;
    std::vector<VariableTabstopNode> tabstops;
};

TEST(MenuTabstops, DirectionsAndTabChooseTheTabstopAndTellItsIndex) {
    using P = std::pair<float, float>;
    // The pointer starts at origin and must end at pointer; index is what the manager reports, -1
    // when nothing is found and also for Tab.
    struct Row {
        const char* what;
        std::vector<Stop> stops;
        P origin;
        int button;
        P pointer;
        int index;
    };
    // The nearest stop is the one with the shortest straight distance among those within 45
    // degrees of the direction. For "the nearest below" the distances are 10, about 20.02 and
    // about 5.83, so the third stop wins although it lies to the side. At exactly 45 degrees a
    // stop belongs to neither direction.
    const Row rows[] = {
        {"equal distances: the first met", {{-10, 2}, {-10, -2}}, {0, 0}, Button::Leftwards, {-10, 2}, 0},
        {"45 degrees is not left", {{-10, -10}}, {0, 0}, Button::Leftwards, {0, 0}, -1},
        {"45 degrees is not up", {{-10, -10}}, {0, 0}, Button::Upwards, {0, 0}, -1},
        {"nothing to the right", {{-10, 0}}, {3, 4}, Button::Rightwards, {3, 4}, -1},
        {"the nearest below", {{0, 10}, {1, 20}, {3, 5}}, {0, 0}, Button::Downwards, {3, 5}, 2},
        {"the nearest above", {{0, -30}, {5, -10}}, {0, 0}, Button::Upwards, {5, -10}, 1},
        {"disabled stops are passed", {{-5, 0}, {-20, 0, false}, {-30, 0}}, {-5, 0}, Button::Leftwards, {-30, 0}, 1},
        {"tab from the last wraps", {{-10, 0}, {10, 0}, {0, 0}}, {0, 0}, Button::Tab, {-10, 0}, -1},
        {"tab from none goes to the first", {{-10, 0}, {10, 0}}, {0, 0}, Button::Tab, {-10, 0}, -1},
        {"tab goes to the next enabled", {{0, 0}, {10, 0, false}, {20, 0}}, {0, 0}, Button::Tab, {20, 0}, -1},
    };
    for (const Row& row : rows) {
        // Each row gets its own manager, so the index list holds only what this one press reports.
        Stops<NotingManager> s(row.stops);
        s.system.pointerMove(row.origin.first, row.origin.second);
        // The press counts as handled even when no stop is found and the pointer stays where it
        // was.
        EXPECT_TRUE(s.press(row.button)) << row.what;
        EXPECT_EQ(s.pointer(), row.pointer) << row.what;
        EXPECT_EQ(s.manager.indexes, std::vector<int>{row.index}) << row.what;
    }

    // Other buttons, and any while a focus lock is held, are left to other nodes.
    Stops<NotingManager> s({{-10, 0}, {10, 0}});
    EXPECT_FALSE(s.press(Button::Select));
    // Without the lock, Tab and Leftwards would both move the pointer to (-10, 0), so a lock that
    // is ignored shows in the checks below.
    s.system.increaseLockCount();
    for (int button : {int(Button::Tab), int(Button::Leftwards), int(Button::Downwards)}) {
        EXPECT_FALSE(s.press(button)) << button;
        EXPECT_EQ(s.pointer(), std::make_pair(0.0f, 0.0f)) << button;
    }
    s.system.decreaseLockCount();
    EXPECT_TRUE(s.manager.indexes.empty());
}

TEST(MenuTabstops, RememberingManagersPutThePointerBackOnTheirTabstop) {
    Stops<RememberingTabstopManagerNode> s({{10, 0}, {20, 0}, {30, 0}});
    // Starts far from all stops, so only the PreShow can have brought the pointer to (10, 0), the
    // stop of the initial index 0.
    s.system.pointerMove(-100, -100);
    s.send(EventData::PreShow);
    EXPECT_EQ(s.pointer(), std::make_pair(10.0f, 0.0f));
    s.press(Button::Rightwards);
    s.press(Button::Rightwards);
    EXPECT_EQ(s.manager.m_index, 2);
    // Nothing further right: the search tells -1 and the index stays.
    s.press(Button::Rightwards);
    EXPECT_EQ(s.manager.m_index, 2);
    // Moving the pointer does not by itself change the index here; the PreHide looks up the stop
    // under the pointer, and (20, 0) is index 1.
    s.system.pointerMove(20, 0);
    s.send(EventData::PreHide);
    EXPECT_EQ(s.manager.m_index, 1);
    // Shown again: back on the second; a second PreShow without a hide changes nothing.
    s.pointerAt(-100, -100);
    s.send(EventData::PreShow);
    EXPECT_EQ(s.pointer(), std::make_pair(20.0f, 0.0f));
    s.pointerAt(-100, -100);
    s.send(EventData::PreShow);
    EXPECT_EQ(s.pointer(), std::make_pair(-100.0f, -100.0f));
    // Hidden while on no tab stop: the last enabled one is remembered.
    s.send(EventData::PreHide);
    EXPECT_EQ(s.manager.m_index, 2);
    // After a hide, GainFocus puts the pointer back just as PreShow does.
    s.send(EventData::GainFocus);
    EXPECT_EQ(s.pointer(), std::make_pair(30.0f, 0.0f));

    // The extended manager keeps the index in its data, truncated when read; -1 keeps it.
    Stops<ExtendedRememberingTabstopManagerNode> e({{10, 0}, {20, 0}, {30, 0}});
    // 1.7 tells truncation from rounding: truncated it is index 1, the stop at 20, while rounding
    // would give the one at 30.
    FloatData index(1.7f);
    e.send(EventData::PreShow);
    EXPECT_EQ(e.pointer(), std::make_pair(0.0f, 0.0f)) << "no data: nothing placed";
    // The hide comes first so that the next PreShow counts as a new showing and places the
    // pointer.
    e.send(EventData::PreHide);
    e.manager.m_indexData = &index;
    e.send(EventData::PreShow);
    EXPECT_EQ(e.pointer(), std::make_pair(20.0f, 0.0f));
    // The stored value stays 1.7, so -1 does not even write the truncated index back.
    e.manager.onIndexSet(e.system, -1);
    EXPECT_FLOAT_EQ(index.value(e.system), 1.7f);
    e.press(Button::Rightwards);
    EXPECT_EQ(index.value(e.system), 2.0f);
    // The index still says 2 at this point; the PreHide replaces it with 0 for the stop now under
    // the pointer.
    e.system.pointerMove(10, 0);
    e.send(EventData::PreHide);
    EXPECT_EQ(index.value(e.system), 0.0f);
    // The index data is declared after the manager and so destroyed before it; the pointer is
    // taken out while both are alive.
    e.manager.m_indexData = nullptr;

    // A negative index finds the first tab stop.
    FindTabstopIndexCoordinateIterator find(s.system, -3);
    // The search starts at the node after the manager, which is the first transform of the chain.
    find.iterate(s.system, s.manager.nextNode(), s.system.clipRect(), s.system.mode());
    EXPECT_EQ(find.coordinate().x, 10);
}

TEST(MenuTabstops, AFocusNodeShowsItsChainThePointerAtItsData) {
    menutest::FileSystem system;
    system.init();
    // The real pointer lies far outside the box, so the box can only get its pointer flag from the
    // focus data.
    system.pointerMove(300, 5);
    FloatData x(-370);
    FocusNode focus;
    focus.m_focusX = &x;
    TransformNode box;  // (-380, -300) to (-360, -280)
    box.position() = Coordinate2(20, 0);
    Mode parent(2, 2, true);
    Rectangle screen(-400, -300, 800, 600);
    // With x at -370 the point lies between the box's sides, and y at -280 is its lower edge,
    // which still counts as inside.
    FloatData y(-280);
    focus.m_focusY = &y;
    focus.setNextNode(0, &box);
    ASSERT_TRUE(focus.iterateUpdate(system, parent, screen, 0.1f));
    EXPECT_TRUE(box.mode()->pointerFlag());
    // The chain's pointer is only lent for the update: afterwards the system's pointer reads as it
    // did before.
    EXPECT_EQ(system.pointerPosition().x, 300);
    EXPECT_EQ(system.pointerPosition().y, 5);
    // Without Y data the pointer's own y counts: outside.
    focus.m_focusY = nullptr;
    // The point is now (-370, 5): still between the sides, but far below the box.
    ASSERT_TRUE(focus.iterateUpdate(system, parent, screen, 0.1f));
    EXPECT_FALSE(box.mode()->pointerFlag());
    system.exit();
}

// Characters 8 units wide (1, 6, 1), 10 high; every quad that reaches it is noted.
class FontSystem : public menutest::FileSystem {
public:
    bool charMetrics(int, int, CharacterMetrics& metrics) override {
        metrics.before = 1;
        metrics.width = 6;
        metrics.after = 1;
        metrics.height = 10;
        metrics.baseline = 8;
        return true;
    }
    float fontHeight(int) override { return 10; }
    // Yellow is recognised by its missing blue, judged by the first corner alone. Both strings
    // grow together, so the same position in each means the same character.
    bool charPaint(int character, int, PaintData& quad) override {
        text += static_cast<char>(character);
        yellow += quad.vertices[0].color.blue == 0 ? 'Y' : '.';
        return true;
    }
    // The underline arrives as a picture; its left end, right end and height are kept.
    bool picturePaint(int picture, PaintData& quad) override {
        lines.push_back({quad.vertices[0].position.x, quad.vertices[1].position.x, quad.vertices[0].position.y});
        EXPECT_EQ(picture, 0);
        return true;
    }
    std::string text, yellow;
    std::vector<std::vector<float>> lines;
};

TEST(MenuTabstops, TheNavigateViewPaintsTheFocusPathWithTheFocusItemYellow) {
    // Yellow holds one mark for each painted character, with Y for a yellow one; lines holds the
    // underlines expected.
    struct Row {
        bool focusOnTop;
        std::string yellow;
        std::vector<std::vector<float>> lines;
    };
    // "Main - X" is 64 units wide, centred in 100 from 0: it starts at 18.
    const Row rows[] = {
        {true, "YYYY....", {{18, 50, 11}}}, {false, ".......Y", {}},  // one character: yellow, not underlined
    };
    for (const Row& row : rows) {
        FontSystem system;
        NavigateTree tree;
        StringData main("Main"), x("X");
        TreeObject* top = tree.insertChildItemLast(system, nullptr);
        // The path always has two levels, and both are painted even when the focus item is the top
        // one.
        TreeObject* child = tree.insertChildItemLast(system, top);
        // The cast is unchecked and relies on the navigate tree making navigate objects.
        static_cast<NavigateTreeObject*>(top)->m_description = &main;
        static_cast<NavigateTreeObject*>(child)->m_description = &x;
        tree.setFocusItem(row.focusOnTop ? top : child);
        NavigateViewNode view;
        view.m_tree = &tree;
        Rectangle r(0, 0, 100, 20);
        Mode mode;
        EffectPipe pipe;
        view.iteratePaint(system, mode, r, nullptr, pipe);
        EXPECT_EQ(system.text, "Main - X");
        EXPECT_EQ(system.yellow, row.yellow);
        // "Main" is four characters of 8 units, so its underline runs from 18 to 50.
        EXPECT_EQ(system.lines, row.lines);
        // The texts are declared after the tree and destroyed before it, so the tree must let go
        // of them first.
        static_cast<NavigateTreeObject*>(top)->m_description = nullptr;
        static_cast<NavigateTreeObject*>(child)->m_description = nullptr;
    }
}

}  // namespace
