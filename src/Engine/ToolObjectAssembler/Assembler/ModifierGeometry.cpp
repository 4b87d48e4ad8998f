/*
 * Works out which ring or arrow head a ray hits, how a matrix is turned about an axis, and which
 * objects a screen box or a click selects. The functions keep no state of their own; results leave
 * through the return value or the matrix, normal or selection passed in. Rings are sized by view
 * depth, so they look equally large near and far. Vectors are rows, so in a matrix product the
 * left factor acts first.
 */
#include "Engine/ToolObjectAssembler/Assembler/ModifierGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "Engine/Math/RigidTransform.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/Tool/ToolMath.h"
#include "Engine/ToolObject/EditorHelpers.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::tool {

namespace {

Vec3 scaledBy(Vec3 v, float s) {
    v *= s;
    return v;
}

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

}  // namespace

float viewDepth(world::IObject* object, rend::IRenderView* view) {
    return pointOutOfRigid(view->getViewMatrix(), Vec3(object->getAbsolutePosition())).z;
}

// Cuts the ray's line with each ring's plane through the object's position; the error is the
// crossing's distance from the circle. At depth 10 and factor 0.15 the radius is 1.5, so a
// crossing 1.6 from the centre has error 0.1. Since t is not limited, crossings outside the
// segment count too. On -1 `normal` stays untouched.
int pickRing(const Vec3& rayStart, const Vec3& rayEnd, world::IObject* object, rend::IRenderView* view,
             float radiusFactor, float tolerance, Vec3& normal) {
    const Mat4& m = object->getAbsoluteTransformation();
    const Mat4& v = view->getViewMatrix();
    const Vec3 p(object->getAbsolutePosition());
    const float radius = viewDepth(object, view) * radiusFactor;
    const Vec3 normals[4] = {rigidAxis(m, 0), rigidAxis(m, 1), rigidAxis(m, 2), Vec3(v[2], v[6], v[10])};
    const Vec3 ray = rayEnd - rayStart;
    // A plane the ray runs along has no crossing (its error is no number) and is never kept.
    int best = -1;
    float bestError = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        const Vec3& n = normals[i];
        const float t = -(n.dot(rayStart) - n.dot(p)) / n.dot(ray);
        const Vec3 q = rayStart + scaledBy(ray, t);
        const float error = std::fabs((q - p).getMagnitude() - radius);
        if (error < bestError) {
            best = i;
            bestError = error;
        }
    }
    if (best < 0 || !(bestError <= tolerance)) return -1;
    normal = normals[best];
    return best;
}

// Solves the quadratic in t for points whose squared distance from axis i is k times their squared
// distance along it from the apex. With length 2 and factors 0.05 and 0.25, k is 0.04 and the head
// spans 1.5 to 2. A lower axis index wins over a nearer head.
int pickArrowHead(const Vec3& o, const Vec3& d, float length, float headRadiusFactor, float headLengthFactor) {
    const float ratio = headRadiusFactor / headLengthFactor;
    const float k = ratio * ratio;
    const float headStart = (1.0f - headLengthFactor) * length;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, l = (i + 2) % 3;
        const float oi = o[i] - length;
        const float a = d[j] * d[j] + d[l] * d[l] - k * d[i] * d[i];
        const float b = 2.0f * (o[j] * d[j] + o[l] * d[l] - oi * k * d[i]);
        const float disc = b * b / (4.0f * a * a) - (o[j] * o[j] + o[l] * o[l] - oi * oi * k) / a;
        // Written negated so that a NaN, which a = 0 can give, is skipped too.
        if (!(disc >= 0.0f)) continue;
        const float root = std::sqrt(disc);
        for (const float t : {-b / (2.0f * a) + root, -b / (2.0f * a) - root}) {
            const float reach = o[i] + d[i] * t;
            // The equation describes a double cone; the upper bound drops its mirror half beyond
            // the apex.
            if (headStart < reach && reach < length) return i;
        }
    }
    return -1;
}

