#pragma once
// The lighter physics components: the point-mass node and response for objects that move without
// turning (projectiles, particles), and the static node and response of immovable objects, which
// report no motion and a mass so large that collision response never moves them. Object templates
// make them directly; they are not registered with the class manager.
#include "Engine/WorldPhysics/PhysicsComponentBase.h"

namespace vosk::zarn::world {

// Linear motion only: rotation, centre of mass, inertia and drag offset are ignored.
class PointPhysicsNode final : public MobilePhysicsNode<PointPhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(PointPhysicsNode)
    PointPhysicsNode() : MobilePhysicsNode(0.0f) {}
    bool getIsPoint() const override { return true; }
};

class StaticPhysicsNode final : public PhysicsNodeBase<StaticPhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(StaticPhysicsNode)
};

// The point response: it does not push or slow its object and is in no chain of objects to check.
class PointResponsePhysics final : public ResponsePhysicsBase<PointResponsePhysics, CID_PointResponsePhysics> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(PointResponsePhysics)

    void setCollisionChecked(uint32_t stamp) override { mCollisionChecked = stamp; }
    uint32_t getCollisionChecked() const override { return mCollisionChecked; }
    void setDirtyNextToCheck() override {}
    IResponsePhysics* getNextToCheck() override { return nullptr; }
    IResponsePhysics* getSimpleNextToCheck() override { return nullptr; }
    float getNoCollisions() const { return 1.0f; }

private:
    uint32_t mCollisionChecked = 0;
};

// The static response: it only offers collision meshes, groups and its place in the chain.
class StaticResponsePhysics final : public ResponsePhysicsBase<StaticResponsePhysics, CID_StaticResponsePhysics> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(StaticResponsePhysics)
    void SpinWheel(float) {}
};

}  // namespace vosk::zarn::world
