#pragma once
// Stand-ins for a bot's eyes: a camera whose world object is placed at the eye, and a soldier of a
// soldier template whose pose its lower body gives.
#include <cmath>

#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace sensing_standins {

namespace world = vosk::zarn::world;

inline constexpr uint32_t kPlaced = 0x2090400u | world::OFHasCollision;

// A camera whose world object is placed by its user: at the eye, looking along its third row.
class Eye final : public korrin_test::CameraStandIn {
public:
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        return iid == world::IID_IObject ? static_cast<world::IObject*>(const_cast<standin::Object*>(&body)) : nullptr;
    }
    // At the position, looking along the ground-plane direction (x, z) or straight up for (0, 0).
    void look(const vosk::zarn::Pos3& at, float x, float z) {
        vosk::zarn::Mat4 m = vosk::zarn::Mat4::getIdentity();
        if (x == 0.0f && z == 0.0f) {
            m[4] = 0, m[5] = 0, m[6] = -1;  // up becomes backwards
            m[8] = 0, m[9] = 1, m[10] = 0;
        } else {
            const float l = std::sqrt(x * x + z * z);
            x /= l, z /= l;
            m[0] = z, m[1] = 0, m[2] = -x;
            m[8] = x, m[9] = 0, m[10] = z;
        }
        m[12] = at.x, m[13] = at.y, m[14] = at.z;
        body.setAbsoluteTransformation(m);
    }
    standin::Object body;
};

// A soldier of a soldier template, standing, crouching or lying as its lower body says (standing
// while its lower body has no state).
class Soldier final : public standin::Object, public world::SoldierFace {
public:
    Soldier(world::IObjectManagerForImpl* manager, standin::Template* t) : standin::Object(manager, t, kPlaced) {}
    int getKitId() const override { return -1; }
    void setFirstPerson(bool) override {}
};

// Places the object in the manager's grid at the position, with a collision sphere of the radius
// as its geometry, whose collision mesh is the box from -1 to 1; the geometry is the caller's to
// release.
inline standin::Geometry* placeInGrid(world::ObjectManager& manager, standin::Object& object,
                                      const vosk::zarn::Pos3& at, float radius) {
    object.setPosition(at.x, at.y, at.z);
    object.mRadius = radius;
    auto* geometry = new standin::Geometry(radius);
    geometry->makeBoxMesh(1.0f);
    object.mGeometryComp = geometry;
    object.updateFlags(world::OFIsInGrid, 0);
    manager.refreshGridObject(&object);
    return geometry;
}

}  // namespace sensing_standins
