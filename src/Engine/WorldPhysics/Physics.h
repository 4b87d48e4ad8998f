#pragma once
// The basic physics system, the physics node manager, and the collision response components and
// their manager as far as the object classes need them so far.
#include <list>
#include <vector>

#include "Engine/WorldPhysics/IPhysics.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"
#include "Engine/WorldPhysics/PhysicsNode.h"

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

// Keeps the mobile nodes, most recently added first, and steps them; it owns none of them.
class PhysicsNodeManager final : public IPhysicsNodeManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    PhysicsNodeManager() = default;
    // The nodes still listed are told that they are not any more.
    ~PhysicsNodeManager() override;

    // At the front; a node listed already (here or by another manager) moves to the front.
    void addPhysicsNode(IPhysicsNode* node) override;
    void removePhysicsNode(IPhysicsNode* node) override;
    // The physics system's update, then `only` alone when it is given, else every listed node
    // from front to back whose object is not destroyed and that has no separate update. A node
    // may be removed (or its object destroyed) while the list is walked.
    void update(float time, int unused, IPhysicsNode* only) override;
    // One block per listed root node that has a geometry: its template's name, its size, drag,
    // inertia and mass; also written to the debug channel.
    std::string listProperties() override;

    const std::list<IPhysicsNode*>& getNodes() const { return mNodes; }

private:
    friend struct PhysicsNodeListing;
    // Takes the node out of its manager's list.
    static void unlist(PhysicsNodeListing& listing);
    void unlink(std::list<IPhysicsNode*>::iterator element);

    std::list<IPhysicsNode*> mNodes;
    // The element the walk of update goes on with; removing it moves the walk past it.
    std::list<IPhysicsNode*>::iterator mWalkNext;
    bool mWalking = false;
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
