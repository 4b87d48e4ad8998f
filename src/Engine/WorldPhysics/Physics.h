#pragma once
// The basic physics system, the physics node and collision response components, and their two
// managers, as far as the object classes and the physics commands need them so far.
#include <list>
#include <vector>

#include "Engine/WorldPhysics/IPhysics.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"

namespace vosk::zarn::world {

class BasicPhysicsSystem final : public IPhysicsSystem, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void update(float) override {}
    void setGravity(float gravity) override { mGravity = gravity; }
    float getGravity() override { return mGravity; }
    // The configured wind is kept; the current wind, which drag works against, stays still.
    void setWind(Vec3 wind) override { mConfiguredWind = wind; }
    Vec3 getWind() override { return mCurrentWind; }
    const Vec3& getConfiguredWind() const { return mConfiguredWind; }
    void setAirDensityZeroAtHeight(float height) override { mAirDensityZeroAtHeight = height; }
    float getAirDensityZeroAtHeight() override { return mAirDensityZeroAtHeight; }
    // The node manager's listing.
    std::string listProperties() override;

private:
    float mGravity = -14.73f;
    Vec3 mConfiguredWind{0, 0, 0};
    Vec3 mCurrentWind{0, 0, 0};
    float mAirDensityZeroAtHeight = 1000.0f;
};

// The rigid-body node. Instances come from the class's pool.
class PhysicsNode final : public MobilePhysicsNode<PhysicsNode> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(PhysicsNode)
    PhysicsNode() : MobilePhysicsNode(0.1f) {}

    void setParent(IPhysicsNode* parent) override { mParent = parent; }
    IPhysicsNode* getParent() const override { return mParent; }
    const Vec3& getRotationalSpeed() const override { return mRotationalSpeed; }
    void setRotationalSpeed(const Vec3& speed) override { mRotationalSpeed = speed; }
    void setRotationalAcceleration(const Vec3& a) override { mRotationalAcceleration = a; }
    const Vec3& getRotationalAcceleration() const override { return mRotationalAcceleration; }
    void setRotationalFriction(const Vec3& f) override { mRotationalFriction = f; }
    const Vec3& getRotationalFriction() const override { return mRotationalFriction; }
    void setDragOffset(const Vec3& offset) override { mDragOffset = offset; }
    const Vec3& getDragOffset() const override { return mDragOffset; }
    void setCenterOfMassOffset(const Vec3& offset) override { mCenterOfMassOffset = offset; }
    const Vec3& getCenterOfMassOffset() const override { return mCenterOfMassOffset; }
    void setInertiaModifier(const Vec3& modifier) override { mInertiaModifier = modifier; }
    const Vec3& getInertiaModifier() const override { return mInertiaModifier; }

private:
    IPhysicsNode* mParent = nullptr;
    Vec3 mRotationalSpeed{0, 0, 0};
    Vec3 mRotationalAcceleration{0, 0, 0};
    Vec3 mRotationalFriction{0, 0, 0};
    Vec3 mDragOffset{0, 0, 0};
    Vec3 mCenterOfMassOffset{0, 0, 0};
    Vec3 mInertiaModifier{1, 1, 1};
};

// Keeps the mobile nodes, most recently added first; it owns none of them.
class PhysicsNodeManager final : public IPhysicsNodeManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addPhysicsNode(IPhysicsNode* node) override;
    void removePhysicsNode(IPhysicsNode* node) override;
    // A node removed while the walk runs (its object destroyed in its own step) leaves the walk
    // valid.
    void update(float dt, int, IPhysicsNode* only) override;
    // One block per listed root node that has a geometry: its template's name, its size, drag,
    // inertia and mass; also written to the debug channel.
    std::string listProperties() override;

    const std::list<IPhysicsNode*>& getNodes() const { return mNodes; }

private:
    std::list<IPhysicsNode*> mNodes;
};

// The rigid-body collision response. Instances come from the class's pool.
class ResponsePhysics final : public ResponsePhysicsBase<ResponsePhysics, CID_ResponsePhysics> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(ResponsePhysics)

    void setCollisionChecked(uint32_t stamp) override { mCollisionChecked = stamp; }
    uint32_t getCollisionChecked() const override { return mCollisionChecked; }
    bool getIsIntersectingTerrain(Vec3& point) const override {
        point = mTerrainIntersection;
        return mIsIntersectingTerrain;
    }
    uint8_t getPermanentGrip() const override { return mPermanentGrip; }
    void setPermanentGrip(uint8_t grip) override { mPermanentGrip = grip; }
    // The grip of the present contacts, kept apart from the permanent grip.
    uint8_t getPresentGrip() const { return mPresentGrip; }
    void setPresentGrip(uint8_t grip) { mPresentGrip = grip; }
    void setSurfacePositionalSpeed(const Vec3& speed) override { mSurfacePositionalSpeed = speed; }
    const Vec3& getSurfacePositionalSpeed() const override { return mSurfacePositionalSpeed; }
    const Vec3& getPositionalAdjusts() const override { return mPositionalAdjusts; }
    float getNoCollisions() const { return mNoCollisions; }
    const Vec3& getCollisionNormal() const { return mCollisionNormal; }
    void setCollisionNormal(const Vec3& normal) { mCollisionNormal = normal; }
    const Vec3& getCollisionNormalPositionalSpeed() const { return mCollisionNormalPositionalSpeed; }
    const Vec3& getCollisionNormalRotationalSpeed() const { return mCollisionNormalRotationalSpeed; }

private:
    Vec3 mPositionalAdjusts{0, 0, 0};
    Vec3 mSurfacePositionalSpeed{0, 0, 0};
    Vec3 mCollisionNormal{0, 0, 0};
    Vec3 mCollisionNormalPositionalSpeed{0, 0, 0};
    Vec3 mCollisionNormalRotationalSpeed{0, 0, 0};
    float mNoCollisions = 0.0f;
    uint32_t mCollisionChecked = 0;
    uint8_t mPermanentGrip = 0;
    uint8_t mPresentGrip = 0;
    bool mIsIntersectingTerrain = false;
    Vec3 mTerrainIntersection{0, 0, 0};
};

// The objects that take part in collision response as separate bodies.
class ResponsePhysicsManager final : public IResponsePhysicsManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addObject(IObject* object) override;
    void removeObject(IObject* object) override;
    // The response of the objects is not run yet: the collision rounds and the regather request
    // are only counted.
    void update(float, IObject*) override {}
    void reset() override { ++mRound; }
    void resetCachedCollisionObjects() override { mRegather = true; }
    uint32_t getRound() const { return mRound; }
    bool getRegather() const { return mRegather; }
    // Asked of the installed terrain once and kept while that terrain stays installed.
    geom::IVectorCollider* getTerrainVectorCollider() override;

    const std::vector<IObject*>& getObjects() const { return mObjects; }

private:
    std::vector<IObject*> mObjects;
    uint32_t mRound = 0;
    bool mRegather = false;
    geom::IVectorCollider* mTerrainVectorCollider = nullptr;
    const void* mTerrainOfCollider = nullptr;
};

}  // namespace vosk::zarn::world
