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

struct CollisionVertex;
struct CollisionFace;

class IVectorCollider : public IBase {
public:
    // Whether the movement from position by movement meets the shape placed by transform. On a hit:
    // the surface normal and contact point, movement · normal, the signed distance of the end from
    // the surface, how far the contact lies along the movement, and the surface material when
    // material is not null. Outputs mean nothing when the answer is false.
    virtual bool getDistanceToGeometry(bool twoSided, const Mat4& transform, const Vec3& position,
                                       const Vec3& movement, Vec3& hitNormal, Vec3& hitPoint, float& normalMovement,
                                       float& planeDistance, float& travelValue, int* material) const = 0;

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

}  // namespace vosk::zarn::geom
