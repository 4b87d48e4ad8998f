#include "Engine/ToolObjectAssembler/Assembler/AssemblerModifiers.h"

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
    unsigned index = 0;
};
bool childInParent(world::IObject* object, ChildInParent& out) {
    out.child = compositeOf(object);
    if (out.child == nullptr || out.child->getParent() == nullptr) return false;
    out.parent = compositeOf(out.child->getParent());
    if (out.parent == nullptr) return false;
    objectTemplateAdm.setActiveObjectTemplate(out.parent->getTemplate());
    out.index = 0;
    return getChildPos(out.parent, out.child->getId(), out.index);
}

std::string slashed(const Vec3& v) {
    std::ostringstream text;
    text << v.x << "/" << v.y << "/" << v.z;
    return text.str();
}

void recordChildLine(const char* command, const Vec3& value, unsigned index) {
    std::ostringstream line;
    line << command << slashed(roundVec3(value, 0.01f)) << " " << index << "\n";
    runEditorLine(line.str());
}

void recordModifiedTemplate(ICompositeObject* parent) {
    const world::IObjectTemplate* t = parent->getTemplate();
    runEditorLine("objectAssembler.addModifiedTemplate " + (t != nullptr ? t->getName() : std::string()) + "\n");
}

// The z of the object's position in the view's frame.
float viewDepth(world::IObject* object, rend::IRenderView* view) {
    return pointOutOfRigid(view->getViewMatrix(), Vec3(object->getAbsolutePosition())).z;
}

// Row-vector 3x3 products for the rotation about an axis.
using Mat3 = std::array<std::array<float, 3>, 3>;
Mat3 product(const Mat3& a, const Mat3& b) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}
Mat3 transposed(const Mat3& a) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[j][i];
    return r;
}

