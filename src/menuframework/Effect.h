#pragma once
// The effects of the paint chain, and one stage of the chain: every quad a node paints passes
// through the effects of its place in the tree before it reaches the system.
#include "menuframework/Object.h"
#include "menuframework/Types.h"

namespace vosk::mosk {

class Data;
class Effect;

// One stage of the paint chain that nodes build on the stack. A default stage is the root a
// paint walk starts with: no parent, no effect, at rest, fully shown and enabled.
class EffectPipe : public Memory {
public:
    EffectPipe() = default;
    // A stage of effect at level effectLevel on parent, with the parent's other levels.
    EffectPipe(EffectPipe* parent, Effect* effect, float effectLevel);

    // The quad goes to the first effect from stage outwards, else to the system; the character's
    // position in its text reaches the effects only.
    static bool picturePaint(System& system, EffectPipe* stage, int picture, PaintData& quad);
    static bool charPaint(System& system, EffectPipe* stage, int character, int fontHandle, int position,
                          PaintData& quad);
    bool picturePaint(System& system, int picture, PaintData& quad) {
        return picturePaint(system, this, picture, quad);
    }
    bool charPaint(System& system, int character, int fontHandle, int position, PaintData& quad) {
        return charPaint(system, this, character, fontHandle, position, quad);
    }

    EffectPipe* m_parent = nullptr;
    Effect* m_effect = nullptr;
    float m_direction = 0;
    float m_showLevel = 1;
    float m_paintDirection = 0;
    float m_modeLevel = 1;
    float m_effectLevel = 1;
};

// The base passes the quad on unchanged. Effects refer to data and other effects but own none.
class Effect : public Object {
    MOSK_RUNTIME_CLASS(Effect);

public:
    virtual bool onUpdate(System& /*system*/, float /*seconds*/) { return true; }
    virtual bool charPaint(System& system, int character, int fontHandle, int position, PaintData& quad,
                           EffectPipe& stage);
    virtual bool picturePaint(System& system, int picture, PaintData& quad, EffectPipe& stage);

    // The effect's onUpdate; true for no effect.
    static bool update(System& system, Effect* effect, float seconds);

protected:
    // The change every effect makes to a quad before it passes on; false drops the quad (the
    // paint then answers true).
    virtual bool change(System& /*system*/, PaintData& /*quad*/, EffectPipe& /*stage*/) { return true; }
    // The clip rectangle the quad travels with, null to keep its own.
    virtual bool travelClip(System& /*system*/, PaintData& /*quad*/, EffectPipe& /*stage*/, Rectangle& /*out*/) {
        return false;
    }

private:
    template <class Pass>
    bool paintThrough(System& system, PaintData& quad, EffectPipe& stage, Pass pass);
};

class BlendFuncEffect : public Effect {
    MOSK_RUNTIME_CLASS(BlendFuncEffect);

public:
    bool onStream(System& system, Stream& stream) override;
    // value + 1 while value names a blend factor, else 0.
    static int nextBlendFuncIndex(int value);

    int m_sourceBlend = 7;
    int m_destinationBlend = 8;

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

class ClipEffect : public Effect {
    MOSK_RUNTIME_CLASS(ClipEffect);

public:
    bool onStream(System& system, Stream& stream) override;

    Rectangle m_rectangle;

protected:
    bool travelClip(System& system, PaintData& quad, EffectPipe& stage, Rectangle& out) override;
};

class MoveClipEffect : public ClipEffect {
    MOSK_RUNTIME_CLASS(MoveClipEffect);

public:
    bool onStream(System& system, Stream& stream) override;

    float m_moveLength = 0;
    float m_moveDirection = 0;

protected:
    bool travelClip(System& system, PaintData& quad, EffectPipe& stage, Rectangle& out) override;
};

class ColorEffect : public Effect {
    MOSK_RUNTIME_CLASS(ColorEffect);

public:
    ColorEffect() = default;
    ColorEffect(float red, float green, float blue, float alpha) : m_color(red, green, blue, alpha) {}
    explicit ColorEffect(Color& color) : m_color(color) {}
    bool onStream(System& system, Stream& stream) override;
    Color& color() { return m_color; }

