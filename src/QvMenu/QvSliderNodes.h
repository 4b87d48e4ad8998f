#pragma once
// The game's horizontal sliders: the framework's slider (a cursor node dragged or paged along the
// track, standing for a data value between a minimum and a maximum) that also keeps the value
// within the range at every update, and ends a drag whose release was lost by asking the pointer
// device every quarter of a second. The fixed slider rounds a dragged value up to the next
// multiple of its interval. A slider whose minimum equals its maximum has no cursor and changes
// no data.
#include "menuframework/ContentNode.h"

namespace vosk::mosk {

class QvSliderNode : public SliderNode {
    MOSK_RUNTIME_CLASS(QvSliderNode);

public:
    static constexpr float kReleasePoll = 0.25f;

    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    float m_releaseTimer = 0;

protected:
    // The dragged value as it is stored.
    virtual void snap(System& /*system*/) {}
};

class QvFixedSliderNode : public QvSliderNode {
    MOSK_RUNTIME_CLASS(QvFixedSliderNode);

public:
    bool onStream(System& system, Stream& stream) override;

    float m_interval = 1;

protected:
    // Up to the next multiple of the interval (values at or below 0 become 0); nothing for an
    // interval of 0 or below.
    void snap(System& system) override;
};

}  // namespace vosk::mosk
