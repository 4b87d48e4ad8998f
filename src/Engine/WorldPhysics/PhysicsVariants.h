#pragma once
// The lighter physics components: the point-mass node for objects that move without
// turning (projectiles, particles), and the static node of immovable objects, which
// report no motion and a mass so large that collision response never moves them. Object templates
// make them directly; they are not registered with the class manager.
#include "Engine/WorldPhysics/PhysicsComponentBase.h"
#include "Engine/WorldPhysics/Response.h"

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

private:
    WarningPace mWarnings;
};

// The node of an immovable object: it never moves it and reports no motion and a mass of 1e12.
class StaticPhysicsNode final : public PhysicsNodeBase<StaticPhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(StaticPhysicsNode)
    IPhysicsNode* getTopFixParent() const { return getRootNode(); }
};

}  // namespace vosk::zarn::world
