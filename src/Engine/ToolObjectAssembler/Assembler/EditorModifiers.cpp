/*
 * Edits whole objects in world space: selecting, moving, rotating, scaling and replacing them. A
 * pick stores a handle's index and axis in the mode, and the caller passes an axis and an amount
 * to the matching operation on the selection. The first selected object is the reference: free
 * moves are measured from its position, rotations turn about it, and scale factors are worked out
 * from its scale. Those reference values are copied before the loops begin, so changing the first
 * object does not disturb the rest. Unlike the assembler's modes, the changes here are not
 * recorded as script lines.
 */
#include "Engine/ToolObjectAssembler/Assembler/EditorModifiers.h"

#include <cmath>

#include "Engine/Geom/IGeometry.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/ToolObjectAssembler/Assembler/ModifierGeometry.h"
#include "Engine/ToolObjectAssembler/RayTests/RayTests.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace vosk::zarn::tool {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

Vec3 times(Vec3 v, float s) {
    v *= s;
    return v;
}

// v x W for a row vector.
Vec3 rowTimes(const Vec3& v, const Mat3& w) {
    Vec3 r;
    for (int j = 0; j < 3; ++j) r[j] = v.x * w[0][j] + v.y * w[1][j] + v.z * w[2][j];
    return r;
}

Vec3 perComponent(const Vec3& a, const Vec3& b) { return Vec3(a.x * b.x, a.y * b.y, a.z * b.z); }

}  // namespace

// Returns null, with the source untouched, when there is no template or it creates nothing. The
// source must not be null, and it is not destroyed here; that is left to the caller. Scale is
// copied only if both objects can be scaled, and scale, placement and flag are all set before
// init.
world::IObject* placeCopy(const world::IObjectTemplate* objectTemplate, world::IObject* source) {
    if (objectTemplate == nullptr) return nullptr;
    world::IObject* made = objectTemplate->createObject();
    if (made == nullptr) return nullptr;
    geom::IScaleable* from = scaleableOf(source);
    geom::IScaleable* to = scaleableOf(made);
    if (from != nullptr && to != nullptr) to->setScale(from->getScale());
    made->setAbsoluteTransformation(source->getAbsoluteTransformation());
    made->updateFlags(kPlacedByEditor, 0);
    made->init();
    return made;
}

// ---- Select ----------------------------------------------------------------------------------

void SelectionModifier::updateSelection(const Vec3& rayStart, const Vec3& rayEnd, ObjectEditor2::Modifier keys,
                                        Selection& selection, rend::IRenderView* view) {
    world::IObject* root = rayObjectIntersection2(rayStart, rayEnd, view);
    while (root != nullptr && root->getParent() != nullptr) root = root->getParent();
    // The manager's active object changes only when the click leaves exactly one object selected,
    // so building up a group with Ctrl keeps the earlier one.
    if (clickSelect(root, (keys & ObjectEditor2::Ctrl) != 0, selection) && selection.size() == 1)
        world::objectManager->setActiveObject(selection.front());
}

void SelectionModifier::getBoxSelection(Selection& selection, rend::IRenderView* view) {
    selectInScreenBox(mCorner0, mCorner1, selection, view, true);
}

// ---- Move ------------------------------------------------------------------------------------

void PositionModifier::create() {
    ArrowHandles::create();
    mMouse = {};
    mTerrainMode = false;
}

void PositionModifier::getPositionAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                                       rend::IRenderView* view) {
    if (object == nullptr) return;
    const int axis = pickHandle(rayStart, rayEnd, object, view);
    // The axis is the object's own axis expressed in world space. A miss, or a hit on the centre
    // sphere alone, sets it to zero, so a move along it goes nowhere.
    mPickedAxis = axis >= 0 ? rigidAxis(object->getAbsoluteTransformation(), axis) : Vec3(0, 0, 0);
}

void PositionModifier::moveSelection(const Vec3& direction, float distance, Selection& selection) {
    // The direction is not normalised, so its length counts: (0, 2, 0) with distance 1.5 moves
    // every object 3 up.
    const Vec3 step = times(direction, distance);
    for (world::IObject* object : selection)
        object->setAbsolutePosition(Pos3(Vec3(object->getAbsolutePosition()) + step));
}

