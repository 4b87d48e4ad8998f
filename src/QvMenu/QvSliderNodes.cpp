#include "QvMenu/QvSliderNodes.h"

#include <cmath>

#include "QvMenu/PointerDevice.h"
#include "menuframework/Data.h"
#include "menuframework/EventData.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(QvSliderNode, SliderNode, "vosk::mosk::QvSliderNode");
MOSK_RUNTIME_CLASS_DEFINE(QvFixedSliderNode, SliderNode, "vosk::mosk::QvFixedSliderNode");

bool QvSliderNode::onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) {
    if (m_data == nullptr || !hasRange()) return true;
    const bool dragged = mode.isLockedFocus(system);
    SliderNode::onUpdate(system, mode, rectangle, seconds);
    if (dragged) snap(system);
    float v = m_data->value(system);
    if (v > m_maximum) v = m_maximum;
    if (v < m_minimum) v = m_minimum;
    m_data->set(system, v);
    if (!dragged) return true;
    m_releaseTimer += seconds;
    if (m_releaseTimer > kReleasePoll) {
        if (pointerButtonReleased() && system.focusLockCount() > 0)
            onButtonReleaseOutside(system, rectangle, mode, Button::Select, 1);
        m_releaseTimer = 0;
    }
    return true;
}

bool QvFixedSliderNode::onStream(System& system, Stream& stream) {
    return SliderNode::onStream(system, stream) && stream.streamFloat(m_interval, "Interval");
}

void QvFixedSliderNode::snap(System& system) {
    if (!(m_interval > 0)) return;
    const float v = m_data->value(system);
    // The smallest whole n with v - n * interval <= 0, the interval taken off a step at a time; a
    // value beyond a million steps is divided instead, as the steps would no longer change it.
    float n = 0;
    if (v > 0 && v / m_interval <= 1e6f) {
        for (float left = v; left > 0; left -= m_interval) ++n;
    } else if (v > 0) {
        n = std::ceil(v / m_interval);
    }
    m_data->set(system, n * m_interval);
}

}  // namespace vosk::mosk
