#pragma once
// The nodes where events turn into actions: every update sends the node an Update record of its
// own; the subclasses put an event filter, a data object that must be non-zero, or both in front
// of the action, choose between two actions, or run the action when a time runs out.
#include "menuframework/Node.h"

namespace vosk::mosk {

class Action;
class Data;
class Event;

class ActionNode : public Node {
    MOSK_RUNTIME_CLASS(ActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Action* m_action = nullptr;

protected:
    // The action's answer to the event; false without an action.
    bool runAction(System& system, Rectangle& rectangle, Mode& mode, EventData& event);
    // The action on a record of no event (kind 0, input 0, all values 0).
    void runOnTimeout(System& system, Rectangle& rectangle, Mode& mode);
};

// The action when the filter matches and the variable (if any) is not 0, else the else action.
class IfElseEventActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(IfElseEventActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
    Action* m_elseAction = nullptr;
    Event* m_event = nullptr;
};

class CullEventActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(CullEventActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Event* m_event = nullptr;
};

class CullVariableActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(CullVariableActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
};

class CullVariableAndEventActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(CullVariableAndEventActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    Data* m_variable = nullptr;
    Event* m_event = nullptr;
};

// Runs its action every Timeout time seconds of updates; events never run it.
class TimeoutActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(TimeoutActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    bool onEvent(System& /*system*/, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) override {
        return false;
    }

    float m_timeoutTime = 30.0f;
    float m_elapsed = 0.0f;
};

// An idle timer: runs its action Timeout time seconds after the last event its filter matched.
class CullEventTimeoutActionNode : public CullEventActionNode {
    MOSK_RUNTIME_CLASS(CullEventTimeoutActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    float m_timeoutTime = 30.0f;
    float m_elapsed = 0.0f;
};

// The former filter of one record kind and value0; says it is deprecated when loaded.
class CullActionNode : public ActionNode {
    MOSK_RUNTIME_CLASS(CullActionNode);

public:
    using Node::onEvent;
    bool onStream(System& system, Stream& stream) override;
    bool onLoad(System& system, IStream& stream) override;
    bool onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) override;

    unsigned char m_eventType = 1;
    int m_eventData = 1;
};

}  // namespace vosk::mosk