void PositionModifier::freeMoveSelection(ObjectEditor2::Modifier, Selection& selection, rend::IRenderView* view) {
    if (selection.empty()) return;
    // The position is held by value, as the loops below also move this first object.
    const Vec3 p0(selection.front()->getAbsolutePosition());
    const Mat4& v = view->getViewMatrix();
    // The camera is the origin of view space, so taking that point back through the view matrix
    // gives its place in the world.
    const Vec3 eye = pointIntoRigid(v, Vec3(0, 0, 0));
    // The third column of the view matrix is the view axis in world space. It serves as the normal
    // of a plane through the first object, parallel to the screen.
    const Vec3 n(v[2], v[6], v[10]);
    const Vec3 mouse = pointIntoRigid(v, get3DPos(mMouse.x, mMouse.y, view));
    if (!mTerrainMode) {
        // A ray along the plane meets it nowhere (or everywhere): nothing moves.
        const float t = (n.dot(p0) - n.dot(eye)) / n.dot(mouse - eye);
        if (!std::isfinite(t)) return;
        // The point eye + t * (mouse - eye). With the plane 10 from the eye and the mouse point 1
        // from it along the normal, t is 10. The whole selection then keeps its layout around this
        // point.
        const Vec3 hit = times(eye, 1.0f - t) + times(mouse, t);
        for (world::IObject* object : selection)
            object->setAbsolutePosition(Pos3(hit + (Vec3(object->getAbsolutePosition()) - p0)));
        return;
    }
    Vec3 ground;
    // The second argument carries the ray's length as well as its direction, so the ground is
    // sought up to 500 from the eye. When nothing is hit, nothing moves.
    if (!getTerrainCollision(eye, times(normalisedByEngineRule(mouse - eye), 500.0f), ground)) return;
    const Vec3 delta = ground - p0;
    for (world::IObject* object : selection) {
        Vec3 p = Vec3(object->getAbsolutePosition()) + delta;
        Vec3 below;
        // Each object is set on the terrain under its own shifted place, sought from 1000 above to
        // 1000 below. Height differences within the selection are therefore lost, except where no
        // terrain is found and the shifted height stays.
        if (getTerrainCollision(p + Vec3(0, 1000, 0), Vec3(0, -2000, 0), below)) p = below;
        object->setAbsolutePosition(Pos3(p));
    }
}

// ---- Rotate ----------------------------------------------------------------------------------

void OrientationModifier::rotateSelection(const Vec3& axis, float degrees, Selection& selection) {
    if (selection.empty()) return;
    // No direction to turn about: nothing turns (the normalising rule would give a basis of zeros).
    if (!(axis.getMagnitude() > 0.0f)) return;
    const Vec3 pivot(selection.front()->getAbsolutePosition());
    const bool turning = degrees != 0.0f;
    // The zero matrix is a placeholder for zero degrees and is not used, since both uses below are
    // guarded by turning.
    const Mat3 w = turning ? rotationAbout(axis, degrees * kDegreesToRadians) : Mat3{};
    for (world::IObject* object : selection) {
        Vec3 p(object->getAbsolutePosition());
        Mat4 t = object->getAbsoluteTransformation();
        if (turning) {
            // Turns the offset from the pivot, so the object circles the first one at an unchanged
            // distance; for the first object the offset is zero and it turns on the spot.
            p = rowTimes(p - pivot, w) + pivot;
            rotateRotationPart(t, w);
        }
        object->setAbsoluteTransformation(t);
        // Must follow setAbsoluteTransformation, because t still carries the old translation and
        // would put the object back.
        object->setAbsolutePosition(Pos3(p));
    }
}

// ---- Scale -----------------------------------------------------------------------------------

void ScaleModifier::create() {
    mBoxSize = 0.1f;
    mSizeFactor = 0.3f;
    mSensitivity = 1.0f;
    mGroup = true;
    reset();
}

void ScaleModifier::destroy() {
    mBoxBlocks.release();
    mHighlightBlocks.release();
}

