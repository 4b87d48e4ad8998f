/*
 * Actions that write a data object when an event reaches them. Each onStream runs its base's
 * first, so inherited fields come before its own and a failure stops the chain. Apart from the
 * soft kind, onEvent does not look at the event. The soft action takes the elapsed time from an
 * update and scales its step by the virtual speedFactor, which is how the sine action brakes
 * without an onEvent of its own.
 */
#include "menuframework/VariableAction.h"

#include <cmath>

#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

// The second argument names the direct C++ base, so these lines must follow the inheritance in the
// header.
MOSK_RUNTIME_CLASS_DEFINE(SetVariableAction, Action, "vosk::mosk::SetVariableAction");
MOSK_RUNTIME_CLASS_DEFINE(SetVariableSoftAction, SetVariableAction, "vosk::mosk::SetVariableSoftAction");
MOSK_RUNTIME_CLASS_DEFINE(SetVariableSineAction, SetVariableSoftAction, "vosk::mosk::SetVariableSineAction");
MOSK_RUNTIME_CLASS_DEFINE(SetVariableSinusAction, SetVariableSineAction, "vosk::mosk::SetVariableSinusAction");
MOSK_RUNTIME_CLASS_DEFINE(SetVariableArrayAction, SetVariableAction, "vosk::mosk::SetVariableArrayAction");
MOSK_RUNTIME_CLASS_DEFINE(SetStringAction, Action, "vosk::mosk::SetStringAction");
MOSK_RUNTIME_CLASS_DEFINE(ToggleVariableAction, Action, "vosk::mosk::ToggleVariableAction");
MOSK_RUNTIME_CLASS_DEFINE(ModifyVariableAction, Action, "vosk::mosk::ModifyVariableAction");

namespace {

// The text a string action passes on: 1,023 characters and the terminator.
constexpr int kSetStringSize = 1024;
constexpr const char* kSinusWarning =
    "Mosk: Warning: DEPRECATED, SetVariableSinusAction should be replaced with SetVariableSineAction\r\n";

// Both variable fields, "Variable" then "Data".
bool streamVariableAndData(System& system, Stream& stream, Data*& variable, Data*& data) {
    return stream.streamData(system, variable, "Variable", nullptr) && stream.streamData(system, data, "Data", nullptr);
}

}  // namespace

bool SetVariableAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && streamVariableAndData(system, stream, m_variable, m_data);
}
bool SetVariableAction::onEvent(System& system, Rectangle&, Mode&, EventData&) {
    if (m_variable != nullptr && m_data != nullptr) m_variable->set(system, m_data->value(system));
    return false;
}

bool SetVariableSoftAction::onStream(System& system, Stream& stream) {
    return SetVariableAction::onStream(system, stream) && stream.streamFloat(m_speed, "Speed");
}
bool SetVariableSoftAction::onEvent(System& system, Rectangle&, Mode&, EventData& event) {
    // Other events carry no elapsed time for this action, so they must not move the value.
    if (event.eventType != EventData::Update || m_variable == nullptr || m_data == nullptr) return false;
    const float dt = event.value0;
    const float current = m_variable->value(system);
    const float target = m_data->value(system);
    float next;
    if (current < target) {
        // With speed 100, a value of 90 and a target of 100, an update of 0.05 gives 95. A
        // following one of 0.2 would give 115 and is held at 100, so a long frame cannot overshoot
        // and make the value swing around the target.
        next = current + dt * m_speed * speedFactor(target - current);
        if (next > target) next = target;
    } else if (current > target) {
        next = current - dt * m_speed * speedFactor(current - target);
        if (next < target) next = target;
    } else {
        // Already at the target, so nothing is written. A NaN on either side also ends here, as
        // both comparisons fail.
        return false;
    }
    m_variable->set(system, next);
    return false;
}

bool SetVariableSineAction::onStream(System& system, Stream& stream) {
    return SetVariableSoftAction::onStream(system, stream) && stream.streamFloat(m_brakingDistance, "Braking distance");
}
float SetVariableSineAction::speedFactor(float distance) {
    // Full speed outside the braking distance. The caller passes a distance above 0, so a braking
    // distance of 0 also leaves here and the division below never sees it.
    if (!(m_brakingDistance > distance)) return 1.0f;
    // A quarter sine wave written as a cosine, with pi shortened to 3.1415. At the full braking
    // distance it gives 1, so the speed does not jump on entry; at half of it about 0.71. Close to
    // the target it falls almost to 0, so the value creeps in over several updates.
    return static_cast<float>(std::cos(1.57075 - static_cast<double>(distance / m_brakingDistance) * 3.1415 * 0.5));
}

bool SetVariableSinusAction::onCreate(System& system) {
    system.printf("%s", kSinusWarning);
    return SetVariableSineAction::onCreate(system);
}
bool SetVariableSinusAction::onLoad(System& system, IStream& stream) {
    system.printf("%s", kSinusWarning);
    return SetVariableSineAction::onLoad(system, stream);
}

bool SetVariableArrayAction::onStream(System& system, Stream& stream) {
    return SetVariableAction::onStream(system, stream) && stream.streamData(system, m_index, "Index", nullptr);
}
bool SetVariableArrayAction::onEvent(System& system, Rectangle&, Mode&, EventData&) {
    if (m_variable == nullptr || m_data == nullptr || m_index == nullptr) return false;
    // Read in a statement of its own because C++ does not fix the order in which call arguments
    // are evaluated.
    const float value = m_data->value(system);
    m_variable->set(system, truncateToInt(m_index->value(system)), value);
    return false;
}

bool SetStringAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && streamVariableAndData(system, stream, m_variable, m_data);
}
bool SetStringAction::onEvent(System& system, Rectangle&, Mode&, EventData&) {
    if (m_variable == nullptr || m_data == nullptr) return false;
    char text[kSetStringSize];
    m_data->stringCopy(system, text, kSetStringSize);
    // The cast selects the overload of set that takes text. The buffer ends with this call, so the
    // pointer must not be kept.
    m_variable->set(system, static_cast<const char*>(text));
    return false;
}

bool ToggleVariableAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr);
}
bool ToggleVariableAction::onEvent(System& system, Rectangle&, Mode&, EventData&) {
    // The test is exact: 0.5 becomes 0, and so does a negative value, while negative zero counts
    // as 0 and becomes 1.
    if (m_variable != nullptr) m_variable->set(system, m_variable->value(system) == 0.0f ? 1.0f : 0.0f);
    return false;
}

bool ModifyVariableAction::onStream(System& system, Stream& stream) {
    return Action::onStream(system, stream) && stream.streamData(system, m_variable, "Variable", nullptr) &&
           stream.streamFloat(m_modifyValue, "Modify value") && stream.streamFloat(m_limitValue, "Limit value");
}
bool ModifyVariableAction::onEvent(System& system, Rectangle&, Mode&, EventData&) {
    if (m_variable == nullptr) return false;
    float next = m_variable->value(system) + m_modifyValue;
    // The sign of the step decides which side the limit guards, so at most one of these two tests
    // applies. Stepping 8 by 3 with limit 10 gives 11, cut to 10; stepping 2 by -5 with limit 0
    // gives -3, raised to 0. A value already beyond the limit is pulled back to it, and a step of
    // 0 ignores the limit and writes the value back.
    if (m_modifyValue < 0.0f && m_limitValue > next) next = m_limitValue;
    if (m_modifyValue > 0.0f && m_limitValue < next) next = m_limitValue;
    m_variable->set(system, next);
    return false;
}

}  // namespace vosk::mosk
