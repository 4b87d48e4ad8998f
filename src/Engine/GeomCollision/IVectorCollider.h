#pragma once
// Segment tests against a placed geometry, and the collision levels of detail of a mesh.
#include <cstdint>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {

inline constexpr uint32_t IID_IVectorCollider = 0xB54616FCu;
inline constexpr uint32_t IID_ICollisionMesh = 0xD0867DFBu;

class IVectorCollider : public IBase {
public:
    // Whether the part of the line from `start` to start + motion meets the geometry placed by
    // `transformation`; on a hit writes the surface normal and the hit point.
    virtual bool getDistanceToGeometry(bool flag, const Mat4& transformation, const Vec3& start, const Vec3& motion,
                                       Vec3& axisOut, Vec3& pointOut, float& f1, float& f2, float& f3,
                                       int* tag) const = 0;

protected:
    ~IVectorCollider() = default;
};

class ICollisionMesh : public IBase {
public:
    virtual unsigned getNumCollisionLods() = 0;
    virtual unsigned getCollisionLod() = 0;
    virtual void setCollisionLod(unsigned level) = 0;

protected:
    ~ICollisionMesh() = default;
};

}  // namespace vosk::zarn::geom
