/*
 * Picks the handles drawn about an object, and edits the children of composite objects in their
 * parent's frame. A pick takes the ray into the object's frame and leaves the index, flag and axis
 * in the mode; the caller hands an axis back to the move or rotate operation. Those operations
 * first go through childInParent, which finds the child's index and makes the parent's template
 * active, and only then run the script lines that carry the new value. The live child and the
 * recorded lines therefore change together. Selection by ray or box leaves the objects as they are
 * and changes only the list.
 */
#include "Engine/ToolObjectAssembler/Assembler/AssemblerModifiers.h"
#include "Engine/ToolObjectAssembler/Assembler/ModifierGeometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "Engine/Math/RigidTransform.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/Tool/ToolMath.h"
#include "Engine/ToolObject/CompositeHelpers.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::tool {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

Vec3 along(Vec3 v, float s) {
    v *= s;
    return v;
}

// The composite child, its composite parent and the child's place among the parent's children,
// with the parent's template made the active one; false when a link is missing.
struct ChildInParent {
    ICompositeObject* child = nullptr;
    ICompositeObject* parent = nullptr;
    // Has a meaning only when childInParent returned true; it becomes the last word of the
    // recorded line.
    unsigned index = 0;
};
// The active template is switched before the index lookup, so a false from getChildPos still
// leaves the parent's template active. The earlier returns change nothing but the output record.
bool childInParent(world::IObject* object, ChildInParent& out) {
    out.child = compositeOf(object);
    if (out.child == nullptr || out.child->getParent() == nullptr) return false;
    out.parent = compositeOf(out.child->getParent());
    if (out.parent == nullptr) return false;
    objectTemplateAdm.setActiveObjectTemplate(out.parent->getTemplate());
    out.index = 0;
    return getChildPos(out.parent, out.child->getId(), out.index);
}

// Gives the vector as one word for the console, for example (1, 0.5, -2) becomes "1/0.5/-2".
std::string slashed(const Vec3& v) {
    std::ostringstream text;
    text << v.x << "/" << v.y << "/" << v.z;
    return text.str();
}

// The command must bring its own trailing space, since none is added before the value. Rounding to
// 0.01 affects only the text, and the live child keeps its full precision. A child at index 3
// gives a line such as "ObjectTemplate.setPosition 1/0.5/-2 3".
void recordChildLine(const char* command, const Vec3& value, unsigned index) {
    std::ostringstream line;
    line << command << slashed(roundVec3(value, 0.01f)) << " " << index << "\n";
    runEditorLine(line.str());
}

// Names the parent's template rather than the child's, because the child's position and rotation
// are recorded as an entry of the parent.
void recordModifiedTemplate(ICompositeObject* parent) {
    const world::IObjectTemplate* t = parent->getTemplate();
    runEditorLine("objectAssembler.addModifiedTemplate " + (t != nullptr ? t->getName() : std::string()) + "\n");
}

}  // namespace

// ---- Move and rotate handles --------------------------------------------------------------

void ArrowHandles::create() {
    mHeadRadiusFactor = 0.1f;
    mLengthFactor = 0.3f;
    mHeadLengthFactor = 0.2f;
    mSensitivity = 1.0f;
    reset();
}

void ArrowHandles::destroy() {
    mArrowBlocks.release();
    mHighlightBlocks.release();
}

// Leaves mPickedAxis at its last value, so that axis means something only together with the pick
// flags or index.
void ArrowHandles::reset() {
    mPicked = -1;
    mArrowPicked = mCentrePicked = false;
    mDragging = mDragged = false;
}

int ArrowHandles::pickHandle(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                             rend::IRenderView* view) {
    if (object == nullptr) return -1;
    const Mat4& m = object->getAbsoluteTransformation();
    // The handles grow with the view depth, which keeps their size on the screen about the same.
    // At depth 10 the arrows are 3 long, and the centre sphere's radius is 0.3.
    const float length = viewDepth(object, view) * mLengthFactor;
    // In the object's own frame the arrows lie on the coordinate axes, so the tests below need no
    // rotation. The direction is the difference of two transformed points, which cancels the
    // translation.
    const Vec3 o = pointIntoRigid(m, rayStart);
    const Vec3 d = pointIntoRigid(m, rayEnd) - o;
    const int axis = pickArrowHead(o, d, length, mHeadRadiusFactor, mHeadLengthFactor);
    float t = 0.0f;
    // The centre is tested after the arrows yet takes the pick. The return value still names the
    // arrow, so mPicked can be 3 while the answer is 0, 1, 2 or -1.
    if (raySphereIntersection(o, d, mHeadRadiusFactor * length, t)) {
        mPicked = 3;
        mCentrePicked = true;
    } else if (axis >= 0) {
        mPicked = axis;
        mArrowPicked = true;
    }
    return axis;
}

