/*
 * Two quad effects: one overwrites the corner colours with values read from data objects for each
 * quad, the other leaves the quad alone and answers by the stage's mode level.
 */
#include "Engine/GameMenu/MenuEffects.h"

#include "menuframework/Stream.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(VariableColorEffect, Effect, "vosk::mosk::VariableColorEffect");
MOSK_RUNTIME_CLASS_DEFINE(HideDisableEffect, Effect, "vosk::mosk::HideDisableEffect");

bool VariableColorEffect::onStream(System& system, Stream& stream) {
    // The chain stops at the first failure, so the fields after it are not visited.
    return Effect::onStream(system, stream) && stream.streamData(system, m_red, "Red", nullptr) &&
           stream.streamData(system, m_green, "Green", nullptr) && stream.streamData(system, m_blue, "Blue", nullptr) &&
           stream.streamData(system, m_alpha, "Alpha", nullptr);
}

bool VariableColorEffect::change(System& system, PaintData& quad, EffectPipe& /*stage*/) {
    const Color color(dataValue(system, m_red, 1), dataValue(system, m_green, 1), dataValue(system, m_blue, 1),
                      dataValue(system, m_alpha, 1));
    for (Vertex& corner : quad.vertices) corner.color = color;
    return true;
}

bool HideDisableEffect::change(System& /*system*/, PaintData& /*quad*/, EffectPipe& stage) {
    // Level 0 gives false, any other level true.
    return stage.m_modeLevel != 0;
}

}  // namespace vosk::mosk
