#pragma once
// Ramps: a number moved from its value to an end value in two linear phases of their own
// durations after an optional delay, while a "Go" data object is not 0; the last write puts the
// exact end value and clears "Go". The next-action ramp then runs an action, so that ramps chain.
// Effect nodes by class, they hold no effect and paint nothing of their own.
#include "menuframework/EffectNode.h"

namespace vosk::mosk {

class Action;
class Data;

class QvAddSubEffectNode : public EffectNode {
    MOSK_RUNTIME_CLASS(QvAddSubEffectNode);

public:
    bool onStream(System& system, Stream& stream) override;
    // False while any of its data objects is missing.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Data* m_value = nullptr;
    Data* m_endValue = nullptr;
    Data* m_startTime = nullptr;
    Data* m_startPercentage = nullptr;
    Data* m_endTime = nullptr;
    Data* m_delay = nullptr;
    float m_delayLeft = 0;
    Data* m_up = nullptr;
    Data* m_go = nullptr;
    float m_elapsed = 0;
    float m_distance = 0;
    float m_firstPart = 0;
    float m_secondPart = 0;
    float m_firstSpeed = 0;
    float m_secondSpeed = 0;
    bool m_needsStart = true;

protected:
    // The fields both ramps visit before "Up".
    bool streamRamp(System& system, Stream& stream);
    // At the end of a run, after the exact end value was written.
    virtual void onFinished(System& /*system*/, Mode& /*mode*/, Rectangle& /*rectangle*/) {}
};

class QvAddSubNextEffectNode : public QvAddSubEffectNode {
    MOSK_RUNTIME_CLASS(QvAddSubNextEffectNode);

public:
    bool onStream(System& system, Stream& stream) override;

    Action* m_nextAction = nullptr;

protected:
    // The next action gets a press record with every other field 0.
    void onFinished(System& system, Mode& mode, Rectangle& rectangle) override;
};

}  // namespace vosk::mosk
