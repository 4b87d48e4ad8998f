#pragma once
// The lighter physics components: the point-mass node and response for objects that move without
// turning (projectiles, particles), and the static node and response of immovable objects, which
// report no motion and a mass so large that collision response never moves them. Object templates
// make them directly; they are not registered with the class manager.
#include "Engine/WorldPhysics/PhysicsComponentBase.h"

namespace vosk::zarn::world {

// A point mass: linear motion only, integrated in four sub-steps; rotation, centre of mass,
// inertia, drag offset and friction play no part. It has no parent and is its own root.
class PointPhysicsNode final : public MobilePhysicsNode<PointPhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(PointPhysicsNode)
    PointPhysicsNode() : MobilePhysicsNode(0.0f) {}

    IPhysicsNode* getParent() const override { return nullptr; }
    IPhysicsNode* getRootNode() { return this; }
    IPhysicsNode* getTopFixParent() { return this; }
    void addSpeedAtAbsolutePosition(const Pos3&, const Vec3& speed) override { mPositionalSpeed += speed; }
    void addSpeedAtRelativePosition(const Vec3&, const Vec3& speed) override { mPositionalSpeed += speed; }
    void addAccelerationAtAbsolutePosition(const Pos3&, const Vec3& a) override { mPositionalAcceleration += a; }
    void addAccelerationAtRelativePosition(const Vec3&, const Vec3& a) override { mPositionalAcceleration += a; }
    Vec3 getTangentSpeed(const Pos3&) override { return mPositionalSpeed; }
    void reset() override {
        mPositionalSpeed = Vec3(0.0f, 0.0f, 0.0f);
        mPositionalAcceleration = Vec3(0.0f, 0.0f, 0.0f);
    }
    bool getIsPoint() const override { return true; }
    void updatePhysics(float time) override;
};

// The node of an immovable object: it never moves it and reports no motion and a mass of 1e12.
class StaticPhysicsNode final : public PhysicsNodeBase<StaticPhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(StaticPhysicsNode)
    IPhysicsNode* getTopFixParent() const { return getRootNode(); }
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
