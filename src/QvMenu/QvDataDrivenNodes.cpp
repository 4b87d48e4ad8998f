/*
 * Lets data objects drive the place and size of a subtree and the moment an action runs. The
 * transforms copy their sources into m_position and m_size when they are streamed and again at
 * each update, both through applyData. The timeout nodes add the seconds of each update to an
 * elapsed time, compare it with the timeout read at that moment, and start again from 0 when it
 * fires.
 */
#include "QvMenu/QvDataDrivenNodes.h"

#include "menuframework/Data.h"
#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvTransformNode, TransformNode, "vosk::mosk::QvTransformNode");
MOSK_RUNTIME_CLASS_DEFINE(QvTransformNodeSize, TransformNode, "vosk::mosk::QvTransformNodeSize");
MOSK_RUNTIME_CLASS_DEFINE(QvVariableTimeoutActionNode, ActionNode, "vosk::mosk::QvVariableTimeoutActionNode");
MOSK_RUNTIME_CLASS_DEFINE(QvVariableTimeoutActionNode2, QvVariableTimeoutActionNode,
                          "vosk::mosk::QvVariableTimeoutActionNode2");

// ---- transforms ----

void QvTransformNode::applyData(System& system) {
    // Each source is optional: without one the field keeps its value, which is how the width and
    // height from the file survive in one class and the offset in the other.
    if (m_xData != nullptr) m_position.x = m_xData->value(system);
    if (m_yData != nullptr) m_position.y = m_yData->value(system);
    if (m_widthData != nullptr) m_size.x = m_widthData->value(system);
    if (m_heightData != nullptr) m_size.y = m_heightData->value(system);
}

bool QvTransformNode::onStream(System& system, Stream& stream) {
    if (!Node::onStream(system, stream) || !stream.streamData(system, m_xData, "X", nullptr) ||
        !stream.streamData(system, m_yData, "Y", nullptr) || !m_size.stream(stream, "Width", "Height") ||
        !stream.streamChildNode(system, m_transformed, "Transformed node", nullptr))
        return false;
    // Applied here as well, so the offset is right before the first update has run.
    applyData(system);
    return true;
}

// Adds only its own field visit; the update is inherited, and it finds the width and height
// sources set here instead of the offset ones.
bool QvTransformNodeSize::onStream(System& system, Stream& stream) {
    if (!Node::onStream(system, stream) || !m_position.stream(stream, "X", "Y") ||
        !stream.streamData(system, m_widthData, "Width", nullptr) ||
        !stream.streamData(system, m_heightData, "Height", nullptr) ||
        !stream.streamChildNode(system, m_transformed, "Transformed node", nullptr))
        return false;
    applyData(system);
    return true;
}

bool QvTransformNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float /*seconds*/) {
    applyData(system);
    return true;
}

// ---- timeouts ----

bool QvVariableTimeoutActionNode::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamData(system, m_timeout, "Timeout time", nullptr);
}

bool QvVariableTimeoutActionNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (m_timeout == nullptr) return false;
    m_elapsed += seconds;
    // Not above: a timeout that is no number never fires.
    if (m_timeout->value(system) <= m_elapsed) {
        // What ran over the timeout is dropped: with a timeout of 2 and 2.3 elapsed, the next
        // round starts at 0 and not at 0.3. The reset comes before the action, so the action
        // already meets a new round.
        m_elapsed = 0;
        runOnTimeout(system, rectangle, mode);
    }
    return true;
}

// Starts from ActionNode's visit and not the parent's, because "Timeout time" goes into m_timeout2
// here; m_timeout is not filled by this visit and the update does not use it.
bool QvVariableTimeoutActionNode2::onStream(System& system, Stream& stream) {
    return ActionNode::onStream(system, stream) && stream.streamData(system, m_currentTime, "Current time", nullptr) &&
           stream.streamData(system, m_timeout2, "Timeout time", nullptr);
}

bool QvVariableTimeoutActionNode2::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (m_timeout2 == nullptr || m_currentTime == nullptr) return false;
    // The elapsed time is read back from the data each time, so a value the game writes there,
    // such as 0 to restart, counts from the next update on.
    const float t = m_currentTime->value(system) + seconds;
    m_currentTime->set(system, t);
    if (m_timeout2->value(system) <= t) {
        m_currentTime->set(system, 0.0f);
        runOnTimeout(system, rectangle, mode);
    }
    return true;
}

}  // namespace vosk::mosk