// The rotation by the angle about the axis, built in the basis whose z row is the axis.
Mat3 rotationAbout(const Vec3& axis, float radians) {
    const bool nearlyVertical = std::fabs(axis.x) < 0.1f && std::fabs(axis.y) < 0.1f;
    const Vec3 z0 = normalisedByEngineRule(axis);
    const Vec3 u = normalisedByEngineRule(nearlyVertical ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    const Vec3 x = normalisedByEngineRule(crossProduct(z0, u));
    const Vec3 y = normalisedByEngineRule(crossProduct(x, z0));
    const Vec3 z = normalisedByEngineRule(crossProduct(y, x));
    const Mat3 basis{{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
    const float c = std::cos(radians), s = std::sin(radians);
    const Mat3 q{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    return product(product(transposed(basis), q), basis);
}

}  // namespace

// ---- Move ------------------------------------------------------------------------------------

void RelativePositionModifier::create() {
    mHeadRadiusFactor = 0.1f;
    mLengthFactor = 0.3f;
    mHeadLengthFactor = 0.2f;
    mStepIndex = 3;
    mSensitivity = 1.0f;
    mStepSizes = {0.005f, 0.01f, 0.05f, 0.1f, 0.2f, 0.5f};
    reset();
}

void RelativePositionModifier::destroy() {
    mHandleBlocks.release();
    mHeadBlocks.release();
}

void RelativePositionModifier::reset() {
    mGrabbedPart = -1;
    mAxisGrabbed = false;
    mCentreGrabbed = false;
}

void RelativePositionModifier::getPositionAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                                               rend::IRenderView* view) {
    if (object == nullptr) return;
    const Mat4& m = object->getAbsoluteTransformation();
    const float length = viewDepth(object, view) * mLengthFactor;
    const Vec3 o = pointIntoRigid(m, rayStart);
    const Vec3 d = pointIntoRigid(m, rayEnd) - o;
    const float ratio = mHeadRadiusFactor / mHeadLengthFactor;
    const float k = ratio * ratio;
    const float headStart = (1.0f - mHeadLengthFactor) * length;
    int hitAxis = -1;
    for (int i = 0; i < 3 && hitAxis < 0; ++i) {
        const int j = (i + 1) % 3, l = (i + 2) % 3;
        const float oi = o[i] - length;
        const float a = d[j] * d[j] + d[l] * d[l] - k * d[i] * d[i];
        const float b = 2.0f * (o[j] * d[j] + o[l] * d[l] - oi * k * d[i]);
        const float disc = b * b / (4.0f * a * a) - (o[j] * o[j] + o[l] * o[l] - oi * oi * k) / a;
        if (!(disc >= 0.0f)) continue;
        const float root = std::sqrt(disc);
        for (const float t : {-b / (2.0f * a) + root, -b / (2.0f * a) - root}) {
            const float reach = o[i] + d[i] * t;
            if (headStart < reach && reach < length) {
                hitAxis = i;
                break;
            }
        }
    }
    if (hitAxis >= 0) {
        mGrabbedAxis = Vec3(0, 0, 0);
        mGrabbedAxis[hitAxis] = 1.0f;
    }
    float t = 0.0f;
    if (raySphereIntersection(o, d, mHeadRadiusFactor * length, t)) {
        mGrabbedPart = 3;
        mCentreGrabbed = true;
    } else if (hitAxis >= 0) {
        mGrabbedPart = hitAxis;
        mAxisGrabbed = true;
    }
}

void RelativePositionModifier::moveSelection(const Vec3& axis, float amount, Selection& selection) {
    const float stepSize = step();
    const float distance = amount < 0.0f ? stepSize : amount > 0.0f ? -stepSize : 0.0f;
    for (world::IObject* object : selection) {
        ChildInParent link;
        if (!childInParent(object, link)) return;
        link.child->setRelativePosition(link.child->getRelativePosition() + along(axis, distance));
        recordChildLine("ObjectTemplate.setPosition ", link.child->getRelativePosition(), link.index);
        recordModifiedTemplate(link.parent);
    }
}

// ---- Rotate ----------------------------------------------------------------------------------

void RelativeRotationModifier::create() {
    mToleranceUnit = 0.1f;
    mRingRadiusFactor = 0.3f;
    mSensitivity = 1.0f;
    reset();
}

void RelativeRotationModifier::destroy() {
    mRingBlocks.release();
    mScreenRingBlocks.release();
}

void RelativeRotationModifier::reset() {
    mGrabbedRing = -1;
    mRingGrabbed = false;
}

void RelativeRotationModifier::getRotationAxis(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object,
                                               rend::IRenderView* view) {
    if (object == nullptr) return;
    const Mat4& m = object->getAbsoluteTransformation();
    const Mat4& v = view->getViewMatrix();
    const Vec3 p(object->getAbsolutePosition());
    const float radius = viewDepth(object, view) * mRingRadiusFactor;
    const Vec3 normals[4] = {rigidAxis(m, 0), rigidAxis(m, 1), rigidAxis(m, 2), Vec3(v[2], v[6], v[10])};
    const Vec3 ray = rayEnd - rayStart;
    int best = -1;
    float bestError = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec3& n = normals[i];
        const float t = -(n.dot(rayStart) - n.dot(p)) / n.dot(ray);
        const Vec3 q = rayStart + along(ray, t);
        const float error = std::fabs((q - p).getMagnitude() - radius);
        if (best < 0 || error < bestError) {
            best = i;
            bestError = error;
        }
    }
    if (bestError <= 5.0f * mToleranceUnit) {
        mGrabbedAxis = normals[best];
        mGrabbedRing = best;
        mRingGrabbed = true;
    }
}

void RelativeRotationModifier::rotateSelection(const Vec3& axis, float degrees, Selection& selection) {
    if (selection.empty()) return;
    ChildInParent link;
    if (!childInParent(selection.front(), link)) return;
    Mat4 t = link.child->getRelativeTransformation();
    // Whole degrees, toward zero from floor + 0.5 (-1 gives 0, -2.5 gives -2); a value past any
    // turn that matters is held to a million degrees before the cut, one that is not a number is none.
    const float rounded = std::floor(degrees) + 0.5f;
    const int whole = std::isnan(rounded) ? 0 : static_cast<int>(std::clamp(rounded, -1.0e6f, 1.0e6f));
    if (whole != 0) {
        const float radians = std::clamp(float(whole) * kRadiansPerDegree, -1000.0f, 1000.0f);
        const Mat3 w = rotationAbout(axis, radians);
        Mat3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r[i][j] = t(i, j);
        r = product(r, w);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t(i, j) = r[i][j];
    }
    recordChildLine("ObjectTemplate.setRotation ", yawPitchRoll(t), link.index);
    link.child->setRelativeTransformation(t);
    recordModifiedTemplate(link.parent);
}

// ---- Select ----------------------------------------------------------------------------------

void SelectionModifier2::getBoxSelection(Selection& selection, rend::IRenderView* view) {
    const float minX = std::min(mCorner0.x, mCorner1.x), maxX = std::max(mCorner0.x, mCorner1.x);
    const float minY = std::min(mCorner0.y, mCorner1.y), maxY = std::max(mCorner0.y, mCorner1.y);
    const Mat4& v = view->getViewMatrix();
    const Vec3 eye = pointIntoRigid(v, Vec3(0, 0, 0));
    const Vec3 corners[2] = {pointIntoRigid(v, get3DPos(minX, minY, view)),
                             pointIntoRigid(v, get3DPos(maxX, maxY, view))};
    const Vec3 axes[2] = {Vec3(v[0], v[4], v[8]), Vec3(v[1], v[5], v[9])};
    Vec3 planes[4];
    for (int k = 0; k < 4; ++k) {
        const int c = k / 2, e = k % 2;
        Vec3 n = crossProduct(corners[c] - eye, axes[e]);
        if (c != e) n = along(n, -1.0f);
        planes[k] = normalisedByEngineRule(n);
    }
    selection.clear();
    std::vector<world::IObject*> inView;
    world::objectManager->getObjectsFromGrid(view->getFrustum(), inView, nullptr, false, 0.0f);
    for (world::IObject* object : inView) {
        if (object->getParent() != nullptr) continue;
        const Vec3 rel = Vec3(object->getAbsolutePosition()) - eye;
        if (!(rel.getMagnitude() > 2.0f)) continue;
        if (std::any_of(std::begin(planes), std::end(planes), [&](const Vec3& n) { return n.dot(rel) < -2.0f; }))
            continue;
        selection.push_back(object);
    }
}

void SelectionModifier2::updateSelection(const Vec3& rayStart, const Vec3& rayEnd, ObjectEditor2::Modifier modifiers,
                                         Selection& selection, rend::IRenderView* view) {
    world::IObject* hit = rayObjectIntersection2(rayStart, rayEnd, view);
    const bool toggle = (modifiers & ObjectEditor2::Ctrl) != 0;
    if (hit == nullptr) {
        if (!toggle) selection.clear();
        return;
    }
    if (!toggle) selection.clear();
    if (!toggle || !removeFromSelection(selection, hit)) selection.push_front(hit);
}

}  // namespace vosk::zarn::tool