void ScaleModifier::reset() {
    mPicked = -1;
    mBoxPicked = false;
    mDragging = mDragged = false;
}

void ScaleModifier::getScaleAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                                 rend::IRenderView* view) {
    if (object == nullptr) return;
    const Mat4& m = object->getAbsoluteTransformation();
    const float size = viewDepth(object, view) * mSizeFactor;
    const Vec3 localStart = pointIntoRigid(m, rayStart);
    // Dividing the ray by the handle size allows fixed boxes at unit distance. At view depth 10
    // the size is 3, so the box at (1, 0, 0) stands for one 3 units out along the object's x axis.
    const Vec3 s = times(localStart, 1.0f / size);
    const Vec3 d = times(pointIntoRigid(m, rayEnd) - localStart, 1.0f / size);
    static const Vec3 boxes[4] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0, 0, 0)};
    static const Vec3 axes[4] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(1, 1, 1)};
    // The loop does not stop at a hit, so the last box hit wins. The centre box comes last and
    // thus takes the pick from an axis box; its axis (1, 1, 1) changes all three components. A
    // miss keeps the earlier pick.
    for (int i = 0; i < 4; ++i) {
        float t = 0.0f;
        if (!rayCubeIntersection(s - boxes[i], d, mBoxSize, t)) continue;
        mBoxPicked = true;
        mPickedAxis = axes[i];
        mPicked = i;
    }
}

void ScaleModifier::scaleSelection(const Vec3& axis, float amount, Selection& selection, bool group) {
    if (selection.empty()) return;
    geom::IScaleable* first = scaleableOf(selection.front());
    // The factors come from the first object, so if it cannot be scaled the whole call does
    // nothing.
    if (first == nullptr) return;
    const Vec3 p0(selection.front()->getAbsolutePosition());
    const Vec3 s0 = first->getScale();
    Vec3 f;
    for (int c = 0; c < 3; ++c) {
        // A zero component has no size to grow from: that component keeps its scale.
        if (s0[c] == 0.0f) {
            f[c] = 1.0f;
            continue;
        }
        const float factor = (s0[c] + axis[c] * amount) / s0[c];
        // The lower bound stops a large negative amount from collapsing or mirroring the object:
        // scale 1 with amount -2 gives -1, held to 0.05. A scale of 2 with amount 1 gives 1.5.
        f[c] = factor >= 0.05f ? factor : 0.05f;
    }
    for (world::IObject* object : selection) {
        geom::IScaleable* scaleable = scaleableOf(object);
        // An object that cannot be scaled also keeps its position, even in a group.
        if (scaleable == nullptr) continue;
        scaleable->setScale(perComponent(scaleable->getScale(), f));
        // Spreads the group from the first object along the world axes: with a factor of 1.5, an
        // object 4 away on x ends up 6 away. The first object stays put.
        if (group) object->setAbsolutePosition(Pos3(p0 + perComponent(Vec3(object->getAbsolutePosition()) - p0, f)));
    }
}

// ---- Replace ---------------------------------------------------------------------------------

void TemplateModifier::onMouseLeft(ObjectEditor2::MouseButtonArgument button, RandParameters&, Selection& selection,
                                   rend::IRenderView* view) {
    if (button.pressed == 0) return;
    Vec3 start, end;
    pickRay(mPosition.x, mPosition.y, view, start, end);
    replaceObject(start, end, selection, view);
}

void TemplateModifier::replaceObject(const Vec3& rayStart, const Vec3& rayEnd, Selection& selection,
                                     rend::IRenderView* view) {
    world::IObject* old = rayObjectIntersection(rayStart, rayEnd, view);
    if (old == nullptr) return;
    // The replacement is made before anything is removed, so a failure leaves the old object and
    // the selection as they were.
    world::IObject* made = placeCopy(world::objectTemplateManager->getActiveObjectTemplate(), old);
    if (made == nullptr) return;
    removeFromSelection(selection, old);
    // The new object goes to the front even if the old one was not selected, and so becomes the
    // reference for later edits.
    selection.push_front(made);
    old->destroy();
}

}  // namespace vosk::zarn::tool
