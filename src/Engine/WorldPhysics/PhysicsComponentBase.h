#pragma once
// What the physics node kinds and the collision response kinds share: reference counting, the
// factory, the interface answers and the owner link, with the answers of a component that keeps
// nothing (it ignores what it is told and reports no motion). Each kind keeps what it needs on
// top of these.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldPhysics/PhysicsPool.h"
#include "Engine/WorldPhysics/WarningPace.h"

namespace vosk::zarn::geom {
class ICollisionMesh;
class IVectorCollider;
}  // namespace vosk::zarn::geom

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
inline IPhysicsNode* physicsNodeOfParent(const IObject* object) {
    const ICompositeObject* parent = object != nullptr ? object->getParent() : nullptr;
    return parent != nullptr ? parent->getPhysicsNode() : nullptr;
}
inline IPhysicsNode* physicsNodeOfRoot(const IObject* object) {
    const IObject* root = object != nullptr ? getRootParent(object) : nullptr;
    return root != nullptr ? root->getPhysicsNode() : nullptr;
}
// The name of the object's template, empty without one; used in the messages of the nodes.
const std::string& templateNameOf(const IObject* object);
// The class id of the object's template, 0 without one; and whether that is the soldier class.
inline uint32_t templateClassIdOf(const IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->mTemplate : nullptr;
    return t != nullptr ? t->getClassID() : 0;
}
inline bool isSoldierObject(const IObject* object) { return templateClassIdOf(object) == CID_QVSoldierTemplate; }

// A node of an immovable object unless a kind overrides it: its object's position and
// orientation passed through, no motion, a mass of 1.0e12 (as a float, 999999995904), unit
// inertia, never asleep; everything it is told is ignored.
template <class Derived>
class PhysicsNodeBase : public IPhysicsNode, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<Derived>(iid, outer); }
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IBase || iid == IID_IPhysicsNode)
            return static_cast<IPhysicsNode*>(const_cast<PhysicsNodeBase*>(this));
        return nullptr;
    }

    static constexpr float ImmovableMass = 1.0e12f;

    PhysicsNodeBase() { mKeepsObjectRecord = true; }
    void setCompositeObject(ICompositeObject* object) override {
        ++physicsNodeOwnerChanges;
        mObjectRecord = object;
    }
    ICompositeObject* getCompositeObject() const override { return mObjectRecord; }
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
        static const Pos3 origin{};  // zeros, set before the program starts: no guard a call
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
    IObject* object() const { return mObjectRecord; }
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

// The collision meshes of an object as the responses use them: the vertex collision (the
// geometry's collision mesh, or that of the most detailed level of its level-of-detail child) and
// the face collision (the geometry's vector collider, or the same fallback for an object with
// children); null when there is none.
geom::ICollisionMesh* findVertexCollision(IObject* object);
geom::IVectorCollider* findFaceCollision(IObject* object);
// The response of the object's root (the object itself without a parent); null without one.
IResponsePhysics* rootResponseOf(const IObject* object);

// What every response kind shares: reference counting, the factory, the interface answers, the
// owner, the collision groups, the class id and the collision-mesh caches, with the answers of a
// response that records nothing (no contacts, no grip, no motion, no chain).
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

    void setObject(IObject* object) override {
        ++responseListChanges;
        mObject = mObjectRecord = object;
    }
    IObject* getObject() const override { return mObject; }
    void reset() override {}
    void impulseOn(const Vec3&, const Vec3&, const Vec3&, float, int, int) override {}
    void solveImpulse(IPhysicsNode*) override {}
    void addFriction(IPhysicsNode*, float, float, float, float, float, float) override {}
    void checkVsTerrain(float) override {}
    void setCollisionChecked(uint32_t) override {}
    uint32_t getCollisionChecked() const override { return 0; }
    void addToCollisionGroup(uint32_t bits) override { mCollisionGroups |= bits; }
    void removeFromCollisionGroup(uint32_t bits) override { mCollisionGroups &= ~bits; }
    uint32_t getCollisionGroups() const override { return mCollisionGroups; }
    void setDirtyNextToCheck() override {}
    IResponsePhysics* getNextToCheck() override { return nullptr; }
    IResponsePhysics* getSimpleNextToCheck() override { return nullptr; }
    void setNextToCheck(IResponsePhysics*) override {}
    void resetNextToCheck() override {}
    bool shouldCheckCollision() override { return true; }
    void setDirtyCollisionLodCache() override {
        mVertexCacheDirty = true;
        mFaceCacheDirty = true;
    }
    // The cached meshes, looked up when the cache is dirty; no collision level is selected.
    geom::ICollisionMesh* getVertexCollision(unsigned char) override { return cachedVertexCollision(); }
    geom::IVectorCollider* getFaceCollision(unsigned char) override {
        if (mFaceCacheDirty) {
            mCachedFaceCollision = mObject != nullptr ? findFaceCollision(mObject) : nullptr;
            mFaceCacheDirty = false;
        }
        return mCachedFaceCollision;
    }
    void checkObjectVsObject(IObject*, IObject*, float, float) override {}
    uint32_t getClassID() const override { return ClassId; }
    bool getIsIntersectingTerrain(Vec3&) const override { return false; }
    uint8_t getPermanentGrip() const override { return 0; }
    void setPermanentGrip(uint8_t) override {}
    void setSurfacePositionalSpeed(const Vec3&) override {}
    const Vec3& getSurfacePositionalSpeed() const override { return Vec3::getZero(); }
    const Vec3& getPositionalAdjusts() const override { return Vec3::getZero(); }
    IResponsePhysics* getRootResponse() const override { return rootResponseOf(mObject); }

    uint8_t getPresentGrip() const { return 0; }
    void setPresentGrip(uint8_t) {}
    void setSurfaceRotationalSpeed(const Vec3&) {}
    const Vec3& getSurfaceRotationalSpeed() const { return Vec3::getZero(); }
    float getNoCollisions() const override { return 0.0f; }
    const Vec3& getCollisionNormal() const { return Vec3::getZero(); }
    const Vec3& getCollisionNormalPositionalSpeed() const { return Vec3::getZero(); }
    const Vec3& getCollisionNormalRotationalSpeed() const { return Vec3::getZero(); }
    void SpinWheel(float) {}

    bool isVertexCacheDirty() const { return mVertexCacheDirty; }
    bool isFaceCacheDirty() const { return mFaceCacheDirty; }

