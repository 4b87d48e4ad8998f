/*
 * Each update runs one step of a small state machine: idle while "Go" is 0, then start, delay,
 * first phase, second phase and finish. The run's distance and speeds are worked out once at the
 * start, while the durations and end value are read again as it proceeds. The finish step calls
 * onFinished(), through which the derived class fires its action.
 */
#include "QvMenu/QvRampNodes.h"

#include <initializer_list>

#include "menuframework/Action.h"
#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvAddSubEffectNode, EffectNode, "vosk::mosk::QvAddSubEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(QvAddSubNextEffectNode, EffectNode, "vosk::mosk::QvAddSubNextEffectNode");

// Calls Node's visit directly, passing over EffectNode's. The first field that fails ends the
// visit.
bool QvAddSubEffectNode::streamRamp(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamData(system, m_value, "Value", nullptr) &&
           stream.streamData(system, m_endValue, "End value", nullptr) &&
           stream.streamData(system, m_startTime, "Start time", nullptr) &&
           stream.streamData(system, m_startPercentage, "Start percentage", nullptr) &&
           stream.streamData(system, m_endTime, "End time", nullptr) &&
           stream.streamData(system, m_delay, "Delay", nullptr) && stream.streamData(system, m_up, "Up", nullptr);
}

bool QvAddSubEffectNode::onStream(System& system, Stream& stream) {
    return streamRamp(system, stream) && stream.streamData(system, m_go, "Go", nullptr);
}

bool QvAddSubNextEffectNode::onStream(System& system, Stream& stream) {
    return streamRamp(system, stream) && stream.streamAction(system, m_nextAction, "Next action", nullptr) &&
           stream.streamData(system, m_go, "Go", nullptr);
}

bool QvAddSubEffectNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    for (Data* needed : {m_value, m_endValue, m_startTime, m_startPercentage, m_endTime, m_delay, m_up, m_go})
        if (needed == nullptr) return false;
    // Also cancels a run half way: the value stays where it is, and the next run starts from
    // there.
    if (m_go->value(system) == 0) {
        m_go->set(system, 0.0f);
        m_elapsed = m_distance = m_firstPart = m_secondPart = 0;
        m_needsStart = true;
        return true;
    }
    if (m_needsStart) {
        m_distance = m_endValue->value(system) - m_value->value(system);
        // The percentage is a fraction: from 0 to 100 with 0.25, a start time of 1 and an end time
        // of 3, the first part is 25 at 25 per second and the second 75 at 25 per second.
        m_firstPart = m_distance * m_startPercentage->value(system);
        m_secondPart = m_distance - m_firstPart;
        m_firstSpeed = m_firstPart / m_startTime->value(system);
        m_secondSpeed = m_secondPart / m_endTime->value(system);
        m_delayLeft = m_delay->value(system);
        m_needsStart = false;
    }
    // Delay frames do not count as elapsed time. The small threshold keeps a rounding remainder
    // from costing another frame.
    if (m_delayLeft > 0.01f) {
        m_delayLeft -= seconds;
        return true;
    }
    m_elapsed += seconds;
    const float startTime = m_startTime->value(system);
    // A phase with duration 0 is never chosen here, so the speed from its division by 0 goes
    // unused.
    if (startTime > m_elapsed) {
        m_value->set(system, m_value->value(system) + seconds * m_firstSpeed);
    } else if (startTime + m_endTime->value(system) > m_elapsed) {
        m_value->set(system, m_value->value(system) + seconds * m_secondSpeed);
    } else {
        // Frame steps rarely add up to the exact distance, so the end value is written outright.
        m_value->set(system, m_endValue->value(system));
        m_go->set(system, 0.0f);
        onFinished(system, mode, rectangle);
    }
    return true;
}

void QvAddSubNextEffectNode::onFinished(System& system, Mode& mode, Rectangle& rectangle) {
    if (m_nextAction == nullptr) return;
    EventData press;
    press.eventType = EventData::ButtonPress;
    m_nextAction->onEvent(system, rectangle, mode, press);
}

}  // namespace vosk::mosk
