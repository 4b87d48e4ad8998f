/*
 * Runs the collision step: it gathers nearby objects from the object manager's grid, picks the
 * pairs worth an exact test, lets the responses test them, and then has the responses solve what
 * was found. Rigid bodies and points wait in two intrusive lists that hold roots or lone objects,
 * while the parts of a composite are reached through the next-to-check chain. A full update
 * detects for points, then for rigid bodies, and only then solves in the same order; an update for
 * a single object does both for that object at once. Detection shares one candidate list and one
 * round counter, so a root has to be tested before its parts for them to profit from its
 * candidates.
 */
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "Engine/WorldObject/TransformMath.h"
#include "Engine/WorldPhysics/Physics.h"
#include "Engine/WorldPhysics/PhysicsMath.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

using physics_math::scaled;

// The number of the present round. A response stamped with this value has had its turn as the
// first object of the pair loop, and later objects of the round pass it over.
uint32_t collisionCheckedCounter = 0;

namespace {

// One list shared by all tests, cleared by each gathering. The pair loops iterate it directly, so
// nothing called from a pair test may gather again while a loop is running.
std::vector<IObject*> gCollisionCandidates;
// The root the candidates were gathered for, and in which round: a part reuses them only then.
const IObject* gCandidatesRoot = nullptr;
uint32_t gCandidatesRound = 0;

bool takesPart(const IObject* object) {
    return object != nullptr && (object->getFlags() & OFIsDisabled) == 0 && (object->getFlags() & OFHasCollision) != 0;
}

// The object of the next response of the chain after `response`, or null at its end.
IObject* nextInChain(IResponsePhysics* response) {
    // Null also comes back when the next response has no object, so a candidate walk ends there.
    // The loops in update follow the responses themselves and merely step over such a part.
    IResponsePhysics* next = response->getNextToCheck();
    return next != nullptr ? next->objectOf() : nullptr;
}

float speedMargin(IPhysicsNode* node, float dt) {
    return node != nullptr ? node->getPositionalSpeed().getMagnitudeSqr() * dt * 0.25f : 0.0f;
}

void detect(ResponsePhysicsManager& manager, IObject* object, IResponsePhysics* response, float dt, bool skipAsleep) {
    IPhysicsNode* node = object->getPhysicsNode();
    if (node == nullptr) {
        streamError() << "no physicsNode!";
        return;
    }
    // A node with its own physics update is left to the single-object path of update. Returning
    // here also leaves the response unstamped, so other objects of the round can still be tested
    // against it.
    if (node->getHasSeparatePhysicsUpdate() || (skipAsleep && node->isSleeping())) return;
    manager.checkObjectVsObjects(dt, static_cast<ICompositeObject*>(object));
    response->checkVsTerrain(dt);
}

}  // namespace

// ---- Lists ---------------------------------------------------------------------------------------

bool IResponsePhysics::pushBackOnList(ResponsePhysicsList& list) {
    // Counted even if the insertion is refused. refreshPointOrder compares this count to learn
    // whether its copy of the point list is still current, so each change of links has to pass
    // through here or removeFromList.
    ++responseListChanges;
    if (list.head == nullptr) {
        list.head = list.tail = this;
        mListPrev = mListNext = nullptr;
        return true;
    }
    // A tail with a successor means broken links; the response is refused with both links cleared.
    // On the normal path both links are overwritten, so the response must not be in a list when it
    // is pushed.
    if (list.tail->mListNext != nullptr) {
        mListPrev = mListNext = nullptr;
        return false;
    }
    list.tail->mListNext = this;
    mListNext = nullptr;
    mListPrev = list.tail;
    list.tail = this;
    return true;
}