protected:
    geom::ICollisionMesh* cachedVertexCollision() {
        if (mVertexCacheDirty) {
            mCachedVertexCollision = mObject != nullptr ? findVertexCollision(mObject) : nullptr;
            mVertexCacheDirty = false;
        }
        return mCachedVertexCollision;
    }

    IObject* mObject = nullptr;
    uint32_t mCollisionGroups = 0;
    bool mVertexCacheDirty = true;
    bool mFaceCacheDirty = true;
    geom::ICollisionMesh* mCachedVertexCollision = nullptr;
    geom::IVectorCollider* mCachedFaceCollision = nullptr;
};

// The next-to-check chain of a root (Part of the rigid-body and static responses): its own
// response followed by the responses of the parts below it that should be checked, a part's next
// sibling before its first child; rebuilt lazily when marked dirty. `nonRootMessage` reports a
// dirty mark on an object that is not a root.
class NextToCheckChain {
public:
    // The next part to check; a root whose chain was marked dirty builds it again first.
    IResponsePhysics* next(IResponsePhysics* self, IObject* object) {
        if (!mDirty || object == nullptr || object->getParent() != nullptr) return mNextToCheck;
        return rebuild(self, object);
    }
    IResponsePhysics* simpleNext() const { return mNextToCheck; }
    void set(IResponsePhysics* next) {
        mNextToCheck = next;
        mDirty = false;
    }
    void reset() {
        mDirty = true;
        mNextToCheck = nullptr;
    }
    void markDirty(IResponsePhysics* self, IObject* object, bool asAssertion);
    bool isDirty() const { return mDirty; }

private:
    IResponsePhysics* rebuild(IResponsePhysics* self, IObject* object);

    bool mDirty = true;
    IResponsePhysics* mNextToCheck = nullptr;
    WarningPace mWarnings;
};

// The check a root's chain makes of a part (and the manager of a rigid or static response): the
// object takes part in collision, has a geometry, a vertex collision of at least one vertex at
// level 1 and a face collision.
bool shouldCheckCollisionOf(IResponsePhysics* response, IObject* object);

// A response with a next-to-check chain and collision levels: the rigid-body and static kinds.
template <class Derived, uint32_t ClassId, bool AssertNonRoot>
class ChainedResponseBase : public ResponsePhysicsBase<Derived, ClassId> {
public:
    void setDirtyNextToCheck() override { mChain.markDirty(this, this->mObject, AssertNonRoot); }
    IResponsePhysics* getNextToCheck() override { return mChain.next(this, this->mObject); }
    IResponsePhysics* getSimpleNextToCheck() override { return mChain.simpleNext(); }
    void setNextToCheck(IResponsePhysics* next) override { mChain.set(next); }
    void resetNextToCheck() override { mChain.reset(); }
    bool shouldCheckCollision() override { return shouldCheckCollisionOf(this, this->mObject); }
    // The cached mesh with its collision level set to `lod` (level 0 when the mesh has fewer).
    geom::ICollisionMesh* getVertexCollision(unsigned char lod) override;
    // Selects the level through getVertexCollision first.
    geom::IVectorCollider* getFaceCollision(unsigned char lod) override {
        getVertexCollision(lod);
        return ResponsePhysicsBase<Derived, ClassId>::getFaceCollision(lod);
    }
    bool isNextToCheckDirty() const { return mChain.isDirty(); }

protected:
    NextToCheckChain mChain;
};

void selectCollisionLevel(geom::ICollisionMesh* mesh, unsigned char lod);

template <class Derived, uint32_t ClassId, bool AssertNonRoot>
geom::ICollisionMesh* ChainedResponseBase<Derived, ClassId, AssertNonRoot>::getVertexCollision(unsigned char lod) {
    geom::ICollisionMesh* mesh = this->cachedVertexCollision();
    selectCollisionLevel(mesh, lod);
    return mesh;
}

}  // namespace vosk::zarn::world