void RingHandles::create() {
    mToleranceUnit = 0.1f;
    mRingRadiusFactor = 0.3f;
    mSensitivity = 1.0f;
    reset();
}

void RingHandles::destroy() {
    mRingBlocks.release();
    mHighlightBlocks.release();
}

void RingHandles::reset() {
    mPicked = -1;
    mRingPicked = false;
    mDragging = mDragged = false;
}

void RingHandles::getRotationAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                                  rend::IRenderView* view) {
    if (object == nullptr) return;
    Vec3 normal;
    // The tolerance is 5 * 0.1 = 0.5. Index, axis and flag are written together after a hit, so a
    // miss leaves the earlier pick consistent.
    const int ring = pickRing(rayStart, rayEnd, object, view, mRingRadiusFactor, 5.0f * mToleranceUnit, normal);
    if (ring < 0) return;
    mPickedAxis = normal;
    mPicked = ring;
    mRingPicked = true;
}

// ---- Move ------------------------------------------------------------------------------------

void RelativePositionModifier::create() {
    ArrowHandles::create();
    mStepIndex = 3;
    // The list is empty until this runs, and step() reads it with at(), which throws on an empty
    // list; create must therefore come before moveSelection. Index 3 selects 0.1.
    mStepSizes = {0.005f, 0.01f, 0.05f, 0.1f, 0.2f, 0.5f};
}

void RelativePositionModifier::getPositionAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                                               rend::IRenderView* view) {
    // A hit on the centre sphere alone also answers -1: mPicked becomes 3, but the axis stays as
    // it was.
    const int axis = pickHandle(rayStart, rayEnd, object, view);
    if (axis < 0) return;
    mPickedAxis = Vec3(0, 0, 0);
    mPickedAxis[axis] = 1.0f;
}

void RelativePositionModifier::moveSelection(const Vec3& axis, float amount, Selection& selection) {
    const float stepSize = step();
    // Only the sign of the amount counts: with a step of 0.1, an amount of 7 moves by -0.1 and one
    // of -0.2 by +0.1.
    const float distance = amount < 0.0f ? stepSize : amount > 0.0f ? -stepSize : 0.0f;
    for (world::IObject* object : selection) {
        ChildInParent link;
        // Ends the whole call, yet children handled earlier in the list stay moved and recorded.
        if (!childInParent(object, link)) return;
        link.child->setRelativePosition(link.child->getRelativePosition() + along(axis, distance));
        // Read back after the move, so the line holds the new position and not the offset.
        recordChildLine("ObjectTemplate.setPosition ", link.child->getRelativePosition(), link.index);
        recordModifiedTemplate(link.parent);
    }
}

// ---- Rotate ----------------------------------------------------------------------------------

void RelativeRotationModifier::rotateSelection(const Vec3& axis, float degrees, Selection& selection) {
    if (selection.empty()) return;
    ChildInParent link;
    if (!childInParent(selection.front(), link)) return;
    Mat4 t = link.child->getRelativeTransformation();
    // Whole degrees, toward zero from floor + 0.5 (-1 gives 0, -2.5 gives -2); a value past any
    // turn that matters is held to a million degrees before the cut, one that is not a number is none.
    const float rounded = std::floor(degrees) + 0.5f;
    // The test for NaN has to come first: clamp would let it through, and converting it to int is
    // undefined. The clamp keeps the conversion in range. For example, 44.2 becomes 44.5 and then
    // 44.
    const int whole = std::isnan(rounded) ? 0 : static_cast<int>(std::clamp(rounded, -1.0e6f, 1.0e6f));
    if (whole != 0) {
        rotateRotationPart(t, rotationAbout(axis, float(whole) * kRadiansPerDegree));
    }
    // The angles come from the turned copy, so the line is right although the child is only
    // updated afterwards. With zero whole degrees the current rotation is still recorded.
    recordChildLine("ObjectTemplate.setRotation ", yawPitchRoll(t), link.index);
    link.child->setRelativeTransformation(t);
    recordModifiedTemplate(link.parent);
}

// ---- Select ----------------------------------------------------------------------------------

void SelectionModifier2::getBoxSelection(Selection& selection, rend::IRenderView* view) {
    selectInScreenBox(mCorner0, mCorner1, selection, view, false);
}

void SelectionModifier2::updateSelection(const Vec3& rayStart, const Vec3& rayEnd, ObjectEditor2::Modifier modifiers,
                                         Selection& selection, rend::IRenderView* view) {
    // The hit is passed on without climbing to its root, because moving and rotating here need an
    // object that has a parent.
    world::IObject* hit = rayObjectIntersection2(rayStart, rayEnd, view);
    clickSelect(hit, (modifiers & ObjectEditor2::Ctrl) != 0, selection);
}

}  // namespace vosk::zarn::tool