// Unlinks in constant time and answers false where the links do not fit the list. The response
// keeps its own old links afterwards; pushBackOnList sets both anew.
bool IResponsePhysics::removeFromList(ResponsePhysicsList& list) {
    ++responseListChanges;
    if (list.head == this) {
        if (mListPrev != nullptr) return false;
        if (list.tail == this) {
            list.head = list.tail = nullptr;
        } else {
            // A head without a successor that is not the tail: the list is broken.
            if (mListNext == nullptr) return false;
            list.head = mListNext;
            mListNext->mListPrev = nullptr;
        }
        return true;
    }
    // Either sign of being last leads here, and both must hold. A response that was never linked
    // has no predecessor and is turned away by the first check.
    if (list.tail == this || mListNext == nullptr) {
        if (mListPrev == nullptr || list.head == nullptr) return false;
        // Only the tail of this list may be taken off its end.
        if (list.tail != this) return false;
        mListPrev->mListNext = nullptr;
        list.tail = mListPrev;
        return true;
    }
    // For a middle element only the neighbours are known, not the list they belong to, so the
    // caller must pass the right list. listOf ensures this by choosing by class id for adding and
    // removing alike.
    if (mListPrev == nullptr) return false;
    mListPrev->mListNext = mListNext;
    mListNext->mListPrev = mListPrev;
    return true;
}

// ---- Candidates ----------------------------------------------------------------------------------

std::vector<IObject*>& collisionCandidates() { return gCollisionCandidates; }

// Fills the shared list with objects near the path of this step and notes root and round for reuse
// by the parts. The list stays empty if the root has no physics node or there is no object
// manager.
int getCollisionObjects(ICompositeObject* object, float extraRadius, float dt) {
    std::vector<IObject*>& list = gCollisionCandidates;
    list.clear();
    gCandidatesRoot = getRootParent(object);
    gCandidatesRound = collisionCheckedCounter;
    // Only roots with collision are asked for; their parts are reached later through the chain of
    // each candidate.
    ObjectFlagPredicator filter(OFHasCollision | OFIsRootParent);
    IPhysicsNode* node = getRootParent(object)->getPhysicsNode();
    if (node == nullptr) {
        streamError() << "No physicsNodeComp!";
    } else if (objectManager != nullptr) {
        const Vec3 move = scaled(node->getPositionalSpeed(), dt);
        const Vec3 position(object->getAbsolutePosition());
        IResponsePhysics* response = object->getResponsePhysics();
        if (response != nullptr && response->getClassID() == CID_PointResponsePhysics) {
            // The present position is taken as the end of the step, so the path begins one move
            // earlier. A point queries along this segment, and extraRadius plays no part.
            const Vec3 start = position - move;
            objectManager->getObjectsFromGrid(Pos3(start.x, start.y, start.z), move, list, &filter, false);
        } else {
            const Vec3 centre = position - scaled(move, 0.5f);
            // The sphere sits at the middle of the path. With a speed of 20, dt 0.05 and
            // extraRadius 2 the move is 1 long, and the radius is 0.25 + 1 + 2 = 3.25.
            const float radius = move.getMagnitudeSqr() * 0.25f + 1.0f + extraRadius;
            objectManager->getObjectsFromGrid(Pos3(centre.x, centre.y, centre.z), radius, list, &filter);
        }
    }
    statCheckObjects += int(list.size());
    return int(list.size());
}

// ---- Manager -------------------------------------------------------------------------------------

IBase* ResponsePhysicsManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IResponsePhysicsManager)
        return static_cast<IResponsePhysicsManager*>(const_cast<ResponsePhysicsManager*>(this));
    return nullptr;
}

// Hands out the response as well as its list. Static responses get no list: they are never driven
// by update and take part only as candidates of others.
ResponsePhysicsList* ResponsePhysicsManager::listOf(IObject* object, IResponsePhysics*& response) {
    response = object != nullptr ? object->getResponsePhysics() : nullptr;
    if (response == nullptr) return nullptr;
    switch (response->getClassID()) {
        case CID_ResponsePhysics: return &mRigidBodies;
        case CID_PointResponsePhysics: return &mPoints;
        case CID_StaticResponsePhysics: return nullptr;
        default: streamDebug() << "Unknown ClassID in addObject()"; return nullptr;
    }
}

void ResponsePhysicsManager::addObject(IObject* object) {
    IResponsePhysics* response;
    if (ResponsePhysicsList* list = listOf(object, response)) response->pushBackOnList(*list);
}