    Color m_color{1, 1, 1, 1};

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

class MultiplyColorEffect : public ColorEffect {
    MOSK_RUNTIME_CLASS(MultiplyColorEffect);

public:
    MultiplyColorEffect() = default;
    MultiplyColorEffect(float red, float green, float blue, float alpha) : ColorEffect(red, green, blue, alpha) {}

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

// Every corner's alpha times the stage's effect level.
class AlphaFadeEffect : public Effect {
    MOSK_RUNTIME_CLASS(AlphaFadeEffect);

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

// Corners top-left, top-right, bottom-right, bottom-left.
class VertexColorEffect : public Effect {
    MOSK_RUNTIME_CLASS(VertexColorEffect);

public:
    bool onStream(System& system, Stream& stream) override;

    Color m_corners[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

class MultiplyVertexColorEffect : public VertexColorEffect {
    MOSK_RUNTIME_CLASS(MultiplyVertexColorEffect);

protected:
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

// At level 0 the quad stands one length away against the direction, at level 1 at its place.
class MoveEffect : public Effect {
    MOSK_RUNTIME_CLASS(MoveEffect);

public:
    bool onStream(System& system, Stream& stream) override;

    Data* m_moveLength = nullptr;
    Data* m_moveDirection = nullptr;

protected:
    // The distance at level v.
    virtual float distance(float length, float v) const { return length * (1.0f - v); }
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
    bool travelClip(System& system, PaintData& quad, EffectPipe& stage, Rectangle& out) override;

private:
    Coordinate2 offset(System& system, EffectPipe& stage) const;
};

// MoveEffect with the distance eased by a sine.
class SinMoveEffect : public MoveEffect {
    MOSK_RUNTIME_CLASS(SinMoveEffect);

protected:
    float distance(float length, float v) const override;
};

// Turns the quad by start angle + multiplier × level radians about its centre.
class RotateEffect : public Effect {
    MOSK_RUNTIME_CLASS(RotateEffect);

public:
    RotateEffect() = default;
    RotateEffect(Data* startAngle, Data* multiplier) : m_startAngle(startAngle), m_angleMultiplier(multiplier) {}
    bool onStream(System& system, Stream& stream) override;

    Data* m_startAngle = nullptr;
    Data* m_angleMultiplier = nullptr;

protected:
    virtual Coordinate2 centre(System& system, PaintData& quad);
    bool change(System& system, PaintData& quad, EffectPipe& stage) override;
};

class RotateAroundCoordinateEffect : public RotateEffect {
    MOSK_RUNTIME_CLASS(RotateAroundCoordinateEffect);

public:
    bool onStream(System& system, Stream& stream) override;

    Data* m_x = nullptr;
    Data* m_y = nullptr;

protected:
    Coordinate2 centre(System& system, PaintData& quad) override;
};

// Effect 2 changes the quad first, then effect 1, then the rest of the chain.
class SplitEffect : public Effect {
    MOSK_RUNTIME_CLASS(SplitEffect);

public:
    bool onStream(System& system, Stream& stream) override;
    bool onUpdate(System& system, float seconds) override;
    bool charPaint(System& system, int character, int fontHandle, int position, PaintData& quad,
                   EffectPipe& stage) override;
    bool picturePaint(System& system, int picture, PaintData& quad, EffectPipe& stage) override;

    Effect* m_effect1 = nullptr;
    Effect* m_effect2 = nullptr;

private:
    // The stages of the two effects in front of stage's parent; the first to enter.
    EffectPipe* stages(EffectPipe& stage, EffectPipe& first, EffectPipe& second);
};

// The value of data, or fallback without data.
float dataValue(System& system, Data* data, float fallback);

}  // namespace vosk::mosk
