// The view transformations of the camera modes and the fly-by trace buffer.
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

namespace {

// One threshold serves two tests in lookAt: the shortest direction it accepts, and how close a
// cosine may come to 1 or -1 before two directions count as parallel.
constexpr float kEpsilon = kUnitLengthEpsilon;
// The rate per second at which the chase eyes close in on their goal.
constexpr float kChaseRate = 2.0f;
// Seconds of the root's speed added to the chase goal. At 10 units per second the eye settles 6
// units further out than at rest.
constexpr float kSpeedLead = 0.6f;

IObject* traceTarget(unsigned int id) {
    return objectManager != nullptr ? objectManager->getObjectFromGrid(id) : nullptr;
}

// The root's speed when it has a physics node.
const Vec3* rootSpeed(const IObject* root) {
    IPhysicsNode* node = root != nullptr ? root->getPhysicsNode() : nullptr;
    return node != nullptr ? &node->getPositionalSpeed() : nullptr;
}

}  // namespace

Mat4 lookAt(const Vec3& e, const Vec3& v, const Vec3& u) {
    Mat4 m = Mat4::getIdentity();
    const float length = v.getMagnitude();
    if (!(length < kEpsilon)) {
        const Vec3 forward = scaled(v, 1.0f / length);
        setRow(m, 2, forward);
        const float k = forward.dot(u);
        // A forward along or against the up hint gives a cross product near zero, which holds no
        // usable direction, so right and up keep their identity rows.
        if (std::fabs(k - 1.0f) >= kEpsilon && std::fabs(k + 1.0f) >= kEpsilon) {
            // The order of the factors sets the handedness: up hint (0,1,0) and forward (0,0,1)
            // give right (1,0,0), and forward cross right gives (0,1,0) again.
            const Vec3 right = normalisedByEngineRule(crossProduct(u, forward));
            setRow(m, 0, right);
            setRow(m, 1, normalisedByEngineRule(crossProduct(forward, right)));
        }
    }
    setRow(m, 3, e);
    return m;
}

bool Camera::getTransformation(float dt, Mat4& out) {
    const Mat4 t = getAbsoluteTransformation();
    if (dt == 0.0f) {
        // The stored value is an element-by-element difference, not a relative matrix, so adding
        // restores it exactly. A view at x 90 of a camera at x 100 is kept as -10; once the camera
        // is at 103 a call with dt 0 gives 93, with no clock or smoothing step.
        for (int i = 0; i < 16; ++i) out.m[i] = mRelativeTransformation.m[i] + t.m[i];
    } else {
        sCameraClock += dt;
        // The order of the tests matters: until the trace is valid, every mode but 3 and 17 gets
        // the trace view, and a fly-by camera without a parent ends there too.
        if (mViewMode == 3)
            viewInside(out);
        else if (!mTraceValid)
            mViewMode == 17 ? viewExternTrace(out) : viewTraceMode(out);
        else if (mViewMode == 12)
            viewChase(dt, -1.0f, out);
        else if (mViewMode == 13)
            viewChase(dt, 1.0f, out);
        else if (mViewMode == 14 && getParent() != nullptr)
            viewFlyBy(out);
        else if (mViewMode == 17)
            viewExternTrace(out);
        else
            viewTraceMode(out);
        // This has to follow the view, because viewChase reads the previous call's eye offset from
        // it.
        for (int i = 0; i < 16; ++i) mRelativeTransformation.m[i] = out.m[i] - t.m[i];
        // Set only after the view is built, so that viewFlyBy can still see which mode was shown
        // before this call.
        sLastViewMode = mViewMode;
    }
    // The lift above the ground comes after the difference is stored, so it never enters the kept
    // view, and it is applied again on calls with dt 0.
    if (mViewMode == 14 && geom::terrainBase != nullptr) {
        Vec3 normal;
        Vec3 eye = rowOf(out, 3);
        const float h = geom::terrainBase->getHeightAndNormal(eye.x, eye.z, normal) + 0.5f;
        if (h > eye.y) {
            eye.y = h;
            out = lookAt(eye, rowOf(t, 3) - eye, kWorldUp);
        }
    }
    return true;
}

void Camera::viewInside(Mat4& out) {
    SoldierFace* soldier = nullptr;
    // The soldier whose shake is used is the parent itself or, failing that, whoever occupies the
    // nearest player-control object.
    if (IObject* parent = getParent()) {
        soldier = soldierOf(parent);
        if (soldier == nullptr)
            if (IPlayerControlObject* pco = findPlayerControlObject(this))
                soldier = soldierOf(pco->getOccupingObject());
    }
    Mat4 local = soldier != nullptr ? soldier->getCurrentCameraShake(0.0f) : Mat4::getIdentity();
    // The offset is added before the product with the camera's transformation, so it is measured
    // along the camera's own axes and turns with it.
    if (mUseOutsideHudOffset)
        if (const CameraTemplate* t = getCameraTemplate()) setRow(local, 3, rowOf(local, 3) + t->getOutsideHudOffset());
    affineProduct(local, getAbsoluteTransformation(), out);
}