Mat3 rotationAbout(const Vec3& axis, float radians) {
    radians = std::clamp(radians, -1000.0f, 1000.0f);
    // A helper parallel to the axis would make the cross product vanish, hence the switch near z.
    const bool nearlyVertical = std::fabs(axis.x) < 0.1f && std::fabs(axis.y) < 0.1f;
    const Vec3 z0 = normalisedByEngineRule(axis);
    const Vec3 u = normalisedByEngineRule(nearlyVertical ? Vec3(0, 1, 0) : Vec3(0, 0, 1));
    const Vec3 x = normalisedByEngineRule(crossProduct(z0, u));
    const Vec3 y = normalisedByEngineRule(crossProduct(x, z0));
    const Vec3 z = normalisedByEngineRule(crossProduct(y, x));
    const Mat3 basis{{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
    const float c = std::cos(radians), s = std::sin(radians);
    const Mat3 q{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    // Into the basis, turn, and back; the transpose is the inverse because the rows are
    // orthonormal. Here x cross y is -z, so the -s in the first row gives a right-hand turn: 90
    // degrees about (0, 0, 1) takes (1, 0, 0) to (0, 1, 0).
    return product(product(transposed(basis), q), basis);
}

void rotateRotationPart(Mat4& m, const Mat3& w) {
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m(i, j);
    // With w on the right the turn follows the object's own rotation, so its axis is not one of
    // the object's local axes.
    r = product(r, w);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = r[i][j];
}

void selectInScreenBox(const ObjectEditor2::MousePosArgument& corner0, const ObjectEditor2::MousePosArgument& corner1,
                       Selection& selection, rend::IRenderView* view, bool noCollisionToo) {
    const float minX = std::min(corner0.x, corner1.x), maxX = std::max(corner0.x, corner1.x);
    const float minY = std::min(corner0.y, corner1.y), maxY = std::max(corner0.y, corner1.y);
    const Mat4& v = view->getViewMatrix();
    const Vec3 eye = pointIntoRigid(v, Vec3(0, 0, 0));
    const Vec3 corners[2] = {pointIntoRigid(v, get3DPos(minX, minY, view)),
                             pointIntoRigid(v, get3DPos(maxX, maxY, view))};
    const Vec3 axes[2] = {Vec3(v[0], v[4], v[8]), Vec3(v[1], v[5], v[9])};
    Vec3 planes[4];
    // Each plane holds the eye and one box edge, so it needs no offset when tested against
    // positions relative to the eye. Two normals are flipped because all four must face into the
    // box.
    for (int k = 0; k < 4; ++k) {
        const int c = k / 2, e = k % 2;
        Vec3 n = crossProduct(corners[c] - eye, axes[e]);
        if (c != e) n = scaledBy(n, -1.0f);
        planes[k] = normalisedByEngineRule(n);
    }
    selection.clear();
    std::vector<world::IObject*> inView;
    world::objectManager->getObjectsFromGrid(view->getFrustum(), inView, nullptr, false, 0.0f);
    if (noCollisionToo) {
        std::vector<world::IObject*> more;
        world::objectManager->getNoCollisionObjectsFromGrid(view->getFrustum(), more, nullptr, false, 0.0f);
        inView.insert(inView.end(), more.begin(), more.end());
    }
    for (world::IObject* object : inView) {
        if (object->getParent() != nullptr) continue;
        const Vec3 rel = Vec3(object->getAbsolutePosition()) - eye;
        if (!(rel.getMagnitude() > 2.0f)) continue;
        // Only the object's position counts, not its extent: 1.5 outside an edge gives -1.5 and
        // stays, 2.5 outside is dropped.
        if (std::any_of(std::begin(planes), std::end(planes), [&](const Vec3& n) { return n.dot(rel) < -2.0f; }))
            continue;
        selection.push_back(object);
    }
}

bool clickSelect(world::IObject* hit, bool toggle, Selection& selection) {
    if (!toggle) selection.clear();
    if (hit == nullptr) return false;
    // False here means the hit was taken out, so callers cannot read false as a miss.
    if (toggle && removeFromSelection(selection, hit)) return false;
    selection.push_front(hit);
    return true;
}

}  // namespace vosk::zarn::tool
