#pragma once
// The effects of the engine's menu base layer: a colour from four data objects, and the hiding
// of quads under a disabled node.
#include "menuframework/Effect.h"

namespace vosk::mosk {

// Every corner takes the four values, 1 for each missing data object.
class VariableColorEffect : public Effect {
    MOSK_RUNTIME_CLASS(VariableColorEffect);

public:
    VariableColorEffect() = default;
    VariableColorEffect(Data* red, Data* green, Data* blue, Data* alpha)
        : m_red(red), m_green(green), m_blue(blue), m_alpha(alpha) {}
    bool onStream(System& system, Stream& stream) override;

    Data* m_red = nullptr;
    Data* m_green = nullptr;
    Data* m_blue = nullptr;
    Data* m_alpha = nullptr;

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

// Drops the quad, answering true, while the stage's mode level is 0.
class HideDisableEffect : public Effect {
    MOSK_RUNTIME_CLASS(HideDisableEffect);

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

}  // namespace vosk::mosk
