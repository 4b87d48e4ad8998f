#pragma once
// What the physics node kinds and the collision response kinds share: reference counting, the
// factory, the interface answers and the owner link, with the answers of a component that keeps
// nothing (it ignores what it is told and reports no motion). Each kind keeps what it needs on
// top of these.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/WorldPhysics/IPhysics.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldPhysics/PhysicsPool.h"

namespace vosk::zarn::world {

class PhysicsNodeManager;

// The node manager's record in a node it lists: the manager and the node's element in its list.
// A listed node that is destroyed takes itself out of the list; a manager that is destroyed
// clears the records of the nodes it still lists.
struct PhysicsNodeListing {
    PhysicsNodeManager* mManager = nullptr;
    std::list<IPhysicsNode*>::iterator mManagerPosition;

    PhysicsNodeListing() = default;
    PhysicsNodeListing(const PhysicsNodeListing&) = delete;
    PhysicsNodeListing& operator=(const PhysicsNodeListing&) = delete;
    ~PhysicsNodeListing();
};

// The physics node of an object's composite parent, and of the root of its parent chain; null
// without an object, a parent or a node.
IPhysicsNode* physicsNodeOfParent(const IObject* object);
IPhysicsNode* physicsNodeOfRoot(const IObject* object);
// The name of the object's template, empty without one; used in the messages of the nodes.
const std::string& templateNameOf(const IObject* object);

// A node of an immovable object unless a kind overrides it: its object's position and
// orientation passed through, no motion, a mass of 1.0e12 (as a float, 999999995904), unit
// inertia, never asleep; everything it is told is ignored.
template <class Derived>
class PhysicsNodeBase : public IPhysicsNode, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Derived>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IPhysicsNode) return static_cast<IPhysicsNode*>(const_cast<PhysicsNodeBase*>(this));
        return nullptr;
    }

    static constexpr float ImmovableMass = 1.0e12f;

    void setCompositeObject(ICompositeObject* object) override { mCompositeObject = object; }
    ICompositeObject* getCompositeObject() const override { return mCompositeObject; }
    void setParent(IPhysicsNode*) override {}
    IPhysicsNode* getParent() const override { return physicsNodeOfParent(object()); }
    float getBoundingRadius() const override { return object() ? object()->getBoundingRadius() : 0.0f; }
    const Mat4& getAbsoluteTransformation() const override {
        return object() ? object()->getAbsoluteTransformation() : Mat4::getIdentity();
    }
    void setAbsoluteTransformation(const Mat4& m) override {
        if (object()) object()->setAbsoluteTransformation(m);
    }
    const Mat4& getRelativeTransformation() const override {
        return object() ? object()->getRelativeTransformation() : Mat4::getIdentity();
    }
    const Pos3& getAbsolutePosition() const override {
        static const Pos3 origin(0.0f, 0.0f, 0.0f);
        return object() ? object()->getAbsolutePosition() : origin;
    }
    void setAbsolutePosition(const Pos3& p) override {
        if (object()) object()->setAbsolutePosition(p);
    }
    const Vec3& getRelativePosition() const override {
        return object() ? object()->getRelativePosition() : Vec3::getZero();
    }
    const Vec3& getPositionalSpeed() const override { return Vec3::getZero(); }
    const Vec3& getRotationalSpeed() const override { return Vec3::getZero(); }
    void setPositionalSpeed(const Vec3&) override {}
    void setRotationalSpeed(const Vec3&) override {}
    void addPositionalSpeed(const Vec3&) override {}
    void addRotationalSpeed(const Vec3&) override {}
    void setPositionalAcceleration(const Vec3&) override {}
    void setRotationalAcceleration(const Vec3&) override {}
    void setPositionalFriction(const Vec3&) override {}
    void setRotationalFriction(const Vec3&) override {}
    void addSpeedAtAbsolutePosition(const Pos3&, const Vec3&) override {}
    void addSpeedAtRelativePosition(const Vec3&, const Vec3&) override {}
    void addAccelerationAtAbsolutePosition(const Pos3&, const Vec3&) override {}
    void addAccelerationAtRelativePosition(const Vec3&, const Vec3&) override {}
    void addFrictionAtAbsolutePosition(const Pos3&, const Vec3&) override {}
    Vec3 getTangentSpeed(const Pos3&) override { return Vec3(0.0f, 0.0f, 0.0f); }
    const Vec3& getPositionalAcceleration() const override { return Vec3::getZero(); }
    const Vec3& getRotationalAcceleration() const override { return Vec3::getZero(); }
    const Vec3& getPositionalFriction() const override { return Vec3::getZero(); }
    const Vec3& getRotationalFriction() const override { return Vec3::getZero(); }
    void setDragOffset(const Vec3&) override {}
    const Vec3& getDragOffset() const override { return Vec3::getZero(); }
    void updatePhysics(float) override {}
    void setDrag(float) override {}
    float getDrag() const override { return 0.0f; }
    void setMass(float) override {}
    float getMass() const override { return ImmovableMass; }
    void setCenterOfMassOffset(const Vec3&) override {}
    const Vec3& getCenterOfMassOffset() const override { return Vec3::getZero(); }
    void setInertiaModifier(const Vec3&) override {}
    const Vec3& getInertiaModifier() const override { return Vec3::getIdentity(); }
    void setGravityModifier(float) override {}
    void setHasSeparatePhysicsUpdate(bool) override {}
    bool getHasSeparatePhysicsUpdate() const override { return false; }
    void setUnderWater(float) override {}
    float getUnderWater() const override { return 0.0f; }
    void reset() override {}
    bool isSleeping() const override { return false; }
    void setIsSleeping() override {}
    void setIsAwake() override {}
    void setSleepiness(int) override {}
    int getSleepiness() const override { return -1; }
    bool getIsMobile() const override { return false; }
    bool getIsPoint() const override { return false; }

    // The node of the root of the object's parent chain.
    IPhysicsNode* getRootNode() const { return physicsNodeOfRoot(object()); }

