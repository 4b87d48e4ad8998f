// The editors' pointer, collision-mesh and object-view helpers.
#include "Engine/ToolObject/EditorHelpers.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Math/RigidTransform.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::zarn::tool {

Vec3 get3DPos(float x, float y, rend::IRenderView* view) {
    const float fieldOfView = view->getFieldOfView();
    const float distance = view->getNearPlane() + 10.0f;
    const float aspect = view->getAspect();
    const float half = std::clamp(fieldOfView * 0.5f, -1000.0f, 1000.0f);
    const float t = std::tan(half);
    // The tangent of half the field of view spans the vertical half extent, and dividing by the
    // aspect widens x to match. With a near plane of 1, a tangent of 1 and an aspect of 0.5, the
    // corner (1, 1) gives (22, 11, 11) and the centre gives (0, 0, 11).
    return Vec3(distance * (x / aspect) * t, distance * y * t, distance);
}

float maxAlongAxis(world::IObject* object, const Vec3& axis) {
    const Mat4& m = object->getAbsoluteTransformation();
    streamDebug() << "(maxAlongAxis)";
    // Taking the axis into the object's frame once lets the loop use the vertices as they are
    // stored, without transforming each of them.
    const Vec3 local = rotateIntoRigid(m, axis);
    auto* mesh =
        static_cast<const geom::ICollisionMesh*>(object->queryComponent(geom::IID_IGeometry, geom::IID_ICollisionMesh));
    if (mesh == nullptr) {
        streamDebug() << "No collision mesh";
        return 0.0f;
    }
    const geom::CollisionVertex* vertices = mesh->getVertices();
    const uint32_t count = mesh->getVertexCount();
    if (vertices == nullptr || count == 0) {
        streamDebug() << "No vertices";
        return 0.0f;
    }
    // Starts from the first vertex, not from 0, so that a mesh lying wholly on the negative side
    // keeps its negative result: projections of -5 and -2 give -2.
    float best = vertices[0].getPosition().dot(local);
    for (uint32_t i = 1; i < count; ++i) best = std::max(best, vertices[i].getPosition().dot(local));
    return best;
}

world::IPlayerObject* playerObjectOf(IBase* object) {
    return object != nullptr ? static_cast<world::IPlayerObject*>(object->queryInterface(world::IID_IPlayerObject))
                             : nullptr;
}

// Scaling belongs to the geometry component, so this asks through queryComponent, while
// playerObjectOf queries the object itself.
geom::IScaleable* scaleableOf(world::IObject* object) {
    return object != nullptr
               ? static_cast<geom::IScaleable*>(object->queryComponent(geom::IID_IGeometry, geom::IID_IScaleable))
               : nullptr;
}

}  // namespace vosk::zarn::tool
