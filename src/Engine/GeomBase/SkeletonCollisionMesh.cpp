#include "Engine/GeomBase/SkeletonCollisionMesh.h"

#include <cmath>
#include <new>

#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/GeomBase/StandardMeshBase.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::zarn::geom {

namespace {

constexpr int kSkeletonMeshesPerChunk = 256;
constexpr uint16_t kOutlineTag = 41;

// The coarse body outline every skeleton collision mesh starts from.
constexpr float kOutline[17][3] = {
    {0.0f, -1.0f, 0.0f},    {-0.25f, -0.7f, -0.25f}, {-0.25f, -0.7f, 0.25f}, {0.25f, -0.7f, 0.25f},
    {0.25f, -0.7f, -0.25f}, {-0.25f, 0.0f, -0.5f},   {-0.5f, 0.0f, -0.25f},  {-0.5f, 0.0f, 0.25f},
    {-0.25f, 0.0f, 0.5f},   {0.25f, 0.0f, 0.5f},     {0.5f, 0.0f, 0.25f},    {0.5f, 0.0f, -0.25f},
    {0.25f, 0.0f, -0.5f},   {0.0f, 0.8f, -0.5f},     {0.0f, 0.8f, 0.5f},     {0.5f, 0.8f, 0.0f},
    {-0.5f, 0.8f, 0.0f},
};

Vec3 scaled(const Vec3& v, float s) { return Vec3(v.x * s, v.y * s, v.z * s); }

// The frame of the ellipsoid and cylinder tests: the axis P1 - P0 and a reference vector that is
// not along it.
void bodyFrame(const Vec3& p0, const Vec3& p1, Vec3& axis, Vec3& side, Vec3& up) {
    const Vec3 d = p1 - p0;
    const Vec3 reference =
        std::fabs(d.x) < 0.1f && std::fabs(d.y) < 0.1f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
    axis = normalisedByEngineRule(d);
    side = normalisedByEngineRule(crossProduct(axis, normalisedByEngineRule(reference)));
    up = normalisedByEngineRule(crossProduct(side, axis));
}

}  // namespace

// ---- Segment tests -------------------------------------------------------------------------------

// The closest points of two segments, region by region over the square of their parameters, with
// the end-point cases for (nearly) parallel segments.
float checkCapsuleCollision(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    const Vec3 d0 = p1 - p0;
    const Vec3 d1 = q1 - q0;
    const Vec3 diff = p0 - q0;
    const float a00 = d0.dot(d0);
    const float a01 = -d0.dot(d1);
    const float a11 = d1.dot(d1);
    const float b0 = diff.dot(d0);
    const float c = diff.dot(diff);
    const float det = std::fabs(a00 * a11 - a01 * a01);
    float b1 = -diff.dot(d1);
    float sqrDist;

    // The least squared distance along one edge of the parameter square.
    auto edgeT0 = [&] {  // t = 0, s free
        if (b0 >= 0.0f) return c;
        if (-b0 >= a00) return a00 + 2.0f * b0 + c;
        return b0 * (-b0 / a00) + c;
    };
    auto edgeT1 = [&] {  // t = 1, s free
        const float tmp = a01 + b0;
        if (tmp >= 0.0f) return a11 + 2.0f * b1 + c;
        if (-tmp >= a00) return a00 + a11 + c + 2.0f * (b1 + tmp);
        return tmp * (-tmp / a00) + a11 + 2.0f * b1 + c;
    };
    auto edgeS0 = [&] {  // s = 0, t free
        if (b1 >= 0.0f) return c;
        if (-b1 >= a11) return a11 + 2.0f * b1 + c;
        return b1 * (-b1 / a11) + c;
    };
    auto edgeS1 = [&] {  // s = 1, t free
        const float tmp = a01 + b1;
        if (tmp >= 0.0f) return a00 + 2.0f * b0 + c;
        if (-tmp >= a11) return a00 + a11 + c + 2.0f * (b0 + tmp);
        return tmp * (-tmp / a11) + a00 + 2.0f * b0 + c;
    };

    if (det >= 0.00001f) {
        float s = a01 * b1 - a11 * b0;
        float t = a01 * b0 - a00 * b1;
        if (s >= 0.0f) {
            if (s <= det) {
                if (t >= 0.0f) {
                    if (t <= det) {  // both inside: the lines' own closest points
                        const float invDet = 1.0f / det;
                        s *= invDet;
                        t *= invDet;
                        sqrDist = s * (a00 * s + a01 * t + 2.0f * b0) + t * (a01 * s + a11 * t + 2.0f * b1) + c;
                    } else {
                        sqrDist = edgeT1();
                    }
                } else {
                    sqrDist = edgeT0();
                }
            } else if (t >= 0.0f) {
                if (t <= det)
                    sqrDist = edgeS1();
                else  // corner s = 1, t = 1
                    sqrDist = -(a01 + b0) <= a00 ? edgeT1() : edgeS1();
            } else {  // corner s = 1, t = 0
                sqrDist = -b0 < a00 ? edgeT0() : edgeS1();
            }
        } else if (t >= 0.0f) {
            if (t <= det)
                sqrDist = edgeS0();
            else  // corner s = 0, t = 1
                sqrDist = a01 + b0 < 0.0f ? edgeT1() : edgeS0();
        } else {  // corner s = 0, t = 0
            sqrDist = b0 < 0.0f ? edgeT0() : edgeS0();
        }
    } else if (a01 > 0.0f) {  // parallel, the directions forming an obtuse angle
        if (b0 >= 0.0f) {
            sqrDist = c;
        } else if (-b0 <= a00) {
            sqrDist = b0 * (-b0 / a00) + c;
        } else {
            const float tmp = a00 + b0;
            if (-tmp >= a01) {
                sqrDist = a00 + a11 + c + 2.0f * (a01 + b0 + b1);
            } else {
                const float t = -tmp / a01;
                sqrDist = a00 + 2.0f * b0 + c + t * (a11 * t + 2.0f * (a01 + b1));
            }
        }
    } else {  // parallel, the directions forming an acute angle
        if (-b0 >= a00) {
            sqrDist = a00 + 2.0f * b0 + c;
        } else if (b0 <= 0.0f) {
            sqrDist = b0 * (-b0 / a00) + c;
        } else if (b0 >= -a01) {
            sqrDist = a11 + 2.0f * b1 + c;
        } else {
            const float t = -b0 / a01;
            sqrDist = c + t * (2.0f * b1 + a11 * t);
        }
    }
    return std::fabs(sqrDist);
}