// A direction of -1 puts the eye behind the root and 1 in front. With a bounding radius of 5 the
// reach is 6, so the goal lies 6 units away along forward and 1.8 up.
void Camera::viewChase(float dt, float direction, Mat4& out) {
    const IObject* root = getRootParent(this);
    const Mat4& r = root->getAbsoluteTransformation();
    const float reach = root->getBoundingRadius() * 1.2f;
    const Vec3 goal = scaled(rowOf(r, 2), direction * reach) + scaled(rowOf(r, 1), reach * 0.3f);
    const Vec3 offset = rowOf(mRelativeTransformation, 3);
    Vec3 change = goal - offset;
    if (const Vec3* speed = rootSpeed(root)) change += scaled(*speed, direction * kSpeedLead);
    const Vec3 c(getAbsolutePosition());
    // The exponential makes the easing independent of the call rate: dt 0.05 covers about 9.5
    // percent of the remaining way, and two such steps leave the same rest as one of 0.1 toward a
    // fixed goal.
    Vec3 eye = c + offset + scaled(change, 1.0f - std::exp(-kChaseRate * dt));
    if (geom::terrainBase != nullptr) {
        const float ground = geom::terrainBase->getHeight(eye.x, eye.z) + 1.0f;
        if (eye.y < ground) eye.y = ground;
    }
    out = lookAt(eye, c - eye, kWorldUp);
}

void Camera::viewFlyBy(Mat4& out) {
    // The last mode is shared by all cameras, so the old frames also go when another camera showed
    // a different mode in between.
    if (sLastViewMode != 14) mTraceFrames.clear();
    const IObject* root = getRootParent(this);
    Vec3 offset = scaled(rowOf(root->getAbsoluteTransformation(), 2), root->getBoundingRadius() * 1.2f);
    if (const Vec3* speed = rootSpeed(root)) offset += scaled(*speed, 0.3f);
    // With the scale at 8 the factor is 3.2: a root of radius 5 at rest gets its eye point 19.2
    // units ahead.
    offset *= mFlyByScale * 0.4f;
    Vec3 p = Vec3(getAbsolutePosition()) + offset;
    if (geom::terrainBase != nullptr) {
        const float water = geom::terrainBase->getWaterLevel(p.x, p.z) + 1.0f;
        if (p.y < water) p.y = water;
    }
    // Writing before reading guarantees viewTrace a frame. At scale 8 the interval is 480, so the
    // eye stands still at one point while the view turns after the camera.
    writeFrame(sCameraClock, Pos3(p), mFlyByScale * 60.0f);
    viewTrace(sCameraClock, out);
}

void Camera::viewTraceMode(Mat4& out) {
    if (findPlayerControlObject(this) == nullptr) return;
    const Vec3 c(getAbsolutePosition());
    IObject* target = traceTarget(mTraceObjectId);
    // The trace point is carried along with the camera's own movement since the last call, so that
    // moving alone does not swing the view.
    mTracePoint += c - mPreviousEyePosition;
    // A camera without a parent takes its own frame for the parent's.
    const IObject* parent = getParent();
    const Mat4& frame = parent != nullptr ? parent->getAbsoluteTransformation() : getAbsoluteTransformation();
    const Vec3 forward = rowOf(frame, 2);
    // A target within 2 units gives too unsteady a direction and is treated like no target.
    if (target != nullptr && (Vec3(target->getAbsolutePosition()) - c).getMagnitude() > 2.0f) {
        mTracePoint = easeToward(mTracePoint, Vec3(target->getAbsolutePosition()), 0.2f);
    } else {
        const Vec3 w = normalisedByEngineRule(mTracePoint - c);
        const Vec3 ahead = scaled(forward, 20.0f) + c;
        // While the view is more than about 26 degrees off forward (cosine 0.9) it eases back by a
        // tenth per call; closer than that it locks onto the point 20 units ahead.
        if (std::fabs(forward.dot(w)) <= 0.9f)
            mTracePoint = easeToward(mTracePoint, ahead, 0.1f);
        else
            mTracePoint = ahead;
    }
    // The parent's up row serves as the hint, so the view rolls with the vehicle.
    out = lookAt(c, mTracePoint - c, rowOf(frame, 1));
    mPreviousEyePosition = c;
}

void Camera::viewExternTrace(Mat4& out) {
    if (findPlayerControlObject(this) == nullptr) return;
    const Vec3 t = rowOf(mExternCameraTrans, 3);
    IObject* target = traceTarget(mTraceObjectId);
    const Vec3 goal =
        target != nullptr ? Vec3(target->getAbsolutePosition()) : t + scaled(rowOf(mExternCameraTrans, 2), 20.0f);
    mTracePoint = easeToward(mTracePoint, goal, 0.1f);
    out = lookAt(t, mTracePoint - t, rowOf(mExternCameraTrans, 1));
}

void Camera::writeFrame(float time, const Pos3& position, float interval) {
    // The age is taken from the oldest frame, not the newest.
    if (mTraceFrames.empty() || mTraceFrames.front().time + interval <= time)
        mTraceFrames.push_back({Vec3(position), time});
}

Vec3 Camera::readFrame(float time) {
    if (mTraceFrames.empty()) {
        streamError() << "trace buffer size 0.";
        return Vec3(0.0f, 0.0f, 0.0f);
    }
    while (mTraceFrames.size() >= 2 && time > std::next(mTraceFrames.begin())->time) mTraceFrames.pop_front();
    const Frame& first = mTraceFrames.front();
    if (mTraceFrames.size() == 1) return first.position;
    const Frame& second = *std::next(mTraceFrames.begin());
    // Two frames of the same time give the older one.
    const float span = second.time - first.time;
    // Frames at times 10 and 14 read at 11 give u 0.25, a quarter of the way to the second.
    float u = span != 0.0f ? (time - first.time) / span : 0.0f;
    // Only the lower bound needs a clamp: the loop above has dropped frames until the time is no
    // later than the second one.
    if (u < 0.0f) u = 0.0f;
    return scaled(first.position, 1.0f - u) + scaled(second.position, u);
}

void Camera::viewTrace(float time, Mat4& out) {
    const Vec3 eye = readFrame(time);
    out = lookAt(eye, Vec3(getAbsolutePosition()) - eye, kWorldUp);
}

}  // namespace vosk::zarn::world
