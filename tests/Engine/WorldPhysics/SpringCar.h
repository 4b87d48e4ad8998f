#pragma once
// A car for collision tests: a box body on sprung wheels with the real spring node, each wheel a
// small box with roll grip. The spring template must outlive the car.
#include <vector>

#include "CollisionWorld.h"
#include "Engine/WorldObjTemplVehicle/Spring.h"

namespace collision_world {

struct SpringCar {
    Body* body = nullptr;
    std::vector<Body*> wheels;

    SpringCar(CollisionWorld& world, SpringTemplate* springs, const Pos3& position, const std::vector<Vec3>& offsets,
              float mass = 1200.0f) {
        body = world.make(world.objectTemplate("car"), Vec3(2, 1, 4), position);
        World::rigid(body)->setMass(mass);
        CollisionWorld::rigidResponse(body)->setPermanentGrip(1);
        for (const Vec3& offset : offsets) {
            auto* wheel = new Body(springs);
            wheel->mId = 900 + uint32_t(wheels.size());
            auto* geometry = new MeshGeometry(boxMesh(Vec3(0.3f, 0.3f, 0.3f), 2));
            wheel->setComponent(geom::IID_IGeometry, geometry);
            geometry->release();
            wheel->updateFlags(OFHasCollision | OFIsDynamic, 0);
            wheel->init();
            auto* node = new PhysicsSpring(springs, wheel);
            wheel->setComponent(IID_IPhysicsNode, static_cast<IPhysicsNode*>(node));
            node->release();
            world.nodes.addPhysicsNode(node);
            auto* response = new ResponsePhysics();
            wheel->setComponent(IID_IResponsePhysics, static_cast<IResponsePhysics*>(response));
            response->release();
            response->setObject(wheel);
            response->setPermanentGrip(2);
            response->addToCollisionGroup(8);
            world.responses.addObject(wheel);
            body->addChild(wheel);
            wheel->setRelativePosition(offset);
            node->setRelationToParentPosition(offset);
            wheels.push_back(wheel);
        }
    }
};

// Four wheels at the corners of the car's box, half a metre below its centre.
inline std::vector<Vec3> fourWheels() {
    return {Vec3(-0.9f, -0.6f, 1.3f), Vec3(0.9f, -0.6f, 1.3f), Vec3(-0.9f, -0.6f, -1.3f), Vec3(0.9f, -0.6f, -1.3f)};
}

}  // namespace collision_world
