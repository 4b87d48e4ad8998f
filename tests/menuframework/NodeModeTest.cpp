// The node's handlers by record kind, its update chain, the mode's frame steps and the queue of
// input messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/EventData.h"
#include "menuframework/MessageManager.h"
#include "menuframework/Mode.h"
#include "menuframework/Node.h"
#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestSystem.h"

namespace {

using namespace vosk::mosk;

// Notes the handler each record reaches; every handler of its own uses the record.
class HandlerNode : public Node {
public:
    using Node::onEvent;
    // Answers false where the other handlers answer true through note(), so the result shows which
    // way a record went. The using declaration above keeps the base's other onEvent overload
    // visible, which this override would hide.
    bool onEvent(System&, EventData& event) override {
        note("event " + std::to_string(event.eventType));
        return false;
    }
    bool onButtonPress(System&, Rectangle&, Mode&, int button, int inputIndex, int repeat) override {
        return note("buttonPress " + std::to_string(button) + " " + std::to_string(inputIndex) + " " +
                    std::to_string(repeat));
    }
    bool onButtonRelease(System&, Rectangle&, Mode&, int button, int inputIndex) override {
        return note("buttonRelease " + std::to_string(button) + " " + std::to_string(inputIndex));
    }
    bool onButtonReleaseOutside(System&, Rectangle&, Mode&, int button, int inputIndex) override {
        return note("buttonReleaseOutside " + std::to_string(button) + " " + std::to_string(inputIndex));
    }
    bool onUnicodePress(System&, Rectangle&, Mode&, int character, int inputIndex, int repeat) override {
        return note("unicodePress " + std::to_string(character) + " " + std::to_string(inputIndex) + " " +
                    std::to_string(repeat));
    }
    // These two note just their names. No expected list below holds them, so a record routed here
    // fails the comparison.
    bool onUnicodeRelease(System&, Rectangle&, Mode&, int, int) override { return note("unicodeRelease"); }
    bool onUnicodeReleaseOutside(System&, Rectangle&, Mode&, int, int) override {
        return note("unicodeReleaseOutside");
    }
// #name turns the handler's name into the logged text, so the expected strings must match the
// method names exactly.
#define HANDLER_NOTE(name) \
    bool name(System&, Rectangle&, Mode&) override { return note(#name); }
    HANDLER_NOTE(onPointerIn)
    HANDLER_NOTE(onPointerOut)
    HANDLER_NOTE(onPointerMove)
    HANDLER_NOTE(onPointerMoveOutside)
    HANDLER_NOTE(onPreHide)
    HANDLER_NOTE(onPostHide)
    HANDLER_NOTE(onPreShow)
    HANDLER_NOTE(onPreWaitShow)
    HANDLER_NOTE(onPreWaitHide)
    HANDLER_NOTE(onPostShow)
    HANDLER_NOTE(onGainFocus)
    HANDLER_NOTE(onLostFocus)
    HANDLER_NOTE(onEnable)
    HANDLER_NOTE(onDisable)
#undef HANDLER_NOTE
    bool onUpdate(System&, Mode&, Rectangle&, float seconds) override {
        // Kept apart from the log, so updates made during a frame don't disturb the comparisons of
        // take().
        updates.push_back(seconds);
        return updating;
    }

    // Returns true so that a handler can log and report its record as used in one statement.
    bool note(const std::string& what) {
        log.push_back(what);
        return true;
    }
    // The swap empties the log, so each comparison covers just what came since the last take().
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
    std::vector<float> updates;
    // The answer of onUpdate; false makes this node break the update chain, though it still notes
    // the step.
    bool updating = true;
};

// A line's position in the table is the record kind, so there must be an entry for each kind from
// 0 to EventData::Update, in the order of the kinds.
TEST(MenuNodes, EachRecordKindReachesItsHandler) {
    const char* expected[] = {
        "event 0",
        "buttonPress 6 2 3",
        "buttonRelease 6 2",
        "buttonReleaseOutside 6 2",
        "unicodePress 6 2 3",
        "event 5",
        "event 6",
        "onGainFocus",
        "onLostFocus",
        "onPointerIn",
        "onPointerOut",
        "onPointerMove",
        "onPointerMoveOutside",
        "onPreShow",
        "onPostShow",
        "onPreHide",
        "onPostHide",
        "onPreWaitShow",
        "onPreWaitHide",
        "event 19",
        "onDisable",
        "onEnable",
        "event 22",
    };
    menutest::FileSystem system;
    HandlerNode node;
    Rectangle rectangle;
    Mode mode(1, 1, false);
    for (int kind = 0; kind <= EventData::Update; ++kind) {
        EventData event;
        event.eventType = kind;
        event.inputIndex = 2;
        event.value0 = 6.75f;  // truncated
        // Reaches the press handlers as repeat 3; rounding would give 4, as it would give 7 for
        // the value above.
        event.value1 = 3.5f;
        const bool used = node.onEvent(system, rectangle, mode, event);
        // Comparing with a list of one also fails when a record reaches two handlers or none.
        EXPECT_EQ(node.take(), std::vector<std::string>{expected[kind]}) << kind;
        // rfind with position 0 is a prefix test: it gives 0 for texts that begin with "event",
        // the general handler's notes, and those records must come back unused.
        EXPECT_EQ(used, std::string(expected[kind]).rfind("event", 0) != 0) << kind;
    }
}

TEST(MenuNodes, AFailedUpdateStopsTheChainAndTheSystemUpdate) {
    menutest::FileSystem system;
    system.init();
    HandlerNode first, second, third;
    // nextNode() and firstNode() return references, so the chain is built by assigning to them:
    // first, second, third.
    first.nextNode() = &second;
    second.nextNode() = &third;
    system.firstNode() = &first;
    EXPECT_TRUE(system.update(0.5f));
    EXPECT_EQ(third.updates, std::vector<float>{0.5f});
    // The second node still notes 0.25 before it refuses; the third is never asked, and its list
    // stays at the one step of 0.5.
    second.updating = false;
    EXPECT_FALSE(system.update(0.25f));
    EXPECT_EQ(first.updates, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(second.updates, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(third.updates, std::vector<float>{0.5f});
    // The nodes are locals of this test, so the system lets go of them before it exits.
    system.firstNode() = nullptr;
    system.exit();

    // The sign follows the first argument minus the second: 1 against 3 gives -3, 3 against 1
    // gives 3, and equal levels give 0.
    EXPECT_EQ(Node::modeSpeed(1, 3), -3);
    EXPECT_EQ(Node::modeSpeed(3, 1), 3);
    EXPECT_EQ(Node::modeSpeed(2, 2), 0);
    Node* made = nullptr;
    // Object is the base of Node and not a Node itself, so Node::create refuses it.
    EXPECT_FALSE(Node::create(system, made, Object::absoluteClass()));
    ASSERT_TRUE(Node::create(system, made, Node::absoluteClass()));
    EXPECT_TRUE(Node::clear(system, made));
    EXPECT_EQ(made, nullptr);
}

TEST(MenuModes, FrameStepsSendTheirRecordsAndMoveTheLevels) {
    struct Step {
        bool inside;
        bool enabled;
        float level;  // below 0: the standard step, else the step to this level
        std::vector<std::string> records;
        // The expected target level. In these cases 0 goes with disabled, 1 with normal, 2 with
        // highlighted and 3 with pressed.
        float target;
        bool pointer;
    };
    struct Case {
        const char* what;
        Mode start;
        bool focused;
        int lock;
        std::vector<Step> steps;
    };
    // Records are compared in order: disabling sends onLostFocus before onDisable, enabling sends
    // onEnable before onGainFocus, and a repeated state sends nothing. In the last case the given
    // level 0 brings no onDisable, as the subtree stays enabled, while a disabled step with level
    // 1 still ends at target 0.
    const std::vector<Case> cases = {
        {"a pressed mode keeps its level while the pointer leaves and returns",
         Mode(3, 3, true),
         true,
         0,
         {{false, true, -1, {"onLostFocus", "onPointerOut"}, 3, false},
          {true, true, -1, {"onGainFocus", "onPointerIn"}, 3, true}}},
        {"a highlighted mode falls to normal",
         Mode(2, 2, true),
         true,
         0,
         {{false, true, -1, {"onLostFocus", "onPointerOut"}, 1, false}}},
        {"a locked focus changes nowhere",
         Mode(1, 1, false),
         false,
         1,
         {{true, true, -1, {"onPointerIn"}, 2, true}, {false, true, -1, {"onPointerOut"}, 1, false}}},
        {"disabling a focused subtree, then enabling it",
         Mode(2, 2, true),
         true,
         0,
         {{true, false, -1, {"onLostFocus", "onDisable"}, 0, true},
          {true, false, -1, {}, 0, true},
          {true, true, -1, {"onEnable", "onGainFocus"}, 2, true}}},
        {"the step to a given level",
         Mode(1, 1, false),
         false,
         0,
         {{true, true, 3, {"onGainFocus", "onPointerIn"}, 3, true},
          {true, true, 0, {}, 0, true},
          {false, true, 2, {"onLostFocus", "onPointerOut"}, 2, false},
          {false, false, 1, {"onDisable"}, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new system for each case keeps the lock count from reaching the next one; the locks
        // taken below are not given back.
        menutest::FileSystem system;
        HandlerNode node;
        Rectangle rectangle;
        Mode mode;
        mode.set(c.start);
        // Hands the current level back unchanged; the call is there to set the focus flag.
        mode.setCurrentLevel(mode.currentLevel(), c.focused);
        for (int i = 0; i < c.lock; ++i) system.increaseLockCount();
        for (const Step& step : c.steps) {
            if (step.level < 0) {
                // Zero seconds pass in both forms, so the steps test records, targets and flags
                // without moving the current level by time.
                mode.update(system, nullptr, &node, rectangle, 0, step.inside, step.enabled);
            } else {
                mode.update(system, nullptr, &node, rectangle, 0, step.inside, step.enabled, step.level);
            }
            EXPECT_EQ(node.take(), step.records);
            EXPECT_EQ(mode.targetLevel(), step.target);
            EXPECT_EQ(mode.pointerFlag(), step.pointer);
        }
        // A lock alone is not enough, the mode must hold the focus too. The locked case ends
        // without it and so expects false.
        EXPECT_EQ(mode.isLockedFocus(system), c.lock != 0 && mode.focusFlag());
    }
}

TEST(MenuModes, TheCurrentLevelMovesThreeLevelsASecondAndTheFocusIsRefusedWhileLocked) {
    menutest::FileSystem system;
    HandlerNode node;
    Rectangle rectangle;
    Mode mode(3, 0, false);
    mode.setCurrentLevel(0, true);
    EXPECT_EQ(mode.paintDirection(system, &node), 3);
    // Half a second at three levels a second takes the level from 0 to 1.5. The step of zero that
    // follows must leave it there.
    mode.update(system, nullptr, &node, rectangle, 0.5f, true, true);
    EXPECT_EQ(mode.currentLevel(), 1.5f);
    EXPECT_TRUE(mode.focusFlag());
    mode.update(system, nullptr, &node, rectangle, 0, true, true);
    EXPECT_EQ(mode.currentLevel(), 1.5f);
    // Two seconds would add 6 levels to 1.5; the level stops at the target 3 instead of passing
    // it.
    mode.update(system, nullptr, &node, rectangle, 2, true, true);
    EXPECT_EQ(mode.currentLevel(), 3);
    EXPECT_EQ(mode.paintDirection(system, &node), 0);
    mode.setTargetLevel(0, false);
    EXPECT_EQ(mode.paintDirection(system, &node), -3);

    system.increaseLockCount();
    EXPECT_TRUE(mode.isLockedFocus(system));
    // False has two meanings here: the change was refused because of the lock, or, as in the last
    // line of the test, the flag already had that value.
    EXPECT_FALSE(mode.setFocus(system, false));
    EXPECT_TRUE(mode.focusFlag());
    system.decreaseLockCount();
    EXPECT_FALSE(mode.isLockedFocus(system));
    EXPECT_TRUE(mode.setFocus(system, false));
    EXPECT_FALSE(mode.setFocus(system, false));  // no change
}

TEST(MenuMessages, TheQueueGrowsAndEachMessageIsFollowedByAStepZeroUpdate) {
    menutest::FileSystem system;
    system.init();
    HandlerNode node;
    system.firstNode() = &node;
    ASSERT_TRUE(system.update(0));  // the system's mode takes the focus and the highlight
    // Drops the records of the warm-up frame so that the counts below start from nothing.
    node.take();
    node.updates.clear();
    ASSERT_EQ(system.messageManager()->messageCount(), 11);
    // Twelve messages are one more than the pool of 11 holds, so exactly one has to be added.
    for (int i = 1; i <= 12; ++i) system.postMessage(EventData::UnicodePress, 1, static_cast<float>('a' + i), 1, 0);
    EXPECT_EQ(system.messageManager()->messageCount(), 12);
    ASSERT_TRUE(system.update(0.25f));
    std::vector<std::string> expected;
    // The same order as posted: the queue is first in, first out.
    for (int i = 1; i <= 12; ++i) expected.push_back("unicodePress " + std::to_string('a' + i) + " 1 1");
    EXPECT_EQ(node.take(), expected);
    // One update for the frame itself and one of step 0 for each of the 12 messages.
    EXPECT_EQ(node.updates.size(), 13u);
    EXPECT_EQ(system.messageManager()->messageCount(), 12);  // back in the pool, none made

    // A kind the manager does not dispatch is dropped, with its step-0 update still made.
    node.updates.clear();
    system.postMessage(EventData::ButtonReleaseOutside, 1, Button::Select, 0, 0);
    ASSERT_TRUE(system.update(0.25f));
    EXPECT_TRUE(node.take().empty());
    // The order matters: the frame's own step comes first, then the step-0 update of the message.
    EXPECT_EQ(node.updates, (std::vector<float>{0.25f, 0}));

    // The select walk presses the highlighted mode only on a first press with the focus unlocked;
    // the press itself reaches the node every time.
    struct Press {
        int repeat;
        int lock;
        float level;
    };
    // The mode keeps its level between rows, so the row that presses it comes last: the repeat of
    // 2 and the locked press leave it at 2, then the free first press takes it to 3, where the
    // release below picks it up.
    for (const Press& p : {Press{2, 0, 2}, Press{1, 1, 2}, Press{1, 0, 3}}) {
        for (int i = 0; i < p.lock; ++i) system.increaseLockCount();
        system.buttonPress(Button::Select, 1, p.repeat);
        ASSERT_TRUE(system.update(0));
        EXPECT_EQ(system.mode().targetLevel(), p.level) << p.repeat << " " << p.lock;
        EXPECT_EQ(node.take(), std::vector<std::string>{"buttonPress 1 1 " + std::to_string(p.repeat)});
        // Gives the locks back, or the next row would start with the focus locked.
        for (int i = 0; i < p.lock; ++i) system.decreaseLockCount();
    }
    // The release walk, then the deselect walk.
    system.buttonRelease(Button::Select, 1);
    ASSERT_TRUE(system.update(0));
    EXPECT_EQ(node.take(), std::vector<std::string>{"buttonRelease 1 1"});
    // The release takes the level from 3 back to 2, highlighted, and not down to normal.
    EXPECT_EQ(system.mode().targetLevel(), 2);
    system.firstNode() = nullptr;
    system.exit();
}

}  // namespace
