/*
 * Streams the actions and runs them on events. Each onStream() handles the base class's fields
 * first and stops at the first failure, so the order of the calls is the order of the fields in
 * the stream. In onEvent() a true answer means the event is used up: the list and the split pass
 * on what their children answer, while calls, the index record and sounds do their work and answer
 * false, so that later actions still get the event.
 */
#include "menuframework/Action.h"

#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Function.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

// The second argument repeats the direct C++ base, so it has to change together with the class
// declaration.
MOSK_RUNTIME_CLASS_DEFINE(ActionListAction, Action, "vosk::mosk::ActionListAction");
MOSK_RUNTIME_CLASS_DEFINE(SplitAction, Action, "vosk::mosk::SplitAction");
MOSK_RUNTIME_CLASS_DEFINE(CallFunctionAction, Action, "vosk::mosk::CallFunctionAction");
MOSK_RUNTIME_CLASS_DEFINE(CallFunctionVariableAction, CallFunctionAction, "vosk::mosk::CallFunctionVariableAction");
MOSK_RUNTIME_CLASS_DEFINE(LastInputIndexAction, Action, "vosk::mosk::LastInputIndexAction");
MOSK_RUNTIME_CLASS_DEFINE(RemoveEventAction, Action, "vosk::mosk::RemoveEventAction");
MOSK_RUNTIME_CLASS_DEFINE(SoundAction, Action, "vosk::mosk::SoundAction");
MOSK_RUNTIME_CLASS_DEFINE(VolumedSoundAction, SoundAction, "vosk::mosk::VolumedSoundAction");

// The list is built with Action's class; the unchecked cast in onEvent() relies on it holding
// nothing else.
ActionListAction::ActionListAction() : m_list(Action::absoluteClass()) {}

bool ActionListAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamList(system, m_list, "Action list");
}

bool ActionListAction::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    // Handle 0 ends the walk, so an empty list answers false. The next handle is looked up only
    // after the action has run, so an action that changes this list also affects the walk.
    for (int handle = m_list.firstHandle(); handle != 0; handle = m_list.nextHandle(handle)) {
        auto* action = static_cast<Action*>(m_list.objectFromHandle(handle));
        if (action != nullptr && action->onEvent(system, rectangle, mode, event)) return true;
    }
    return false;
}

bool SplitAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamAction(system, m_action1, "Action 1", nullptr) &&
           stream.streamAction(system, m_action2, "Action 2", nullptr);
}

bool SplitAction::onEvent(System& system, Rectangle& rectangle, Mode& mode, EventData& event) {
    bool used = m_action1 != nullptr && m_action1->onEvent(system, rectangle, mode, event);
    // Kept as a statement of its own, since joining both calls with || would skip the second
    // action once the first answers true.
    if (m_action2 != nullptr && m_action2->onEvent(system, rectangle, mode, event)) used = true;
    return used;
}

bool CallFunctionAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamFunction(system, m_function, "Function", nullptr);
}

bool CallFunctionAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    if (m_function != nullptr) m_function->call(system);
    return false;
}

bool CallFunctionVariableAction::onStream(System& system, Stream& stream) {
    return CallFunctionAction::onStream(system, stream) && stream.streamData(system, m_result, "Result data", nullptr);
}

// Makes the call itself instead of going through the base, which drops the answer; using both
// would call the function twice.
bool CallFunctionVariableAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/,
                                         EventData& /*event*/) {
    if (m_function == nullptr) return false;
    const bool answer = m_function->call(system);
    if (m_result != nullptr) m_result->set(system, answer ? 1.0f : 0.0f);
    return false;
}

bool LastInputIndexAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamData(system, m_data, "Last input index", nullptr);
}

bool LastInputIndexAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& event) {
    // Index 0 marks an event of no input and keeps the stored value; index 1 stores 0.0 and index
    // 3 stores 2.0.
    if (m_data != nullptr && event.inputIndex != 0) m_data->set(system, static_cast<float>(event.inputIndex - 1));
    return false;
}

bool SoundAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamSound(system, m_sound, "Sound");
}

bool SoundAction::onEvent(System& system, Rectangle& /*rectangle*/, Mode& /*mode*/, EventData& /*event*/) {
    // Sound 0 means none. volume() is virtual, so VolumedSoundAction needs no onEvent() of its
    // own.
    if (m_sound != 0) system.soundPlay(m_sound, volume());
    return false;
}

bool VolumedSoundAction::onStream(System& system, Stream& stream) {
    return SoundAction::onStream(system, stream) && stream.streamFloat(m_volume, "Volume (0-1)");
}

}  // namespace vosk::mosk
