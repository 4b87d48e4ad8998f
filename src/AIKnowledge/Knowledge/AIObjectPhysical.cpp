#include "AIKnowledge/Knowledge/AIObjectPhysical.h"

#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IPhysics.h"

namespace vosk::qv::ai {

namespace {

zarn::world::IPhysicsNode* physicsNodeOf(AIObject* object) {
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? world->getPhysicsNode() : nullptr;
}

}  // namespace

bool AIObjectPhysical::hasPhysicsEnabled() const {
    const zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    return node != nullptr && !node->isSleeping();
}

void AIObjectPhysical::enablePhysics(int side) {
    zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    if (node != nullptr && mOwner->getSide() == side) node->setIsAwake();
}

bool AIObjectPhysical::disablePhysics(int side) {
    zarn::world::IPhysicsNode* node = physicsNodeOf(mOwner);
    if (node == nullptr || mOwner->getSide() != side) return false;
    node->setSleepiness(-1);
    return true;
}

void AIObjectPhysical::getLocalBoundingBox(zarn::Vec3& minimum, zarn::Vec3& maximum) const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    if (world == nullptr) {
        minimum = maximum = zarn::Vec3(0.0f, 0.0f, 0.0f);
        return;
    }
    if (zarn::geom::IGeometry* geometry = world->getGeometry()) {
        const zarn::LocalBoundingBox& box = geometry->getBoundingBox();
        minimum = box.min;
        maximum = box.max;
        return;
    }
    const float r = world->getBoundingRadius();
    minimum = zarn::Vec3(-r, -r, -r);
    maximum = zarn::Vec3(r, r, r);
}

}  // namespace vosk::qv::ai
