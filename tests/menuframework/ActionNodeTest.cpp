// Action nodes: the Update record of every update, the filters in front of the action, the
// choice of two actions, the timers counted in float steps, and the deprecated filter node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menuframework/ActionNode.h"
#include "menuframework/Data.h"
#include "menuframework/Event.h"
#include "menuframework/EventData.h"
#include "menuframework/Mode.h"
#include "menuframework/VariableAction.h"
#include "tests/menuframework/MenuTestSystem.h"
#include "tests/menuframework/MenuWriterFile.h"

namespace {

using namespace vosk::mosk;
using menutest::FileSystem;

// Keeps the kinds of the records it ran on.
class KindLogAction : public Action {
public:
    bool onEvent(System&, Rectangle&, Mode&, EventData& event) override {
        kinds.push_back(event.eventType);
        if (event.eventType == EventData::Update) steps.push_back(event.value0);
        return true;
    }
    std::vector<int> kinds;
    std::vector<float> steps;  // value0 of the Update records
};

struct NodeRun {
    bool update(Node& node, float seconds) { return node.onUpdate(system, mode, area, seconds); }
    bool deliver(Node& node, int kind, float value0 = 0, int input = 0) {
        EventData event;
        event.eventType = kind;
        event.value0 = value0;
        event.inputIndex = input;
        return node.onEvent(system, area, mode, event);
    }
    FileSystem system;
    Rectangle area;
    Mode mode{2, 2, true};
};

// The numbers of the updates (from 1) on which the node ran its action.
std::vector<int> firings(NodeRun& r, Node& node, KindLogAction& action, int updates, float step) {
    std::vector<int> fired;
    for (int i = 1; i <= updates; ++i) {
        const size_t before = action.kinds.size();
        EXPECT_TRUE(r.update(node, step));
        if (action.kinds.size() > before) fired.push_back(i);
    }
    return fired;
}

TEST(MenuActionNodes, UpdatesAndFiltersReachTheAction) {
    NodeRun r;
    FloatData source(4), target(0);
    SetVariableAction set;
    set.m_variable = &target;
    set.m_data = &source;
    ActionNode plain;
    plain.m_action = &set;
    EXPECT_TRUE(r.update(plain, 0.1f));
    EXPECT_EQ(target.value(r.system), 4.0f);  // through its own Update record
    source.set(r.system, 5.0f);
    EXPECT_FALSE(r.deliver(plain, EventData::ButtonRelease, 1));  // the action's answer
    EXPECT_EQ(target.value(r.system), 5.0f);

    KindLogAction yes, no;
    TypeEvent presses(0, EventData::ButtonPress);
    FloatData off(0), on(NAN);
    struct Case {
        const char* what;
        Node* node;
        int kind;
        bool used;
        std::vector<int> yesKinds, noKinds;
    };
    IfElseEventActionNode noFilter, chooser, chooserOff, onlyElse;
    noFilter.m_action = &yes;
    noFilter.m_elseAction = &no;
    chooser.m_action = &yes;
    chooser.m_elseAction = &no;
    chooser.m_event = &presses;
    chooser.m_variable = &on;
    chooserOff.m_action = &yes;
    chooserOff.m_elseAction = &no;
    chooserOff.m_event = &presses;
    chooserOff.m_variable = &off;
    onlyElse.m_elseAction = &no;
    onlyElse.m_event = &presses;
    CullEventActionNode cullEvent;
    cullEvent.m_action = &yes;
    cullEvent.m_event = &presses;
    CullVariableActionNode cullOff, cullNone;
    cullOff.m_action = &yes;
    cullOff.m_variable = &off;
    cullNone.m_action = &yes;
    CullVariableAndEventActionNode both;
    both.m_action = &yes;
    both.m_variable = &on;
    both.m_event = &presses;
    CullActionNode cancel;
    cancel.m_action = &yes;
    cancel.m_eventData = 2;
    const int press = EventData::ButtonPress;
    const Case cases[] = {
        {"if-else without an event never runs", &noFilter, press, false, {}, {}},
        {"if-else with a NaN variable runs the action", &chooser, press, true, {press}, {}},
        {"if-else with a zero variable runs the else action", &chooserOff, press, true, {}, {press}},
        {"if-else filter not matched", &chooser, EventData::ButtonRelease, false, {}, {}},
        {"if-else without variable and action runs nothing", &onlyElse, press, false, {}, {}},
        {"event filter matched", &cullEvent, press, true, {press}, {}},
        {"event filter not matched", &cullEvent, EventData::UnicodePress, false, {}, {}},
        {"zero variable", &cullOff, press, false, {}, {}},
        {"no variable", &cullNone, EventData::PointerMove, true, {EventData::PointerMove}, {}},
        {"variable and event", &both, press, true, {press}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        yes.kinds.clear();
        no.kinds.clear();
        EXPECT_EQ(r.deliver(*c.node, c.kind), c.used);
        EXPECT_EQ(yes.kinds, c.yesKinds);
        EXPECT_EQ(no.kinds, c.noKinds);
    }
    // The old filter: kind 1 and value0 2, from any input.
    yes.kinds.clear();
    EXPECT_TRUE(r.deliver(cancel, press, 2, 3));
    EXPECT_FALSE(r.deliver(cancel, press, 1, 0));
    EXPECT_FALSE(r.deliver(cancel, EventData::ButtonRelease, 2, 0));
    EXPECT_TRUE(r.deliver(cancel, press, 2.9f, 0));
    EXPECT_EQ(yes.kinds.size(), 2u);
}

TEST(MenuActionNodes, TimersCountTheirUpdatesInFloatSteps) {
    NodeRun r;
    KindLogAction action;
    TimeoutActionNode timeout;
    timeout.m_action = &action;
    EXPECT_EQ(firings(r, timeout, action, 600, 0.1f), (std::vector<int>{300, 600}));
    EXPECT_EQ(action.kinds, (std::vector<int>{0, 0}));  // a record of no event; no Update records
    EXPECT_FALSE(r.deliver(timeout, EventData::ButtonPress));
    EXPECT_EQ(action.kinds.size(), 2u);
    TimeoutActionNode always;
    always.m_action = &action;
    always.m_timeoutTime = 0;
    EXPECT_EQ(firings(r, always, action, 3, 0.0f), (std::vector<int>{1, 2, 3}));  // time steps of 0 too

    // An idle timer whose filter matches its own Update records never fires.
    KindLogAction idle;
    TypeEvent updates(0, EventData::Update);
    CullEventTimeoutActionNode reset;
    reset.m_action = &idle;
    reset.m_event = &updates;
    EXPECT_TRUE(firings(r, reset, idle, 100, 1.0f).empty());
    // A press filter: 30 s after the last press, then every 30 s.
    TypeEvent presses(0, EventData::ButtonPress);
    CullEventTimeoutActionNode pressTimer;
    pressTimer.m_action = &idle;
    pressTimer.m_event = &presses;
    EXPECT_EQ(firings(r, pressTimer, idle, 20, 1.0f), std::vector<int>{});
    EXPECT_FALSE(r.deliver(pressTimer, EventData::ButtonPress));
    EXPECT_EQ(firings(r, pressTimer, idle, 70, 1.0f), (std::vector<int>{30, 60}));
    EXPECT_EQ(idle.kinds, (std::vector<int>{0, 0}));
}

// The update after each delivered input message has a step of 0; action nodes get it too.
TEST(MenuActionNodes, TheStepZeroUpdatesAfterAMessageReachTheNodes) {
    FileSystem s;
    s.init();
    KindLogAction timed, plainLog;
    TimeoutActionNode timeout;
    timeout.m_timeoutTime = 0;
    timeout.m_action = &timed;
    ActionNode plain;
    plain.m_action = &plainLog;
    timeout.nextNode() = &plain;
    s.firstNode() = &timeout;
    ASSERT_TRUE(s.update(0.5f));
    EXPECT_EQ(timed.kinds.size(), 1u);
    ASSERT_TRUE(s.buttonPress(Button::Select, 0, 1));
    ASSERT_TRUE(s.update(0.5f));
    EXPECT_EQ(timed.kinds.size(), 3u);  // the walk of this frame and the one after the message
    EXPECT_EQ(plainLog.steps, (std::vector<float>{0.5f, 0.5f, 0.0f}));
    s.firstNode() = nullptr;
    s.exit();
}

TEST(MenuActionNodes, TheOldFilterNodeSaysItIsDeprecatedWhenLoaded) {
    FileSystem s;
    s.files["Menu/cull"] = menutest::writtenMenuFile(R"({"class": "vosk::mosk::CullActionNode", "fields": [
        {"object": null}, {"object": null}, {"ubyte": 3}, {"int": 7}]})");
    s.files["Menu/cut"] = menutest::writtenMenuFile(R"({"class": "vosk::mosk::CullActionNode", "fields": [
        {"object": null}, {"object": null}, {"ubyte": 3}]})");
    s.init();
    Object* loaded = nullptr;
    ASSERT_TRUE(s.load("Menu/cull", loaded));
    auto* cull = classCast<CullActionNode>(loaded);
    ASSERT_NE(cull, nullptr);
    EXPECT_EQ(cull->m_eventType, 3);
    EXPECT_EQ(cull->m_eventData, 7);
    EXPECT_EQ(s.printed(), "Mosk: Loading: Menu/cull\r\nMosk: DEPRECATED: CullActionNode\r\n");
    Object::clear(s, loaded);
    Object* cut = nullptr;
    EXPECT_FALSE(s.load("Menu/cut", cut));
    EXPECT_EQ(s.printed().find("DEPRECATED", 60), std::string::npos);  // a failed load says nothing of it
    Object::clear(s, cut);                                             // what was read so far is the caller's
    s.exit();
}

}  // namespace