float checkEllipsoidCollision(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    Vec3 axis, side, up;
    bodyFrame(p0, p1, axis, side, up);
    const Vec3 along = normalisedByEngineRule(crossProduct(up, side));
    auto applyA = [&](const Vec3& x) { return Vec3(0.01f * side.dot(x), 0.01f * up.dot(x), 0.01f * along.dot(x)); };
    const Vec3 w = q0 - (p0 + scaled(p1 - p0, 0.5f));
    const Vec3 v = q1 - q0;
    const float qa = v.dot(applyA(v));
    const float qb = v.dot(applyA(w));
    const float qc = w.dot(applyA(w)) - 1.0f;
    if (qb * qb - qa * qc < 0.0f) return 1000.0f;
    if (qc <= 0.0f) return 0.0f;
    if (qb >= 0.0f) return 1000.0f;
    if (qa + qb >= 0.0f) return 0.0f;
    return qa + 2.0f * qb + qc <= 0.0f ? 0.0f : 1000.0f;
}

float checkCylinderCollision(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
    Vec3 axis, side, up;
    bodyFrame(p0, p1, axis, side, up);
    const Vec3 r0 = q0 - p0;
    const Vec3 r1 = q1 - p0;
    const float s0 = side.dot(r0), u0 = up.dot(r0), z0 = axis.dot(r0);
    const float s1 = side.dot(r1), u1 = up.dot(r1), z1 = axis.dot(r1);

    // The query ends' range along the axis against the body's range of world heights.
    const float queryLow = std::min(z0, z1), queryHigh = std::max(z0, z1);
    const float bodyLow = std::min(p0.z, p1.z), bodyHigh = std::max(p0.z, p1.z);
    if (queryLow > bodyHigh || bodyLow > queryHigh) return 1000.0f;

    float nx = -(u1 - u0), ny = s1 - s0;
    const float lengthSqr = nx * nx + ny * ny;
    if (lengthSqr < 1.4210855e-14f) {
        nx = ny = 0.0f;
    } else if (std::fabs(lengthSqr - 1.0f) > kUnitLengthEpsilon) {
        const float length = std::sqrt(lengthSqr);
        nx /= length;
        ny /= length;
    }
    const float dist = std::fabs(nx * s0 + ny * u0);
    if (dist > 0.05f) return 1000.0f;
    if (s0 * s1 < 0.0f || u0 * u1 < 0.0f || s0 * s0 + u0 * u0 <= 0.0025000002f || s1 * s1 + u1 * u1 <= 0.0025000002f)
        return dist;
    return 1000.0f;
}

// ---- Template ------------------------------------------------------------------------------------

IBase* SkeletonCollisionMeshTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<SkeletonCollisionMeshTemplate>(iid, outer);
}

SkeletonCollisionMeshTemplate::SkeletonCollisionMeshTemplate() {
    mPoints.reserve(17);
    for (const auto& p : kOutline) {
        CollisionVertex v;
        v.setPosition(Vec3(p[0], p[1], p[2]));
        v.material = kOutlineTag;
        mPoints.push_back(v);
    }
    computeBoundingValues();
}

IBase* SkeletonCollisionMeshTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate)
        return static_cast<IGeometryTemplate*>(const_cast<SkeletonCollisionMeshTemplate*>(this));
    return nullptr;
}

IGeometry* SkeletonCollisionMeshTemplate::createGeometry() {
    return static_cast<ISkeletonCollisionMesh*>(new SkeletonCollisionMesh(this));
}

void SkeletonCollisionMeshTemplate::computeBoundingValues() {
    if (mPoints.empty()) return;
    Vec3 low = mPoints[0].getPosition();
    Vec3 high = low;
    float radius = 0.0f;
    for (const CollisionVertex& v : mPoints) {
        const Vec3 p = v.getPosition();
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
        radius = std::max(radius, p.getMagnitude());
    }
    mBoundingBox.min = low;
    mBoundingBox.max = high;
    mBoundingBox.radiusOutOfDate = true;
    mRadius = radius;
}

// ---- Mesh ----------------------------------------------------------------------------------------

IMemoryPool* SkeletonCollisionMesh::mMemoryPool = nullptr;

void SkeletonCollisionMesh::initMemory() {
    if (mMemoryPool == nullptr)
        mMemoryPool = createInstancePool(sizeof(SkeletonCollisionMesh), kSkeletonMeshesPerChunk);
}

void SkeletonCollisionMesh::closeMemory() { closeInstancePool(mMemoryPool); }

void* SkeletonCollisionMesh::operator new(size_t size) {
    initMemory();
    void* block = mMemoryPool->alloc(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void SkeletonCollisionMesh::operator delete(void* block) {
    if (block != nullptr && mMemoryPool != nullptr) mMemoryPool->free(block);
}

SkeletonCollisionMesh::SkeletonCollisionMesh(SkeletonCollisionMeshTemplate* from)
    : mTemplate(from), mPoints(from->getPoints()) {}

IBase* SkeletonCollisionMesh::queryInterface(uint32_t iid) const {
    auto* self = const_cast<SkeletonCollisionMesh*>(this);
    if (iid == IID_IBase || iid == IID_IRenderable || iid == IID_IGeometry || iid == IID_ISkeletonCollisionMesh)
        return static_cast<ISkeletonCollisionMesh*>(self);
    if (iid == IID_IVectorCollider) return static_cast<IVectorCollider*>(self);
    if (iid == IID_ICollisionMesh) return static_cast<ICollisionMesh*>(self);
    return nullptr;
}

void SkeletonCollisionMesh::setCollisionOffset(const Vec3& offset) {
    if ((offset - mCollisionOffset).getMagnitudeSqr() < 0.1f) return;
    mCollisionOffset = offset;
    const std::vector<CollisionVertex>& outline = mTemplate->getPoints();
    for (size_t i = 0; i < mPoints.size() && i < outline.size(); ++i)
        mPoints[i].setPosition(outline[i].getPosition() + offset);
}

bool SkeletonCollisionMesh::getDistanceToGeometry(bool, const Mat4& transform, const Vec3& position,
                                                  const Vec3& movement, Vec3& hitNormal, Vec3& hitPoint, float&,
                                                  float& planeDistance, float& travelValue, int* tag) const {
    if (mSkeleton == nullptr) return false;
    const Vec3 localStart = pointIntoRigid(transform, position);
    const Vec3 localEnd = localStart + rotateIntoRigid(transform, movement);

    const int boneCount = mSkeleton->getBoneCount();
    for (int32_t number : mSkeleton->getCollisionBones()) {
        if (number < 0 || number >= boneCount) continue;
        const anim::Skeleton::Bone& bone = mSkeleton->getBone(number);
        if (bone.parent == nullptr) continue;
        const Vec3 bonePosition = rigidTranslation(bone.absoluteMatrix);
        Vec3 bodyStart = rigidTranslation(bone.parent->absoluteMatrix);
        Vec3 bodyEnd = bonePosition;
        if (bone.collisionExtension != 0.0f) {
            const Vec3 shift = scaled(bodyEnd - bodyStart, bone.collisionExtension);
            bodyStart += shift;
            bodyEnd += shift;
        }
        // The collision radius is compared with the squared distance.
        if (!(checkCapsuleCollision(bodyStart, bodyEnd, localStart, localEnd) < bone.collisionRadius)) continue;

        hitPoint = pointOutOfRigid(transform, bonePosition);
        hitNormal = rigidAxis(bone.absoluteMatrix, 0);
        if (tag != nullptr) *tag = bone.collisionPartNumber;
        planeDistance = -0.1f;
        travelValue = -0.1f;
        mLatestCollisionDirection = movement;
        mLatestCollisionBone = number;
        return true;
    }
    return false;
}

}  // namespace vosk::zarn::geom