protected:
    IObject* object() const { return mCompositeObject; }

    ICompositeObject* mCompositeObject = nullptr;
};

// The node kinds that move keep their linear motion, drag, mass, gravity factor, water depth and
// sleepiness, and a place in the node manager's list.
template <class Derived>
class MobilePhysicsNode : public PhysicsNodeBase<Derived>, public PhysicsNodeListing {
public:
    // Steps a node stays awake after it was woken.
    static constexpr uint8_t mFramesBeforeSafeToSleep = 100;

    const Vec3& getPositionalSpeed() const override { return mPositionalSpeed; }
    void setPositionalSpeed(const Vec3& speed) override { mPositionalSpeed = speed; }
    void addPositionalSpeed(const Vec3& speed) override { mPositionalSpeed += speed; }
    void setPositionalAcceleration(const Vec3& a) override { mPositionalAcceleration = a; }
    const Vec3& getPositionalAcceleration() const override { return mPositionalAcceleration; }
    void setPositionalFriction(const Vec3& f) override { m_positionalFriction = f; }
    const Vec3& getPositionalFriction() const override { return m_positionalFriction; }
    void setDrag(float drag) override { mDrag = drag; }
    float getDrag() const override { return mDrag; }
    void setMass(float mass) override { mMass = mass; }
    float getMass() const override { return mMass; }
    void setGravityModifier(float modifier) override { mGravityModifier = modifier; }
    float getGravityModifier() const { return mGravityModifier; }
    void setHasSeparatePhysicsUpdate(bool separate) override { mHasSeparatePhysicsUpdate = separate; }
    bool getHasSeparatePhysicsUpdate() const override { return mHasSeparatePhysicsUpdate; }
    void setUnderWater(float depth) override { mUnderWater = depth; }
    float getUnderWater() const override { return mUnderWater; }
    bool isSleeping() const override { return mSleepiness <= 0; }
    void setIsSleeping() override { mSleepiness = 0; }
    void setIsAwake() override { mSleepiness = mFramesBeforeSafeToSleep; }
    void setSleepiness(int sleepiness) override { mSleepiness = sleepiness; }
    int getSleepiness() const override { return mSleepiness; }
    bool getIsMobile() const override { return true; }

protected:
    explicit MobilePhysicsNode(float drag) : mDrag(drag) {}

    Vec3 mPositionalSpeed{0, 0, 0};
    Vec3 mPositionalAcceleration{0, 0, 0};
    Vec3 m_positionalFriction{0, 0, 0};
    float mDrag;
    float mMass = 1.0f;
    float mGravityModifier = 1.0f;
    float mUnderWater = 0.0f;
    bool mHasSeparatePhysicsUpdate = false;
    int32_t mSleepiness = mFramesBeforeSafeToSleep;
};

// A response that keeps its owner and collision groups and a place in the chain of objects to
// check; everything else it ignores or answers with nothing (no contacts, no grip, no motion).
template <class Derived, uint32_t ClassId>
class ResponsePhysicsBase : public IResponsePhysics, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Derived>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IResponsePhysics)
            return static_cast<IResponsePhysics*>(const_cast<ResponsePhysicsBase*>(this));
        return nullptr;
    }

    void setObject(IObject* object) override { mObject = object; }
    IObject* getObject() const override { return mObject; }
    void reset() override {}
    void setCollisionChecked(uint32_t) override {}
    uint32_t getCollisionChecked() const override { return 0; }
    void addToCollisionGroup(uint32_t bits) override { mCollisionGroups |= bits; }
    void removeFromCollisionGroup(uint32_t bits) override { mCollisionGroups &= ~bits; }
    uint32_t getCollisionGroups() const override { return mCollisionGroups; }
    void setDirtyNextToCheck() override { mDirtyNextToCheck = true; }
    IResponsePhysics* getNextToCheck() override { return mNextToCheck; }
    IResponsePhysics* getSimpleNextToCheck() override { return mNextToCheck; }
    bool shouldCheckCollision() override { return true; }
    void setDirtyCollisionLodCache() override { mDirtyCollisionLodCache = true; }
    uint32_t getClassID() const override { return ClassId; }
    bool getIsIntersectingTerrain(Vec3&) const override { return false; }
    uint8_t getPermanentGrip() const override { return 0; }
    void setPermanentGrip(uint8_t) override {}
    uint8_t getPresentGrip() const { return 0; }
    void setPresentGrip(uint8_t) {}
    void setSurfacePositionalSpeed(const Vec3&) override {}
    const Vec3& getSurfacePositionalSpeed() const override { return Vec3::getZero(); }
    void setSurfaceRotationalSpeed(const Vec3&) {}
    const Vec3& getSurfaceRotationalSpeed() const { return Vec3::getZero(); }
    const Vec3& getPositionalAdjusts() const override { return Vec3::getZero(); }
    float getNoCollisions() const { return 0.0f; }
    const Vec3& getCollisionNormal() const { return Vec3::getZero(); }
    const Vec3& getCollisionNormalPositionalSpeed() const { return Vec3::getZero(); }
    const Vec3& getCollisionNormalRotationalSpeed() const { return Vec3::getZero(); }

    bool mDirtyCollisionLodCache = false;
    bool mDirtyNextToCheck = false;

protected:
    IObject* mObject = nullptr;
    uint32_t mCollisionGroups = 0;
    IResponsePhysics* mNextToCheck = nullptr;
};

}  // namespace vosk::zarn::world
