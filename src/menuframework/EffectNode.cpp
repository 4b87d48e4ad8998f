#include "menuframework/EffectNode.h"

#include "menuframework/Data.h"
#include "menuframework/Effect.h"
#include "menuframework/Mode.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(EffectNode, Node, "vosk::mosk::EffectNode");
MOSK_RUNTIME_CLASS_DEFINE(VariableEffectNode, EffectNode, "vosk::mosk::VariableEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(ShowEffectNode, EffectNode, "vosk::mosk::ShowEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(TransitionalEffectNode, EffectNode, "vosk::mosk::TransitionalEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(TransitionalShowEffectNode, EffectNode, "vosk::mosk::TransitionalShowEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(TransitionalHideEffectNode, EffectNode, "vosk::mosk::TransitionalHideEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(NormalToFocusEffectNode, EffectNode, "vosk::mosk::NormalToFocusEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(FocusToPressedEffectNode, EffectNode, "vosk::mosk::FocusToPressedEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(FocusEffectNode, EffectNode, "vosk::mosk::FocusEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(NotFocusEffectNode, EffectNode, "vosk::mosk::NotFocusEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(ExtendedNormalToFocusEffectNode, NormalToFocusEffectNode,
                          "vosk::mosk::ExtendedNormalToFocusEffectNode");
MOSK_RUNTIME_CLASS_DEFINE(ExtendedFocusToPressedEffectNode, FocusToPressedEffectNode,
                          "vosk::mosk::ExtendedFocusToPressedEffectNode");

namespace {

void warnShowEffectNode(System& system) {
    system.printf(
        "Mosk: Warning: ShowEffectNode is deprecated and will be removed, use TransitionalEffectNode "
        "instead!\r\n");
}

// The show members apply while the page is not fully shown.
bool inTransition(const EffectPipe& pipe) { return pipe.m_showLevel != 1; }

bool streamRange(Stream& stream, float& minValue, float& maxValue) {
    return stream.streamFloat(minValue, "Min value") && stream.streamFloat(maxValue, "Max value");
}

}  // namespace

bool EffectNode::onStream(System& system, Stream& stream) {
    return Node::onStream(system, stream) && stream.streamEffect(system, m_effect, "Effect", nullptr);
}

bool EffectNode::onUpdate(System& system, Mode& /*mode*/, Rectangle& /*rectangle*/, float seconds) {
    return Effect::update(system, m_effect, seconds);
}

void EffectNode::paintReusing(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe,
                              float level) {
    if (m_effect == nullptr) {
        Node::iteratePaint(system, mode, rectangle, clip, pipe);
    } else if (pipe.m_effect == nullptr) {
        pipe.m_effectLevel = level;
        pipe.m_effect = m_effect;
        Node::iteratePaint(system, mode, rectangle, clip, pipe);
        pipe.m_effect = nullptr;
    } else {
        EffectPipe stage(&pipe, m_effect, level);
        Node::iteratePaint(system, mode, rectangle, clip, stage);
    }
}

void EffectNode::paintWhen(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe,
                           bool applies, float level) {
    if (m_effect == nullptr || !applies) {
        Node::iteratePaint(system, mode, rectangle, clip, pipe);
        return;
    }
    EffectPipe stage(&pipe, m_effect, level);
    Node::iteratePaint(system, mode, rectangle, clip, stage);
}

void EffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    paintReusing(system, mode, rectangle, clip, pipe, 1);
}

bool VariableEffectNode::onStream(System& system, Stream& stream) {
    return EffectNode::onStream(system, stream) && stream.streamData(system, m_level, "Effect level", nullptr);
}

void VariableEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                      EffectPipe& pipe) {
    paintReusing(system, mode, rectangle, clip, pipe, dataValue(system, m_level, 1));
}

bool ShowEffectNode::onCreate(System& system) {
    if (!EffectNode::onCreate(system)) return false;
    warnShowEffectNode(system);
    return true;
}

bool ShowEffectNode::onLoad(System& system, IStream& stream) {
    warnShowEffectNode(system);
    return EffectNode::onLoad(system, stream);
}

void ShowEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) {
    paintWhen(system, mode, rectangle, clip, pipe, inTransition(pipe), pipe.m_showLevel);
}

void TransitionalEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                          EffectPipe& pipe) {
    paintWhen(system, mode, rectangle, clip, pipe, inTransition(pipe), pipe.m_showLevel);
}

void TransitionalShowEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                              EffectPipe& pipe) {
    paintWhen(system, mode, rectangle, clip, pipe, inTransition(pipe) && pipe.m_direction == 1, pipe.m_showLevel);
}

void TransitionalHideEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                              EffectPipe& pipe) {
    paintWhen(system, mode, rectangle, clip, pipe, inTransition(pipe) && pipe.m_direction == -1, pipe.m_showLevel);
}

void NormalToFocusEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                           EffectPipe& pipe) {
    const float c = mode.currentLevel();
    paintWhen(system, mode, rectangle, clip, pipe, c >= 1 && c < 2, c - 1);
}

void FocusToPressedEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                            EffectPipe& pipe) {
    const float c = mode.currentLevel();
    paintWhen(system, mode, rectangle, clip, pipe, c >= 2 && c < 3, c - 2);
}

void FocusEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                   EffectPipe& pipe) {
    paintWhen(system, mode, rectangle, clip, pipe, mode.focusFlag(), 1);
}

void NotFocusEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                      EffectPipe& pipe) {
    paintWhen(system, mode, rectangle, clip, pipe, !mode.focusFlag(), 1);
}

bool ExtendedNormalToFocusEffectNode::onStream(System& system, Stream& stream) {
    return NormalToFocusEffectNode::onStream(system, stream) && streamRange(stream, m_minValue, m_maxValue);
}

void ExtendedNormalToFocusEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                                   EffectPipe& pipe) {
    const float c = mode.currentLevel();
    paintWhen(system, mode, rectangle, clip, pipe, c >= 1 && c < 2, m_minValue + (c - 1) * (m_maxValue - m_minValue));
}

bool ExtendedFocusToPressedEffectNode::onStream(System& system, Stream& stream) {
    return FocusToPressedEffectNode::onStream(system, stream) && streamRange(stream, m_minValue, m_maxValue);
}

void ExtendedFocusToPressedEffectNode::iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip,
                                                    EffectPipe& pipe) {
    const float c = mode.currentLevel();
    paintWhen(system, mode, rectangle, clip, pipe, c >= 2 && c < 3, m_minValue + (c - 2) * (m_maxValue - m_minValue));
}

}  // namespace vosk::mosk
