/*
 * Nodes that hand events to an action, most of them after a test on the event, a variable or both.
 * ActionNode::onUpdate() turns the time step into an Update event and sends it through the virtual
 * onEvent(), so a derived node's tests apply to updates as well as to other events. runAction() is
 * the common last step and copes with a missing action. Timeouts call it directly with an empty
 * event and so pass by those tests.
 */
#include "menuframework/ActionNode.h"

#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/Event.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(ActionNode, Node, "vosk::mosk::ActionNode");
MOSK_RUNTIME_CLASS_DEFINE(IfElseEventActionNode, ActionNode, "vosk::mosk::IfElseEventActionNode");
MOSK_RUNTIME_CLASS_DEFINE(CullEventActionNode, ActionNode, "vosk::mosk::CullEventActionNode");
MOSK_RUNTIME_CLASS_DEFINE(CullVariableActionNode, ActionNode, "vosk::mosk::CullVariableActionNode");
MOSK_RUNTIME_CLASS_DEFINE(CullVariableAndEventActionNode, ActionNode, "vosk::mosk::CullVariableAndEventActionNode");
MOSK_RUNTIME_CLASS_DEFINE(TimeoutActionNode, ActionNode, "vosk::mosk::TimeoutActionNode");
MOSK_RUNTIME_CLASS_DEFINE(CullEventTimeoutActionNode, CullEventActionNode, "vosk::mosk::CullEventTimeoutActionNode");
MOSK_RUNTIME_CLASS_DEFINE(CullActionNode, ActionNode, "vosk::mosk::CullActionNode");

namespace {

// Absent, or not exactly 0 (NaN passes).
bool variableAllows(System& system, Data* variable) { return variable == nullptr || variable->value(system) != 0.0f; }

// Adds the step; true, with the count back at 0, once it reaches the timeout.
bool timedOut(float& elapsed, float seconds, float timeout) {
    // The time beyond the timeout is dropped, not carried over: with a timeout of 1.0 and steps of
    // 0.4 the count goes 0.4, 0.8, 1.2, fires, and restarts at 0 instead of 0.2. At most one
    // firing comes from a step, however long it is.
    elapsed += seconds;
    // Written as a negated >= so that a NaN on either side counts as not yet reached.
    if (!(elapsed >= timeout)) return false;
    elapsed = 0.0f;
    return true;
}

}  // namespace

bool ActionNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamAction(system, m_action, "Action", nullptr);
}

bool ActionNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    // When the base update answers false, no Update event is sent and the false is passed on.
    if (!Node::onUpdate(system, mode, rectangle, seconds)) return false;
    EventData update;
    update.eventType = EventData::Update;
    // Index 0 says no input caused the event, so a LastInputIndexAction leaves its data alone on
    // updates.
    update.inputIndex = 0;
    update.value0 = seconds;
    update.value1 = 0.0f;
    update.value2 = 0.0f;
    // The answer is ignored: an action that uses the update up does not change what onUpdate()
    // returns.
    onEvent(system, rectangle, mode, update);
    return true;
}

bool ActionNode::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    return runAction(system, rectangle, mode, event);
}

bool ActionNode::runAction(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    return m_action != nullptr && m_action->onEvent(system, rectangle, mode, event);
}

// Goes to runAction() and not onEvent(), because CullEventTimeoutActionNode's onEvent() only
// restarts the count and would never reach the action.
void ActionNode::runOnTimeout(System& system, Rectangle& rectangle, Mode& mode) {
    EventData none;
    none.eventType = 0;
    none.inputIndex = 0;
    none.value0 = none.value1 = none.value2 = 0.0f;
    runAction(system, rectangle, mode, none);
}

bool IfElseEventActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr) &&
           stream.streamAction(system, m_elseAction, "Else Action", nullptr) &&
           stream.streamEvent(system, m_event, "Event", nullptr);
}
// An event that fails the check runs neither action. The else action needs a variable that is
// present and exactly 0; with no variable, m_action is chosen every time. If the chosen action is
// null the event stays unused, with no fall back to the other one.
bool IfElseEventActionNode::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    if (!Event::check(system, m_event, event)) return false;
    Action* chosen = variableAllows(system, m_variable) ? m_action : m_elseAction;
    return chosen != nullptr && chosen->onEvent(system, rectangle, mode, event);
}

bool CullEventActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamEvent(system, m_event, "Event", nullptr);
}
bool CullEventActionNode::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    // The action is tested first, so a node without one never evaluates the event check.
    return m_action != nullptr && Event::check(system, m_event, event) && runAction(system, rectangle, mode, event);
}

bool CullVariableActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr);
}
bool CullVariableActionNode::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    return m_action != nullptr && variableAllows(system, m_variable) && runAction(system, rectangle, mode, event);
}

bool CullVariableAndEventActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr) &&
           stream.streamEvent(system, m_event, "Event", nullptr);
}
bool CullVariableAndEventActionNode::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    // The variable is read before the event is checked, so a variable at 0 also skips the check.
    return m_action != nullptr && variableAllows(system, m_variable) && Event::check(system, m_event, event) &&
           runAction(system, rectangle, mode, event);
}

bool TimeoutActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamFloat(m_timeoutTime, "Timeout time");
}
// Takes the place of the base update: no Update event is made here, and the answer is true whether
// or not the timeout fired. Events that arrive by onEvent() still reach the action through
// ActionNode.
bool TimeoutActionNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (timedOut(m_elapsed, seconds, m_timeoutTime)) runOnTimeout(system, rectangle, mode);
    return true;
}

bool CullEventTimeoutActionNode::onStream(System& system, Stream& stream) {
    return CullEventActionNode::onStream(system, stream) && stream.streamFloat(m_timeoutTime, "Timeout time");
}
bool CullEventTimeoutActionNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    // The base update runs first and sends its Update event to onEvent() below. If m_event accepts
    // updates, the count is therefore cleared each time before the step is added, and only a
    // single step as long as the timeout can fire it.
    if (!ActionNode::onUpdate(system, mode, rectangle, seconds)) return false;
    if (timedOut(m_elapsed, seconds, m_timeoutTime)) runOnTimeout(system, rectangle, mode);
    return true;
}
// A matching event only restarts the wait. The action runs on the timeout alone, and the event is
// left for others.
bool CullEventTimeoutActionNode::onEvent(System& system, Rectangle&, Mode&, EventData& event) {
    if (Event::check(system, m_event, event)) m_elapsed = 0.0f;
    return false;
}

bool CullActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) &&
           stream.streamUbyte(m_eventType, "Event type (OBS; DO NOT USE!, OLD CLASS)") &&
           stream.streamInt(m_eventData, "Event data(OBS; DO NOT USE!, OLD CLASS)");
}
bool CullActionNode::onLoad(System& system, IStream& stream) {
    if (!ActionNode::onLoad(system, stream)) return false;
    // The notice is printed once the base has loaded, and the load still succeeds.
    system.printf("Mosk: DEPRECATED: CullActionNode\r\n");
    return true;
}
bool CullActionNode::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    // Only the low byte of the event type counts, so 0x105 matches a stored 5. value0 is compared
    // as an integer, after truncateToInt().
    return m_action != nullptr && (event.eventType & 0xff) == m_eventType &&
           truncateToInt(event.value0) == m_eventData && runAction(system, rectangle, mode, event);
}

}  // namespace vosk::mosk
