#pragma once
// The nodes that apply an effect to the nodes after them in their chain: always, at a level read
// from data, while a page shows or hides (the levels path nodes write into the paint chain), or
// while the node's mode moves between the normal, focused and pressed levels.
#include "menuframework/Node.h"

namespace vosk::mosk {

class Data;
class Effect;

class EffectNode : public Node {
    MOSK_RUNTIME_CLASS(EffectNode);

public:
    explicit EffectNode(Effect* effect = nullptr) : m_effect(effect) {}
    bool onStream(System& system, Stream& stream) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
    // The effect's own update; true without an effect.
    bool onUpdate(System& system, Mode& mode, Rectangle& rectangle, float seconds) override;

    Effect*& nodeEffect() { return m_effect; }

    Effect* m_effect;

protected:
    // The rest of the chain with the effect at level, on the incoming stage itself when it carries
    // no effect (the plain and the variable node).
    void paintReusing(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe, float level);
    // The rest of the chain through a new stage of the effect at level when applies holds (and
    // there is an effect), else unchanged.
    void paintWhen(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe, bool applies,
                   float level);
};

// The effect at the level its data gives, 1 without data.
class VariableEffectNode : public EffectNode {
    MOSK_RUNTIME_CLASS(VariableEffectNode);

public:
    explicit VariableEffectNode(Effect* effect = nullptr) : EffectNode(effect) {}
    bool onStream(System& system, Stream& stream) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    Data* m_level = nullptr;
};

// The former name of TransitionalEffectNode; says so when made and when loaded.
class ShowEffectNode : public EffectNode {
    MOSK_RUNTIME_CLASS(ShowEffectNode);

public:
    explicit ShowEffectNode(Effect* effect = nullptr) : EffectNode(effect) {}
    bool onCreate(System& system) override;
    bool onLoad(System& system, IStream& stream) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;
};

#define MOSK_EFFECT_NODE(T, Base)                                                            \
    class T : public Base {                                                                  \
        MOSK_RUNTIME_CLASS(T);                                                               \
                                                                                             \
    public:                                                                                  \
        explicit T(Effect* effect = nullptr) : Base(effect) {}                               \
        void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, \
                          EffectPipe& pipe) override;                                        \
    }

// While the page shows or hides, at its show level.
MOSK_EFFECT_NODE(TransitionalEffectNode, EffectNode);
// While the page shows.
MOSK_EFFECT_NODE(TransitionalShowEffectNode, EffectNode);
// While the page hides.
MOSK_EFFECT_NODE(TransitionalHideEffectNode, EffectNode);
// While the mode's current level c is from 1 up to 2, at c - 1.
MOSK_EFFECT_NODE(NormalToFocusEffectNode, EffectNode);
// While c is from 2 up to 3, at c - 2.
MOSK_EFFECT_NODE(FocusToPressedEffectNode, EffectNode);
// While the mode has the focus.
MOSK_EFFECT_NODE(FocusEffectNode, EffectNode);
// While it has not.
MOSK_EFFECT_NODE(NotFocusEffectNode, EffectNode);
#undef MOSK_EFFECT_NODE

// NormalToFocusEffectNode with its level mapped onto Min value to Max value.
class ExtendedNormalToFocusEffectNode : public NormalToFocusEffectNode {
    MOSK_RUNTIME_CLASS(ExtendedNormalToFocusEffectNode);

public:
    explicit ExtendedNormalToFocusEffectNode(Effect* effect = nullptr) : NormalToFocusEffectNode(effect) {}
    bool onStream(System& system, Stream& stream) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    float m_minValue = 0;
    float m_maxValue = 1;
};

// FocusToPressedEffectNode with its level mapped onto Min value to Max value.
class ExtendedFocusToPressedEffectNode : public FocusToPressedEffectNode {
    MOSK_RUNTIME_CLASS(ExtendedFocusToPressedEffectNode);

public:
    explicit ExtendedFocusToPressedEffectNode(Effect* effect = nullptr) : FocusToPressedEffectNode(effect) {}
    bool onStream(System& system, Stream& stream) override;
    void iteratePaint(System& system, Mode& mode, Rectangle& rectangle, Rectangle* clip, EffectPipe& pipe) override;

    float m_minValue = 0;
    float m_maxValue = 1;
};

}  // namespace vosk::mosk
