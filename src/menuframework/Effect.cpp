/*
 * Passes each quad (a picture or a character) through a chain of effect stages before the system
 * paints it. The static EffectPipe functions find the nearest stage with an effect and hand it the
 * quad; the effect alters the quad in place, may swap its clip, and continues from the stage's
 * parent until no effect is left and the system paints. Most effects supply only change() or
 * travelClip(), which paintThrough() calls in that order. Strengths come from the stage's effect
 * level, so one effect object keeps no paint state of its own. SplitEffect instead puts two
 * effects in the place of one stage.
 */
#include "menuframework/Effect.h"

#include <cmath>

#include "menuframework/Data.h"
#include "menuframework/Stream.h"
#include "menuframework/System.h"

namespace vosk::mosk {

MOSK_RUNTIME_CLASS_DEFINE(BlendFuncEffect, Effect, "vosk::mosk::BlendFuncEffect");
MOSK_RUNTIME_CLASS_DEFINE(ClipEffect, Effect, "vosk::mosk::ClipEffect");
MOSK_RUNTIME_CLASS_DEFINE(MoveClipEffect, ClipEffect, "vosk::mosk::MoveClipEffect");
MOSK_RUNTIME_CLASS_DEFINE(ColorEffect, Effect, "vosk::mosk::ColorEffect");
MOSK_RUNTIME_CLASS_DEFINE(MultiplyColorEffect, ColorEffect, "vosk::mosk::MultiplyColorEffect");
MOSK_RUNTIME_CLASS_DEFINE(AlphaFadeEffect, Effect, "vosk::mosk::AlphaFadeEffect");
MOSK_RUNTIME_CLASS_DEFINE(VertexColorEffect, Effect, "vosk::mosk::VertexColorEffect");
MOSK_RUNTIME_CLASS_DEFINE(MultiplyVertexColorEffect, VertexColorEffect, "vosk::mosk::MultiplyVertexColorEffect");
MOSK_RUNTIME_CLASS_DEFINE(MoveEffect, Effect, "vosk::mosk::MoveEffect");
MOSK_RUNTIME_CLASS_DEFINE(SinMoveEffect, MoveEffect, "vosk::mosk::SinMoveEffect");
MOSK_RUNTIME_CLASS_DEFINE(RotateEffect, Effect, "vosk::mosk::RotateEffect");
MOSK_RUNTIME_CLASS_DEFINE(RotateAroundCoordinateEffect, RotateEffect, "vosk::mosk::RotateAroundCoordinateEffect");
MOSK_RUNTIME_CLASS_DEFINE(SplitEffect, Effect, "vosk::mosk::SplitEffect");

namespace {

// Stages without an effect are stepped over, so a pipe may carry levels and directions without
// altering the quad. Null means that nothing stands between the quad and the system.
EffectPipe* firstEffectStage(EffectPipe* stage) {
    while (stage != nullptr && stage->m_effect == nullptr) stage = stage->m_parent;
    return stage;
}

void multiplyColor(Color& corner, const Color& by) {
    corner.red *= by.red;
    corner.green *= by.green;
    corner.blue *= by.blue;
    corner.alpha *= by.alpha;
}

}  // namespace

float dataValue(System& system, Data* data, float fallback) { return data != nullptr ? data->value(system) : fallback; }

// A child stage takes over its parent's directions, show level and mode level at construction;
// later changes to the parent do not reach it. The effect level is not inherited but belongs to
// this stage.
EffectPipe::EffectPipe(EffectPipe* parent, Effect* effect, float effectLevel)
    : m_parent(parent), m_effect(effect), m_effectLevel(effectLevel) {
    if (parent != nullptr) {
        m_direction = parent->m_direction;
        m_showLevel = parent->m_showLevel;
        m_paintDirection = parent->m_paintDirection;
        m_modeLevel = parent->m_modeLevel;
    }
}

bool EffectPipe::picturePaint(System& system, EffectPipe* stage, int picture, PaintData& quad) {
    EffectPipe* found = firstEffectStage(stage);
    if (found == nullptr) return system.picturePaint(picture, quad);
    return found->m_effect->picturePaint(system, picture, quad, *found);
}

// The position serves the effects only: the system's own charPaint is not given it.
bool EffectPipe::charPaint(System& system, EffectPipe* stage, int character, int fontHandle, int position,
                           PaintData& quad) {
    EffectPipe* found = firstEffectStage(stage);
    if (found == nullptr) return system.charPaint(character, fontHandle, quad);
    return found->m_effect->charPaint(system, character, fontHandle, position, quad, *found);
}

// The common path of both paint calls; pass carries the quad on to the parent stage. Vertex and
// blend changes stay in the quad after the return; only the clip is put back.
template <class Pass>
bool Effect::paintThrough(System& system, PaintData& quad, EffectPipe& stage, Pass pass) {
    // An effect that answers false from change() drops the quad: nothing is painted, yet the
    // result is true, so the caller does not take it for a failure.
    if (!change(system, quad, stage)) return true;
    Rectangle travelling;
    if (!travelClip(system, quad, stage, travelling)) return pass();
    Rectangle* previous = quad.clip;
    // The clip points at a local of this call, so it must hold only while pass() runs. Leaving it
    // set would give the caller's quad a dangling pointer.
    quad.clip = &travelling;
    const bool result = pass();
    quad.clip = previous;
    return result;
}

bool Effect::charPaint(System& system, int character, int fontHandle, int position, PaintData& quad,
                       EffectPipe& stage) {
    return paintThrough(system, quad, stage, [&] {
        return EffectPipe::charPaint(system, stage.m_parent, character, fontHandle, position, quad);
    });
}

bool Effect::picturePaint(System& system, int picture, PaintData& quad, EffectPipe& stage) {
    return paintThrough(system, quad, stage,
                        [&] { return EffectPipe::picturePaint(system, stage.m_parent, picture, quad); });
}

// A missing effect counts as updated, so callers need no null check of their own.
bool Effect::update(System& system, Effect* effect, float seconds) {
    return effect == nullptr || effect->onUpdate(system, seconds);
}

// Steps through the indices that have a name: a named value gives the next one, and the first
// value without a name leads back to 0.
int BlendFuncEffect::nextBlendFuncIndex(int value) {
    return PaintData::blendFuncName(value) != nullptr ? value + 1 : 0;
}

bool BlendFuncEffect::onStream(System& system, Stream& stream) {
    // The base streams first and the && chain stops at the first field that fails. The order of
    // the calls is the order of the fields in the stream, here and in the other onStream methods.
    return Effect::onStream(system, stream) &&
           stream.streamIndex(m_sourceBlend, nextBlendFuncIndex, PaintData::blendFuncName, "Source blend func") &&
           stream.streamIndex(m_destinationBlend, nextBlendFuncIndex, PaintData::blendFuncName,
                              "Destination blend func");
}

bool BlendFuncEffect::change(System& /*system*/, PaintData& quad, EffectPipe& /*stage*/) {
    quad.sourceBlend = m_sourceBlend;
    quad.destinationBlend = m_destinationBlend;
    return true;
}

bool ClipEffect::onStream(System& system, Stream& stream) {
    return Effect::onStream(system, stream) && m_rectangle.stream(stream);
}

// The effect's rectangle replaces the clip the quad came with; the two are not intersected.
bool ClipEffect::travelClip(System& /*system*/, PaintData& /*quad*/, EffectPipe& /*stage*/, Rectangle& out) {
    out = m_rectangle;
    return true;
}

bool MoveClipEffect::onStream(System& system, Stream& stream) {
    return ClipEffect::onStream(system, stream) && stream.streamFloat(m_moveLength, "Move length") &&
           stream.streamFloat(m_moveDirection, "Move direction");
}

bool MoveClipEffect::travelClip(System& /*system*/, PaintData& /*quad*/, EffectPipe& stage, Rectangle& out) {
    // At level 1 the rectangle is in its own place, at level 0 it is the full length away. With a
    // length of 100, direction 0 and level 0.25, it lies 75 to the left.
    const float length = (1.0f - stage.m_effectLevel) * m_moveLength;
    out = m_rectangle;
    out.position.x -= length * std::cos(m_moveDirection);
    out.position.y += length * std::sin(m_moveDirection);
    return true;
}

bool ColorEffect::onStream(System& system, Stream& stream) {
    return Effect::onStream(system, stream) && m_color.stream(stream);
}

bool ColorEffect::change(System& /*system*/, PaintData& quad, EffectPipe& /*stage*/) {
    // Overwrites alpha too, so a fade applied by an earlier stage is lost, while one applied by a
    // later stage still works.
    for (Vertex& corner : quad.vertices) corner.color = m_color;
    return true;
}

bool MultiplyColorEffect::change(System& /*system*/, PaintData& quad, EffectPipe& /*stage*/) {
    for (Vertex& corner : quad.vertices) multiplyColor(corner.color, m_color);
    return true;
}

bool AlphaFadeEffect::change(System& /*system*/, PaintData& quad, EffectPipe& stage) {
    // Scales the alpha already there, so fades in several stages multiply: alpha 0.8 at level 0.5
    // becomes 0.4.
    for (Vertex& corner : quad.vertices) corner.color.alpha *= stage.m_effectLevel;
    return true;
}

bool VertexColorEffect::onStream(System& system, Stream& stream) {
    // The rows follow the order of m_corners, which change() matches index by index with the
    // quad's vertices: clockwise from the top left. Reordering them would put colours on the wrong
    // corners.
    static const char* const kLabels[4][4] = {
        {"Top left red", "Top left green", "Top left blue", "Top left alpha"},
        {"Top right red", "Top right green", "Top right blue", "Top right alpha"},
        {"Bottom right red", "Bottom right green", "Bottom right blue", "Bottom right alpha"},
        {"Bottom left red", "Bottom left green", "Bottom left blue", "Bottom left alpha"},
    };
    if (!Effect::onStream(system, stream)) return false;
    for (int i = 0; i < 4; ++i) {
        Color& c = m_corners[i];
        if (!stream.streamFloat(c.red, kLabels[i][0]) || !stream.streamFloat(c.green, kLabels[i][1]) ||
            !stream.streamFloat(c.blue, kLabels[i][2]) || !stream.streamFloat(c.alpha, kLabels[i][3])) {
            return false;
        }
    }
    return true;
}

bool VertexColorEffect::change(System& /*system*/, PaintData& quad, EffectPipe& /*stage*/) {
    for (int i = 0; i < 4; ++i) quad.vertices[i].color = m_corners[i];
    return true;
}

bool MultiplyVertexColorEffect::change(System& /*system*/, PaintData& quad, EffectPipe& /*stage*/) {
    for (int i = 0; i < 4; ++i) multiplyColor(quad.vertices[i].color, m_corners[i]);
    return true;
}

bool MoveEffect::onStream(System& system, Stream& stream) {
    return Effect::onStream(system, stream) && stream.streamData(system, m_moveLength, "Move length", nullptr) &&
           stream.streamData(system, m_moveDirection, "Move direction", nullptr);
}

// The shift away from the resting place, shared by change() and travelClip() so that quad and clip
// move together. Missing length data gives no shift, missing direction data gives direction 0,
// which shifts towards negative x.
Coordinate2 MoveEffect::offset(System& system, EffectPipe& stage) const {
    const float direction = dataValue(system, m_moveDirection, 0);
    const float moved = distance(dataValue(system, m_moveLength, 0), stage.m_effectLevel);
    return Coordinate2(-moved * std::cos(direction), moved * std::sin(direction));
}

bool MoveEffect::change(System& system, PaintData& quad, EffectPipe& stage) {
    const Coordinate2 by = offset(system, stage);
    for (Vertex& corner : quad.vertices) {
        corner.position.x += by.x;
        corner.position.y += by.y;
    }
    return true;
}

// Without a clip there is nothing to carry along, and false leaves the quad as it is. Otherwise a
// copy is shifted, because the rectangle behind quad.clip belongs to someone else and may serve
// other quads.
bool MoveEffect::travelClip(System& system, PaintData& quad, EffectPipe& stage, Rectangle& out) {
    if (quad.clip == nullptr) return false;
    const Coordinate2 by = offset(system, stage);
    out = *quad.clip;
    out.position.x += by.x;
    out.position.y += by.y;
    return true;
}

// Falls from the full length at v = 0 to practically 0 at v = 1, quickly at first and slowly near
// the end. A length of 100 at v = 0.5 leaves about 29.3.
float SinMoveEffect::distance(float length, float v) const { return length * (1.0f - std::sin(v * 1.57075f)); }

bool RotateEffect::onStream(System& system, Stream& stream) {
    return Effect::onStream(system, stream) && stream.streamData(system, m_startAngle, "Start angle", nullptr) &&
           stream.streamData(system, m_angleMultiplier, "Angle multiplyer", nullptr);
}

// The mean of the corners as earlier stages left them, so a quad that has been moved still turns
// about its own middle.
Coordinate2 RotateEffect::centre(System& /*system*/, PaintData& quad) {
    Coordinate3 mean;
    quad.averageCoordinate(mean);
    return Coordinate2(mean.x, mean.y);
}

bool RotateEffect::change(System& system, PaintData& quad, EffectPipe& stage) {
    // The level scales only the multiplier: start 1, multiplier 2 and level 0.5 give an angle of
    // 2. Missing data counts as 0.
    const float angle =
        dataValue(system, m_startAngle, 0) + dataValue(system, m_angleMultiplier, 0) * stage.m_effectLevel;
    quad.rotateZ(centre(system, quad), angle);
    return true;
}

bool RotateAroundCoordinateEffect::onStream(System& system, Stream& stream) {
    return RotateEffect::onStream(system, stream) && stream.streamData(system, m_x, "X", nullptr) &&
           stream.streamData(system, m_y, "Y", nullptr);
}

// One fixed point for every quad, so the characters of a text turn together as a whole instead of
// each about its own middle.
Coordinate2 RotateAroundCoordinateEffect::centre(System& system, PaintData& /*quad*/) {
    return Coordinate2(dataValue(system, m_x, 0), dataValue(system, m_y, 0));
}

bool SplitEffect::onStream(System& system, Stream& stream) {
    return Effect::onStream(system, stream) && stream.streamEffect(system, m_effect1, "Effect 1", nullptr) &&
           stream.streamEffect(system, m_effect2, "Effect 2", nullptr);
}

bool SplitEffect::onUpdate(System& system, float seconds) {
    if (!Effect::onUpdate(system, seconds)) return false;
    // Effect 1 goes first; if it answers false, Effect 2 is not updated in this round.
    return Effect::update(system, m_effect1, seconds) && Effect::update(system, m_effect2, seconds);
}

// Builds two copies of the stage, alike in levels and directions, and returns the one to enter, or
// null when both effects are missing. The quad meets Effect 2 first, then Effect 1, then the
// stage's original parents. A returned stage has a non-null effect, which the paint methods rely
// on.
EffectPipe* SplitEffect::stages(EffectPipe& stage, EffectPipe& first, EffectPipe& second) {
    second = stage;
    second.m_effect = m_effect1;
    first = stage;
    first.m_effect = m_effect2;
    // first points into second, so both must live in the caller until painting is done. Without
    // Effect 1 the link goes straight to the original parent.
    first.m_parent = m_effect1 != nullptr ? &second : stage.m_parent;
    if (m_effect2 != nullptr) return &first;
    return m_effect1 != nullptr ? &second : nullptr;
}

bool SplitEffect::charPaint(System& system, int character, int fontHandle, int position, PaintData& quad,
                            EffectPipe& stage) {
    EffectPipe first;
    EffectPipe second;
    EffectPipe* entry = stages(stage, first, second);
    // With neither effect set the split acts as a plain stage. The qualified call reaches the base
    // method directly; a virtual one would come back here without end.
    if (entry == nullptr) return Effect::charPaint(system, character, fontHandle, position, quad, stage);
    return entry->m_effect->charPaint(system, character, fontHandle, position, quad, *entry);
}

bool SplitEffect::picturePaint(System& system, int picture, PaintData& quad, EffectPipe& stage) {
    EffectPipe first;
    EffectPipe second;
    EffectPipe* entry = stages(stage, first, second);
    if (entry == nullptr) return Effect::picturePaint(system, picture, quad, stage);
    return entry->m_effect->picturePaint(system, picture, quad, *entry);
}

}  // namespace vosk::mosk