void ResponsePhysicsManager::removeObject(IObject* object) {
    IResponsePhysics* response;
    if (ResponsePhysicsList* list = listOf(object, response)) response->removeFromList(*list);
}

// Rebuilds the copied order of the point list when any response list has changed, rigid-body lists
// included, since they share one count. The result tells whether the copied owners may be relied
// on until the next change.
bool ResponsePhysicsManager::refreshPointOrder() {
    if (mPointOrderChanges == responseListChanges && mPointOrderBuilt) return mPointOrderKept;
    mPointOrder.clear();
    mPointOrderKept = true;
    for (IResponsePhysics* r = mPoints.head; r != nullptr; r = r->getListNext()) {
        mPointOrder.push_back({r, r->objectOf()});
        // An owner answered by a getter of the class's own may change without a count.
        if (!r->keepsObjectRecord()) mPointOrderKept = false;
    }
    mPointOrderChanges = responseListChanges;
    mPointOrderBuilt = true;
    return mPointOrderKept;
}

// Rigid bodies come first, then points. Only list members are answered; the chains behind them are
// not followed.
std::vector<IObject*> ResponsePhysicsManager::getObjects() const {
    std::vector<IObject*> objects;
    for (const ResponsePhysicsList* list : {&mRigidBodies, &mPoints})
        for (IResponsePhysics* r = list->head; r != nullptr; r = r->getListNext()) objects.push_back(r->getObject());
    return objects;
}

geom::IVectorCollider* ResponsePhysicsManager::getTerrainVectorCollider() {
    // A new level installs another terrain: the collider of the old one is not answered again.
    if (mTerrainVectorCollider == nullptr || mTerrainOfCollider != geom::terrainBase) {
        // A null collider is not remembered as an answer: the next call asks the terrain again.
        mTerrainOfCollider = geom::terrainBase;
        mTerrainVectorCollider =
            geom::terrainBase != nullptr
                ? static_cast<geom::IVectorCollider*>(geom::terrainBase->queryInterface(geom::IID_IVectorCollider))
                : nullptr;
    }
    return mTerrainVectorCollider;
}

void ResponsePhysicsManager::update(float dt, IObject* single) {
    if (single != nullptr) {
        if (!takesPart(single)) return;
        IPhysicsNode* node = single->getPhysicsNode();
        if (node == nullptr) {
            if (mWarnings.allow())
                streamWarning()
                    << "Making a seprarate collisionDetection test for not physicsNode object; only resetting.";
            return;
        }
        IResponsePhysics* response = single->getResponsePhysics();
        // Takes back a stamp of this round. An awake object is stamped again at once by
        // checkObjectVsObjects, but a sleeping one stays unstamped and so open to tests by others.
        // At counter 0 the subtraction wraps to the largest value, which still differs.
        if (response != nullptr) response->setCollisionChecked(collisionCheckedCounter - 1);
        if (!node->isSleeping()) {
            {
                static unsigned int timer = Profiler::NoTimer;
                ScopedProfilerTimer timed(timer, "singleObject_checkVsObjects");
                checkObjectVsObjects(dt, static_cast<ICompositeObject*>(single));
            }
            static unsigned int timer = Profiler::NoTimer;
            ScopedProfilerTimer timed(timer, "singleObject_checkVsTerrain");
            if (response != nullptr) response->checkVsTerrain(dt);
        }
        if (response != nullptr) {
            // Solving happens for a sleeping object too; only the detection above depends on being
            // awake.
            response->solveImpulse(node);
            response->addFriction(node, 0.45f, 0.9f, 0.45f, 2.0f, 0.0f, 0.0f);
        }
        return;
    }

    // Point detection, rigid-body detection, point solving, rigid-body solving.
    walkPoints([&](IResponsePhysics* r, IObject* object) {
        if (!takesPart(object)) return false;
        // Points are tested even when asleep. They run before the rigid bodies because their loop
        // ignores stamps, while the stamps they leave make the rigid bodies pass them over.
        detect(*this, object, r, dt, false);
        return true;
    });
    for (IResponsePhysics* r = mRigidBodies.head; r != nullptr; r = r->getListNext()) {
        // A disabled root, or one without collision, takes its whole chain out of the step; a part
        // that fails the same check is skipped alone.
        if (!takesPart(r->objectOf())) continue;
        for (IResponsePhysics* part = r; part != nullptr; part = part->getNextToCheck())
            if (IObject* object = part->objectOf(); takesPart(object)) detect(*this, object, part, dt, true);
    }
    walkPoints([](IResponsePhysics* r, IObject* object) {
        if (!takesPart(object)) return false;
        r->solveImpulse(object->getPhysicsNode());
        return true;
    });
    // Solving waits until all detection is done, because a pair test started by one object may
    // call the response of another whose own turn is already over. Sleeping parts are solved as
    // well.
    for (IResponsePhysics* r = mRigidBodies.head; r != nullptr; r = r->getListNext()) {
        if (!takesPart(r->objectOf())) continue;
        for (IResponsePhysics* part = r; part != nullptr; part = part->getNextToCheck()) {
            IObject* object = part->objectOf();
            if (!takesPart(object)) continue;
            IPhysicsNode* node = object->getPhysicsNode();
            if (node == nullptr || node->getHasSeparatePhysicsUpdate()) continue;
            part->solveImpulse(node);
            part->addFriction(node, 0.45f, 0.9f, 0.45f, 2.0f, 0.0f, 0.0f);
        }
    }
}

