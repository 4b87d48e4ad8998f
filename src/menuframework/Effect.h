#pragma once
// The base of the effects of the paint chain, and one stage of the chain.
#include "menuframework/Object.h"

namespace vosk::mosk {

class Effect : public Object {
    MOSK_RUNTIME_CLASS(Effect);
};

// One stage of the paint chain that nodes build on the stack. A default stage is the root a
// paint walk starts with: no parent, no effect, at rest, fully shown and enabled.
class EffectPipe : public Memory {
public:
    EffectPipe() = default;

    EffectPipe* m_parent = nullptr;
    Effect* m_effect = nullptr;
    float m_direction = 0;
    float m_showLevel = 1;
    float m_paintDirection = 0;
    float m_modeLevel = 1;
    float m_effectLevel = 1;
};

}  // namespace vosk::mosk
