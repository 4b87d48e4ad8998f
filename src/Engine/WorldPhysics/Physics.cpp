/*
 * Keeps the mobile physics nodes in a list and steps them once per update, and registers the
 * physics classes and grip constants. A node that carries a listing record stores its manager and
 * list position, so either side can end the link without a search. The update walks a side-by-side
 * copy of the list while nothing changes, and falls back to the list itself once a step adds,
 * removes or re-owns a node. Two counters, one for list changes and one for owner changes, tell
 * whether the copy still holds. The property listing reads the same list and is reached through
 * the physics system.
 */
#include "Engine/WorldPhysics/Physics.h"

#include "Engine/WorldPhysics/PhysicsVariants.h"

#include <algorithm>
#include <iterator>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "engine/console/ConsoleCommands.h"

namespace vosk::zarn::world {

namespace {

template <class T, class I>
IBase* answer(const T* self, uint32_t iid, uint32_t own) {
    if (iid == IID_IBase || iid == own) return static_cast<I*>(const_cast<T*>(self));
    return nullptr;
}

}  // namespace

// The values combine as bits: c_PGFEngineDummyGrip is 36, which is 4 (engine) + 32 (dummy).
const PhysicsModule::GripConstant PhysicsModule::gripConstants[7] = {
    {"c_PGFNoGrip", 0},           {"c_PGFContactGrip", 1},          {"c_PGFRollGrip", 2},
    {"c_PGFEngineGrip", 4},       {"c_PGFRollGripWhenOccupied", 8}, {"c_PGFDummyGrip", 32},
    {"c_PGFEngineDummyGrip", 36},
};

IBase* BasicPhysicsSystem::queryInterface(uint32_t iid) const {
    return answer<BasicPhysicsSystem, IPhysicsSystem>(this, iid, IID_IPhysicsSystem);
}

std::string BasicPhysicsSystem::listProperties() {
    return physicsNodeManager != nullptr ? physicsNodeManager->listProperties() : std::string();
}

IBase* PhysicsNodeManager::queryInterface(uint32_t iid) const {
    return answer<PhysicsNodeManager, IPhysicsNodeManager>(this, iid, IID_IPhysicsNodeManager);
}

// The answer is a reference, so the empty name has to be a static that outlives the call.
const std::string& templateNameOf(const IObject* object) {
    static const std::string none;
    const IObjectTemplate* t = object != nullptr ? object->mTemplate : nullptr;
    return t != nullptr ? t->getName() : none;
}

PhysicsNodeListing::~PhysicsNodeListing() {
    if (mManager != nullptr) mManager->unlink(mManagerPosition);
}

// Expects a listing that is in some list. That may be another manager's list, so the manager is
// taken from the record and not from the caller.
void PhysicsNodeManager::unlist(PhysicsNodeListing& listing) {
    PhysicsNodeManager* manager = listing.mManager;
    listing.mManager = nullptr;
    manager->unlink(listing.mManagerPosition);
}

// Without this, a node that outlives the manager would call unlink on it from its own destructor.
PhysicsNodeManager::~PhysicsNodeManager() {
    for (IPhysicsNode* node : mNodes)
        if (auto* listing = dynamic_cast<PhysicsNodeListing*>(node)) listing->mManager = nullptr;
}

// The walk's next element must be stepped past before the erase, which invalidates iterators to
// that element alone. Outside a walk mWalkNext means nothing and is not compared.
void PhysicsNodeManager::unlink(std::list<IPhysicsNode*>::iterator element) {
    ++mListChanges;
    if (mWalking && element == mWalkNext) ++mWalkNext;
    mNodes.erase(element);
}

void PhysicsNodeManager::addPhysicsNode(IPhysicsNode* node) {
    if (node == nullptr || !node->getIsMobile()) return;
    ++mListChanges;
    auto* listing = dynamic_cast<PhysicsNodeListing*>(node);
    if (listing == nullptr) {
        mNodes.push_front(node);
        return;
    }
    // Listed twice, a node would be stepped twice and its first element outlive it.
    if (listing->mManager != nullptr) unlist(*listing);
    mNodes.push_front(node);
    listing->mManager = this;
    // List iterators survive insertions and removals of other elements, so this position stays
    // good until the node itself is unlinked.
    listing->mManagerPosition = mNodes.begin();
}

void PhysicsNodeManager::removePhysicsNode(IPhysicsNode* node) {
    if (node == nullptr || !node->getIsMobile()) return;
    if (auto* listing = dynamic_cast<PhysicsNodeListing*>(node)) {
        // A node listed by a different manager is left where it is.
        if (listing->mManager == this) unlist(*listing);
        return;
    }
    // Nodes without a listing record have no stored position, so they are searched for from the
    // front.
    for (auto it = mNodes.begin(); it != mNodes.end(); ++it) {
        if (*it == node) {
            unlink(it);
            return;
        }
    }
}

namespace {

// Reads the owner straight from the node's record where it keeps one, which saves a virtual call.
const IObject* ownerOf(const IPhysicsNode* node) {
    return node->mKeepsObjectRecord ? node->mObjectRecord : node->getCompositeObject();
}

// A null owner does not count as destroyed, so a node without an object is still stepped.
bool destroyed(const IObject* object) { return object != nullptr && (object->getFlags() & OFIsDisabled) != 0; }

}  // namespace

bool PhysicsNodeManager::refreshOrder() {
    // changes() holds the list count in the upper 32 bits and the owner count in the lower: 3 list
    // changes and 5 owner changes give 3 * 2^32 + 5. A negative result is remembered too, so the
    // list is not scanned again until something changes.
    if (mOrderBuilt && mOrderChanges == changes()) return mOrderKept;
    mOrder.clear();
    mOrderKept = true;
    for (auto it = mNodes.begin(); it != mNodes.end(); ++it) {
        mOrder.push_back({it, *it, ownerOf(*it)});
        if (!(*it)->mKeepsObjectRecord) mOrderKept = false;
    }
    mOrderChanges = changes();
    mOrderBuilt = true;
    return mOrderKept;
}

void PhysicsNodeManager::walkList(std::list<IPhysicsNode*>::iterator from, float time) {
    for (auto it = from; it != mNodes.end(); it = mWalkNext) {
        // Set before the step so that unlink can move it on if the step removes the following
        // node.
        mWalkNext = std::next(it);
        IPhysicsNode* node = *it;
        if (!destroyed(ownerOf(node)) && !node->getHasSeparatePhysicsUpdate()) node->updatePhysics(time);
    }
}

void PhysicsNodeManager::update(float time, int, IPhysicsNode* only) {
    if (basicPhysicsSystem != nullptr) basicPhysicsSystem->update(time);
    if (only != nullptr) {
        // The separate-update flag is not consulted here, so a node that the full walk skips can
        // still be stepped by naming it.
        if (!destroyed(ownerOf(only))) only->updatePhysics(time);
        return;
    }
    // A step may remove nodes, the one stepped or others; the walk goes on with the element after
    // the one stepped as it stands then. Nodes added during the walk are at the front: their
    // first step is the next update's. While the list stays as it is, the walk reads the nodes and
    // owners from their copy side by side (the nodes of idle pooled shots are not read); from a
    // change on, along the list itself. A walk within a node's step goes along the list.
    const bool outerWalking = mWalking;
    const auto outerNext = mWalkNext;
    mWalking = true;
    // A nested walk must not refresh mOrder, because the outer loop still holds a reference into
    // it.
    if (outerWalking || !refreshOrder()) {
        walkList(mNodes.begin(), time);
    } else {
        const uint64_t seen = changes();
        const size_t count = mOrder.size();
        for (size_t i = 0; i < count; ++i) {
            const Listed& listed = mOrder[i];
            // The flags are read through the owner at each turn, so an object disabled by an
            // earlier step of this walk is skipped.
            if (destroyed(listed.owner) || listed.node->getHasSeparatePhysicsUpdate()) continue;
            mWalkNext = i + 1 < count ? mOrder[i + 1].position : mNodes.end();
            listed.node->updatePhysics(time);
            if (changes() == seen) continue;
            // With nodes A, B, C, if A's step removes B, unlink moves mWalkNext from B to C and
            // the rest of the walk starts at C. The copied positions are not used after a change,
            // since they may belong to erased elements.
            walkList(mWalkNext, time);
            break;
        }
    }
    mWalking = outerWalking;
    mWalkNext = outerNext;
}

std::string PhysicsNodeManager::listProperties() {
    std::string text;
    for (IPhysicsNode* node : mNodes) {
        if (node->getParent() != nullptr) continue;
        IObject* object = node->getCompositeObject();
        geom::IGeometry* geometry = getDragGeometry(object);
        if (geometry == nullptr) continue;
        const LocalBoundingBox& box = geometry->getBoundingBox();
        const float w = box.max.x - box.min.x, h = box.max.y - box.min.y, d = box.max.z - box.min.z;
        const float drag = node->getDrag();
        const Vec3& modifier = node->getInertiaModifier();
        float izz, iyy, ixx;
        // The results come back in z, y, x order, while the text below prints x first.
        getGeometryInertia(geometry, izz, iyy, ixx);
        text += templateNameOf(object);
        text += "\n";
        // Each drag figure is the drag times the area of an ellipse spanning the box's other two
        // sides. With drag 0.5, h 2 and d 4, X is 0.5 * (2 * 4 * 3.14 * 0.25) = 3.14.
        text += formatString(
            "size:    X:%-5f Y:%-5f Z:%-5f\ndrag:    X:%-5f Y:%-5f Z:%-5f (modifier but not mass included)\n"
            "inertia: X:%-5f Y:%-5f Z:%-5f (modifier included)\nmass:  %-7f\n",
            double(w), double(h), double(d), double(drag * (h * d * 3.14f * 0.25f)),
            double(drag * (w * d * 3.14f * 0.25f)), double(drag * (w * h * 3.14f * 0.25f)), double(ixx * modifier.x),
            double(iyy * modifier.y), double(izz * modifier.z), double(node->getMass()));
    }
    streamDebug() << "\nPhysics properties list:";
    streamDebug() << "\n------------------------";
    streamDebug() << "\n" << text;  // the listing alone is the answer
    return text;
}

bool PhysicsModule::init() {
    PointPhysicsNode::initMemory();
    PointResponsePhysics::initMemory();
    PhysicsNode::initMemory();
    ResponsePhysics::initMemory();
    StaticPhysicsNode::initMemory();
    StaticResponsePhysics::initMemory();
    for (const GripConstant& grip : gripConstants) io::addConstantHelper(grip.name, grip.value);
    return true;
}

// Appends to the caller's list without clearing it. The point and static kinds get no entry,
// although init sets up their memory.
void PhysicsModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back(
        {CID_BasicPhysicsSystem, "vosk.zarn.world.PhysicsSystem.Basic", &createInstanceOf<BasicPhysicsSystem>});
    classes.push_back({CID_PhysicsNode, "vosk.zarn.world.PhysicsNode.Basic", &PhysicsNode::create});
    classes.push_back(
        {CID_PhysicsNodeManager, "vosk.zarn.world.PhysicsNodeManager.Basic", &createInstanceOf<PhysicsNodeManager>});
    classes.push_back({CID_ResponsePhysics, "vosk.zarn.world.ResponsePhysics.Basic", &ResponsePhysics::create});
    classes.push_back({CID_ResponsePhysicsManager, "vosk.zarn.world.ResponsePhysicsManager.Basic",
                       &createInstanceOf<ResponsePhysicsManager>});
}

}  // namespace vosk::zarn::world
