#pragma once
// The movement query every solid shape answers, and read access to the triangles of a collision
// mesh that keeps them in plain arrays.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_IVectorCollider = 0xB54616FCu;
inline constexpr uint32_t IID_ICollisionMesh = 0xD0867DFBu;
inline constexpr uint32_t IID_IPortalCollider = 0x8048A8FDu;
// The collision mesh classes a mesh file can name (a standard mesh makes its collider by them).
inline constexpr uint32_t CID_SimpleCollisionMesh = 0xEB97C2FAu;
inline constexpr uint32_t CID_GridCollisionMesh = 0x62FCC2FEu;
inline constexpr uint32_t CID_PortalMesh = 0x99C3C2FCu;

// A corner of a triangle collision mesh: its position in the mesh's own space and a 16-bit
// material number (the skeleton mesh's outline points carry a tag there). 16 bytes, also on disk.
struct CollisionVertex {
    float x = 0, y = 0, z = 0;
    uint16_t material = 0;
    uint16_t reserved = 0;

    Vec3 getPosition() const { return Vec3(x, y, z); }
    void setPosition(const Vec3& p) {
        x = p.x;
        y = p.y;
        z = p.z;
    }
};
static_assert(sizeof(CollisionVertex) == 16);

// A triangle of a collision mesh: three corner indexes into the vertices and its material.
// 8 bytes, also on disk.
struct CollisionFace {
    uint16_t corner[3] = {0, 0, 0};
    uint16_t material = 0;
};
static_assert(sizeof(CollisionFace) == 8);

class IVectorCollider : public IBase {
public:
    // Whether the movement from position by movement meets the shape placed by transform. On a hit:
    // the surface normal and contact point, movement · normal, the signed distance of the end from
    // the surface, how far the contact lies along the movement, and the surface material when
    // material is not null. Outputs mean nothing when the answer is false.
    virtual bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position, const Vec3& movement,
                                       Vec3& hitNormal, Vec3& hitPoint, float& normalMovement, float& planeDistance,
                                       float& travelValue, int* material) const = 0;

protected:
    ~IVectorCollider() = default;
};

class ICollisionMesh : public IBase {
public:
    virtual void setCollisionLod(unsigned level) = 0;
    virtual unsigned getCollisionLod() = 0;
    virtual unsigned getNumCollisionLods() = 0;
    virtual uint32_t getVertexCount() const = 0;
    virtual const CollisionVertex* getVertices() const = 0;
    virtual uint32_t getFaceCount() const = 0;
    virtual const CollisionFace* getFaces() const = 0;

protected:
    ~ICollisionMesh() = default;
};

// The first portal a movement passes through: with frontToBack, from the portal's front to its
// back going from `from` to `to`; otherwise from back to front. Outputs mean nothing when false.
class IPortalCollider : public IBase {
public:
    virtual bool getFirstPortalIntersection(unsigned& portalIndex, Vec3& hitNormal, Vec3& hitPoint,
                                            float& planeDistance, const Mat4& transform, const Vec3& from,
                                            const Vec3& to, bool frontToBack) const = 0;

protected:
    ~IPortalCollider() = default;
};

}  // namespace vosk::zarn::geom
