#pragma once
// The basic physics system, the physics node manager and the response physics manager; the
// collision response components are in Response.h.
#include <list>
#include <vector>

#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "Engine/WorldPhysics/Response.h"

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

    struct Listed {
        std::list<IPhysicsNode*>::iterator position;
        IPhysicsNode* node;
        const IObject* owner;
    };
    // The list's order with each node's owner side by side, brought up to date with the list;
    // false when it cannot be kept (a node answers its owner by a getter of its own).
    bool refreshOrder();
    uint64_t changes() const { return (uint64_t(mListChanges) << 32) | physicsNodeOwnerChanges; }
    // The walk of update from `from` on along the list itself.
    void walkList(std::list<IPhysicsNode*>::iterator from, float time);

    std::list<IPhysicsNode*> mNodes;
    // The element the walk of update goes on with; removing it moves the walk past it.
    std::list<IPhysicsNode*>::iterator mWalkNext;
    bool mWalking = false;
    uint32_t mListChanges = 0;  // nodes added or taken out
    std::vector<Listed> mOrder;
    uint64_t mOrderChanges = 0;
    bool mOrderBuilt = false;
    bool mOrderKept = false;
};

// The round number of the collision passes; reset() of the manager counts it up. A response whose
// stamp equals it was tested as the active object in this round.
extern uint32_t collisionCheckedCounter;

// Fills the shared collision candidate list for `object` from the object grid (a segment query
// along the step's path for a point response, else a sphere about the path's middle) and answers
// the number of candidates.
int getCollisionObjects(ICompositeObject* object, float extraRadius, float dt);
// The shared collision candidate list.
std::vector<IObject*>& collisionCandidates();

// Runs collision handling once per simulation step: it keeps the responses of the root objects in
// two intrusive lists (rigid bodies and points), picks which objects are tested against which
// neighbours, and drives the detection, solving and friction of the responses in a fixed order.
class ResponsePhysicsManager final : public IResponsePhysicsManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;

    // Rigid-body and point responses join their list at its end; static responses join none.
    void addObject(IObject* object) override;
    void removeObject(IObject* object) override;
    // One object (`single`), or the whole world in four passes: point detection, rigid-body
    // detection along each root's chain, point solving, rigid-body solving with friction.
    void update(float dt, IObject* single) override;
    void reset() override { ++collisionCheckedCounter; }
    void resetCachedCollisionObjects() override { mRegather = true; }
    bool getRegather() const { return mRegather; }
    // Asked of the installed terrain once and kept while that terrain stays installed.
    geom::IVectorCollider* getTerrainVectorCollider() override;
    // The pair selection for one active object, a root or a part.
    void checkObjectVsObjects(float dt, ICompositeObject* object);

    const ResponsePhysicsList& getRigidBodyList() const { return mRigidBodies; }
    const ResponsePhysicsList& getPointList() const { return mPoints; }
    // The objects of both lists, rigid bodies first, each in list order.
    std::vector<IObject*> getObjects() const;

private:
    struct Listed {
        IResponsePhysics* response;
        IObject* owner;
    };

    ResponsePhysicsList* listOf(IObject* object, IResponsePhysics*& response);
    // The point list's order and owners copied side by side, brought up to date with the list;
    // false when they cannot be kept (a response answers its owner by a getter of its own).
    bool refreshPointOrder();
    // visit(response, owner) for each point in list order, as a walk along the list makes it: from
    // the copy, which saves reading each response, and along the list itself from where the list
    // changed during the walk. visit answers whether it acted (only then can the list have changed).
    template <class Visit>
    void walkPoints(Visit&& visit) {
        if (refreshPointOrder()) {
            const uint32_t seen = responseListChanges;
            for (const Listed& listed : mPointOrder) {
                if (!visit(listed.response, listed.owner) || responseListChanges == seen) continue;
                for (IResponsePhysics* r = listed.response->getListNext(); r != nullptr; r = r->getListNext())
                    visit(r, r->objectOf());
                return;
            }
            return;
        }
        for (IResponsePhysics* r = mPoints.head; r != nullptr; r = r->getListNext()) visit(r, r->objectOf());
    }

    ResponsePhysicsList mRigidBodies;
    ResponsePhysicsList mPoints;
    std::vector<Listed> mPointOrder;
    uint32_t mPointOrderChanges = 0;
    bool mPointOrderBuilt = false;
    bool mPointOrderKept = false;
    bool mRegather = false;
    geom::IVectorCollider* mTerrainVectorCollider = nullptr;
    const void* mTerrainOfCollider = nullptr;
    WarningPace mWarnings;
};

}  // namespace vosk::zarn::world
