#pragma once
// The basic physics system, the physics node and collision response components, and their two
// managers, as far as the object classes and the physics commands need them so far.
#include <list>
#include <vector>

#include "Engine/WorldPhysics/IPhysics.h"
#include "Engine/WorldPhysics/PhysicsModule.h"

namespace vosk::zarn::world {

class BasicPhysicsSystem final : public IPhysicsSystem, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void update(float) override {}
    void setGravity(float gravity) override { mGravity = gravity; }
    float getGravity() override { return mGravity; }
    void setWind(Vec3 wind) override { mWind = wind; }
    Vec3 getWind() override { return mWind; }
    void setAirDensityZeroAtHeight(float height) override { mAirDensityZeroAtHeight = height; }
    float getAirDensityZeroAtHeight() override { return mAirDensityZeroAtHeight; }
    // The node manager's listing.
    std::string listProperties() override;

private:
    float mGravity = -14.73f;
    Vec3 mWind{0, 0, 0};
    float mAirDensityZeroAtHeight = 1000.0f;
};

class PhysicsNode final : public IPhysicsNode, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    const Vec3& getPositionalSpeed() const override { return mPositionalSpeed; }
    void setPositionalSpeed(const Vec3& speed) override { mPositionalSpeed = speed; }
    void setRotationalSpeed(const Vec3& speed) override { mRotationalSpeed = speed; }
    const Vec3& getRotationalSpeed() const { return mRotationalSpeed; }
    void setParent(IPhysicsNode* parent) override { mParent = parent; }
    IPhysicsNode* getParent() const override { return mParent; }
    void setCompositeObject(ICompositeObject* object) override { mObject = object; }
    ICompositeObject* getCompositeObject() const override { return mObject; }
    bool getIsMobile() const override { return true; }
    float getDrag() const override { return mDrag; }
    void setDrag(float drag) { mDrag = drag; }
    float getMass() const override { return mMass; }
    void setMass(float mass) { mMass = mass; }
    const Vec3& getInertiaModifier() const override { return mInertiaModifier; }
    void setInertiaModifier(const Vec3& modifier) { mInertiaModifier = modifier; }

    // The node manager's place of the node.
    std::list<IPhysicsNode*>::iterator mManagerPosition;

private:
    Vec3 mPositionalSpeed{0, 0, 0};
    Vec3 mRotationalSpeed{0, 0, 0};
    IPhysicsNode* mParent = nullptr;
    ICompositeObject* mObject = nullptr;
    float mDrag = 0.0f;
    float mMass = 1.0f;
    Vec3 mInertiaModifier{1, 1, 1};
};

// Keeps the mobile nodes, most recently added first; it owns none of them.
class PhysicsNodeManager final : public IPhysicsNodeManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addPhysicsNode(IPhysicsNode* node) override;
    void removePhysicsNode(IPhysicsNode* node) override;
    // One block per listed root node that has a geometry: its template's name, its size, drag,
    // inertia and mass; also written to the debug channel.
    std::string listProperties() override;

    const std::list<IPhysicsNode*>& getNodes() const { return mNodes; }

private:
    std::list<IPhysicsNode*> mNodes;
};

class ResponsePhysics final : public IResponsePhysics, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void setDirtyCollisionLodCache() override { mDirtyCollisionLodCache = true; }
    void setDirtyNextToCheck() override { mDirtyNextToCheck = true; }
    void setObject(IObject* object) override { mObject = object; }
    IObject* getObject() const override { return mObject; }

    bool mDirtyCollisionLodCache = false;
    bool mDirtyNextToCheck = false;

private:
    IObject* mObject = nullptr;
};

// The objects that take part in collision response as separate bodies.
class ResponsePhysicsManager final : public IResponsePhysicsManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    void addObject(IObject* object) override;
    void removeObject(IObject* object) override;

    const std::vector<IObject*>& getObjects() const { return mObjects; }

private:
    std::vector<IObject*> mObjects;
};

}  // namespace vosk::zarn::world