void ResponsePhysicsManager::checkObjectVsObjects(float dt, ICompositeObject* a) {
    IResponsePhysics* rA = a->getResponsePhysics();
    if (rA == nullptr) {
        streamError() << "No response component!";
        return;
    }
    const uint32_t groupsA = rA->getCollisionGroups();
    // Stamped before the pairs are walked, so that an object tested later in the round does not
    // repeat a pair this one has handled.
    rA->setCollisionChecked(collisionCheckedCounter);
    std::vector<IObject*>& candidates = gCollisionCandidates;

    if (rA->getClassID() == CID_PointResponsePhysics) {
        getCollisionObjects(a, 0.0f, dt);
        for (IObject* candidate : candidates) {
            for (IObject* x = candidate; x != nullptr;) {
                IResponsePhysics* rX = x->getResponsePhysics();
                if (rX == nullptr) {
                    // The walk cannot go on through a part without response.
                    streamError() << "No response!";
                    break;
                }
                // A shared group bit keeps two objects apart: groups 1 and 3 do not meet, groups 2
                // and 4 do.
                if (getRootParent(x) != a && (rX->getCollisionGroups() & groupsA) == 0 &&
                    (x->getFlags() & OFIsDisabled) == 0)
                    rA->checkObjectVsObject(a, x, dt, 1.0f);
                x = nextInChain(rX);
            }
        }
        return;
    }

    IObject* rootA = getRootParent(a);
    const float radiusA = boundingRadiusOf(rootA);
    const float ownRadius = boundingRadiusOf(a);
    // A part reuses the candidates gathered for its root in the same round; gathered for another
    // root or round (a part tested without its root before it), they are gathered again.
    if (a->getParent() == nullptr || mRegather || gCandidatesRoot != rootA ||
        gCandidatesRound != collisionCheckedCounter) {
        // The request for a fresh gathering serves once.
        mRegather = false;
        getCollisionObjects(a, ownRadius, dt);
    }
    const Vec3 positionA = translationVectorOf(a->getAbsoluteTransformation());
    // Speed margins come from the nodes of the roots, while the distance test uses the radii of
    // the parts themselves.
    const float marginA = speedMargin(rootA->getPhysicsNode(), dt);
    const bool soldierA = isSoldierObject(rootA);

    for (IObject* candidate : candidates) {
        for (IObject* x = candidate; x != nullptr;) {
            IResponsePhysics* rX = x->getResponsePhysics();
            if (rX == nullptr) {
                streamError() << "No response!";
                break;
            }
            IObject* next = nextInChain(rX);
            // `a` itself and a part tested in this round already are passed over before anything
            // else of them is read; the other reasons to pass a part over follow.
            if (x == a || rX->getCollisionChecked() == collisionCheckedCounter) {
                x = next;
                continue;
            }
            IObject* rootX = getRootParent(x);
            const float radiusX = boundingRadiusOf(x);
            // Besides objects of the same root, disabled ones and those sharing a group, this
            // drops pairs of two parts, so composites meet root against root or root against part.
            // Two objects that are both under 0.45 in radius are dropped too.
            bool skip =
                rootX == rootA || (x->getFlags() & OFIsDisabled) != 0 || (rX->getCollisionGroups() & groupsA) != 0 ||
                (a->getParent() != nullptr && x->getParent() != nullptr) || (ownRadius < 0.45f && radiusX < 0.45f);
            if (!skip) {
                const Vec3 d = translationVectorOf(x->getAbsoluteTransformation()) - positionA;
                const float distanceSqr = d.dot(d);
                // The reach without x's speed margin is the least it can be: where that already
                // spans the distance, the margin (never negative) is not worked out.
                const float least = ownRadius + marginA + radiusX;
                // With radii 2 and 1 and marginA 0.5, least is 3.5. At distance 3, 12.25 covers 9
                // and the pair stays. At distance 4, 16 is more, so x's margin is added: a margin
                // of 1 gives 4.5, and 20.25 keeps the pair. A negative least must not pass by its
                // square, hence the sign check.
                if (!(least >= 0.0f) || least * least < distanceSqr) {
                    const float reach = least + speedMargin(rootX->getPhysicsNode(), dt);
                    skip = reach * reach < distanceSqr;
                }
            }
            if (!skip) {
                // Two meshes with fewer than 4 vertices each are not tested against one another. A
                // missing mesh on either side does not drop the pair here.
                geom::ICollisionMesh* meshA = rA->getVertexCollision(0);
                geom::ICollisionMesh* meshX = rX->getVertexCollision(0);
                skip =
                    meshA != nullptr && meshX != nullptr && meshA->getVertexCount() < 4 && meshX->getVertexCount() < 4;
            }
            if (!skip) {
                const float rootRadiusX = boundingRadiusOf(rootX);
                const bool soldierX = isSoldierObject(rootX);
                // Chooses whose vertices are tested against whose faces; the vertex object comes
                // first and its response does the test. Root radii decide: with radiusA 4, a root
                // of radius 3 is tested both ways at scale 0.5, while one of radius 1 is not above
                // the quarter and only gives its vertices, at scale 1. The scales of a pair add up
                // to 1 in every branch.
                if (rootRadiusX <= radiusA) {
                    if (rootRadiusX > radiusA * 0.25f && !soldierX) {
                        if (!soldierA) {
                            rX->checkObjectVsObject(x, a, dt, 0.5f);
                            rA->checkObjectVsObject(a, x, dt, 0.5f);
                        } else {
                            rA->checkObjectVsObject(a, x, dt, 1.0f);
                        }
                    } else if (!soldierA) {
                        rX->checkObjectVsObject(x, a, dt, 1.0f);
                    } else {
                        rA->checkObjectVsObject(a, x, dt, 1.0f);
                    }
                } else if (radiusA <= rootRadiusX * 0.25f || soldierA) {
                    // A soldier gives the vertices against anything else, whatever the sizes.
                    // Between two soldiers it is the one with the larger root radius, and a on a
                    // tie.
                    if (soldierX)
                        rX->checkObjectVsObject(x, a, dt, 1.0f);
                    else
                        rA->checkObjectVsObject(a, x, dt, 1.0f);
                } else if (soldierX) {
                    rX->checkObjectVsObject(x, a, dt, 1.0f);
                } else {
                    rA->checkObjectVsObject(a, x, dt, 0.5f);
                    rX->checkObjectVsObject(x, a, dt, 0.5f);
                }
            }
            x = next;
        }
    }
}

}  // namespace vosk::zarn::world
