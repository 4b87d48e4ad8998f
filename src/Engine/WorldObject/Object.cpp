/*
 * Implements the world's objects in layers: a base with flags, matrix, name and components, a
 * composite layer that links objects into trees by first child and next sibling, and a player
 * layer with a networkable part. Control runs through updateFlags: the matrix setters write their
 * value and then raise flags, and the flag change files the object with the manager and passes
 * marks to children and parent. World matrices of children and bounding radii are caches, brought
 * up to date by their getters. Objects and the relative matrices of children live in memory pools,
 * which must exist before the first allocation and outlast the last block.
 */
#include "Engine/WorldObject/Object.h"

#include <algorithm>
#include <cmath>

#include "AIKnowledge/IAIObject.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectBlock.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/TransformMath.h"

namespace vosk::zarn::world {

namespace {

const char* const kSource = "Engine/WorldObject/Object";

// Bits a composite object's updateFlags handles itself rather than through the base.
constexpr uint32_t kCompositeSetMask = 0xFFA6F7E7u;
// Both masks say what passes: a bit that is one here goes on to BObject::updateFlags, a bit that
// is zero is held back for updateFlagsInFull. Setting holds back 0x00590818, clearing 0x00010818,
// so the bits 0x00580000 are held back when set but passed on when cleared.
constexpr uint32_t kCompositeClearMask = 0xFFFEF7E7u;
// What immediateDestroy and the destructor clear.
constexpr uint32_t kDestroyClear = 0x29C39u;
// A subset of kDestroyClear: the same bits without 0x401.
constexpr uint32_t kDestructorClear = 0x29838u;

void reportError(const char* message) { streamError() << message; }

// The name is returned by reference, so an object without a template needs an empty string that
// outlives the call. The object itself must not be null.
const std::string& templateName(const IObject* object) {
    static const std::string none;
    return object->mTemplate != nullptr ? object->mTemplate->getName() : none;
}

// Replaces a fast slot's component by `component`'s answer for `iid` (null without one).
template <class T>
void replaceSlot(T*& slot, IBase* component, uint32_t iid) {
    // The slot gives up its own reference here. The reference to the new component is not taken in
    // this function but by setComponent, after the slot is filled.
    if (slot != nullptr) static_cast<IBase*>(slot)->release();
    slot = component != nullptr ? static_cast<T*>(component->queryInterface(iid)) : nullptr;
}

// Answers a query through a filled slot; the caller has checked that it is not null. Asking for
// the slot's own id returns the pointer at once and saves the component's queryInterface call.
template <class T>
IBase* askSlot(T* slot, uint32_t componentIid, uint32_t wantedIid) {
    if (wantedIid == componentIid) return static_cast<IBase*>(slot);
    return slot->queryInterface(wantedIid);
}

// Gives a component its owner. A component that does not answer IID_IObjectComponent is left
// alone, so plain components need not know about objects.
void tellObject(IBase* component, IObject* object) {
    if (component == nullptr) return;
    if (auto* oc = static_cast<IObjectComponent*>(component->queryInterface(IID_IObjectComponent)))
        oc->setObject(object);
}

}  // namespace

// ---- IObject -------------------------------------------------------------------------------

IObject::~IObject() {
    // The AI component goes first: it may still wake the physics node it had put to sleep.
    if (mAIObjectComp) static_cast<IBase*>(mAIObjectComp)->release();
    // These releases match the addRef that setComponent made for each filled slot. The components
    // in BObject's mComponents are gone by now, because the derived destructor has already run.
    if (mNetworkableComp) static_cast<IBase*>(mNetworkableComp)->release();
    if (mResponsePhysicsComp) static_cast<IBase*>(mResponsePhysicsComp)->release();
    if (mPhysicsNodeComp) static_cast<IBase*>(mPhysicsNodeComp)->release();
    if (mGeometryComp) static_cast<IBase*>(mGeometryComp)->release();
}

// Finds the top of the tree an object belongs to. Null gives null, and a root answers itself
// without touching any composite member, which is what makes the cast below valid for plain
// objects. For a child the climb goes through the parent, and the result is remembered in the
// child, so the next call returns without climbing.
IObject* rootParentOf(const IObject* object) {
    if (object == nullptr) return nullptr;
    auto* self = const_cast<IObject*>(object);
    if ((object->mFlags & OFIsRootParent) != 0) return self;
    // Only composite objects ever lose OFIsRootParent.
    auto* composite = static_cast<const ICompositeObject*>(object);
    if (composite->mCachedRootParent != nullptr) return composite->mCachedRootParent;
    IObject* root = composite->mParent != nullptr ? getRootParent(composite->mParent) : self;
    composite->mCachedRootParent = static_cast<ICompositeObject*>(root);
    return root;
}

// ---- BObject -------------------------------------------------------------------------------

template <class I>
IObjectManagerForImpl* BObject<I>::mObjectManagerImpl = nullptr;

// mObjectManagerImpl is a static of the template, so the plain, composite and player
// instantiations each hold their own copy and each fetches it here. Registration happens while the
// BObject part alone is constructed: a virtual call the manager made on the object at that moment
// would end in BObject's version.
template <class I>
BObject<I>::BObject(const IObjectTemplate* objectTemplate) {
    this->mTemplate = objectTemplate;
    // Builds the identity: the indices divisible by 5, which are 0, 5, 10 and 15, get 1. The
    // translation sits in elements 12 to 14 and starts at zero.
    for (int i = 0; i < 16; ++i) mAbsoluteTransformation[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    // The manager is asked again whenever one exists, so that a manager made after an earlier
    // one was released is the one objects register with.
    if (objectManager != nullptr)
        mObjectManagerImpl =
            static_cast<IObjectManagerForImpl*>(objectManager->queryInterface(IID_IObjectManagerForImpl));
    // Without a manager the object still comes into being, but it gets no id here and is
    // registered nowhere. The other methods therefore test the pointer before they use it.
    if (mObjectManagerImpl == nullptr) {
        Debug::constdebug(DTAssert, kSource, 62, "mObjectManagerImpl") << "There must be an IObjectManagerForImpl!!";
        return;
    }
    // The id is assigned first, so that registerObject receives an object that already carries it.
    this->mId = mObjectManagerImpl->getNewID();
    mObjectManagerImpl->registerObject(this);
}

template <class I>
BObject<I>::~BObject() {
    // The bits are cleared through updateFlags and not written to mFlags, so that a membership bit
    // among them that is still set also takes the object out of the manager's list. That has to
    // come before unregisterObject.
    BObject::updateFlags(0, kDestructorClear);
    if (mObjectManagerImpl != nullptr) {
        mObjectManagerImpl->unregisterObject(this);
        mObjectManagerImpl->removeAlwaysVisibleObject(this);
    }
    // Gives back the references setComponent took for these entries; the fast slots follow in the
    // IObject destructor.
    for (auto& [iid, component] : mComponents) component->release();
}

// Applies the template's creation flags to a new object. They work as exceptions: with neither
// OTFCreateInvisible nor OTFCreateNotInGrid set, the object becomes visible and enters the grid.
// An object without a template gets none of these flags and must be given them by its creator.
template <class I>
void BObject<I>::init() {
    mDestroyRequested = false;
    auto* objectTemplate = const_cast<IObjectTemplate*>(this->mTemplate);
    if (objectTemplate == nullptr) return;
    const uint32_t templateFlags = objectTemplate->getFlags();
    if ((templateFlags & OTFCreateInvisible) == 0) this->updateFlags(OFIsVisible, 0);
    if ((templateFlags & OTFCreateNotInGrid) == 0) this->updateFlags(OFIsInGrid, 0);
    if ((templateFlags & OTFCreateVisibleInEditor) == 0) this->updateFlags(OFIsVisibleInEditor, 0);
    // Marks the template as used, which is why the const of mTemplate is cast away above.
    objectTemplate->updateFlags(OTFTemplateHasBeenUsed, 0);
}

// Changes flags together with everything that hangs on them. The request is first cut down to real
// changes, so setting a bit that is already set causes no manager call. With old 0x5, a set of 0x6
// leaves add 0x2 and a clear of 0x9 leaves remove 0x1.
template <class I>
void BObject<I>::updateFlags(uint32_t set, uint32_t clear) {
    const uint32_t old = this->mFlags;
    uint32_t add = set & ~old;
    uint32_t remove = clear & old;
    if (add == 0 && remove == 0) return;
    // This layer refuses to clear OFIsAbsolute: a plain object has no parent to be relative to.
    // The composite layer deals with the bit itself after its call to this method.
    remove &= ~uint32_t(OFIsAbsolute);
    // OFHasChanged follows the dynamic state: an object that becomes dynamic starts out as
    // changed, and one that stops being dynamic loses the mark.
    if (add & OFIsDynamic) add |= OFHasChanged & ~old;
    if (remove & OFIsDynamic) remove |= OFHasChanged & old;

    IObjectManagerForImpl* manager = mObjectManagerImpl;
    if (manager != nullptr) {
        // Only a root that is not dynamic has its grid entry refreshed when its disabled bit
        // flips.
        if (((add | remove) & OFIsDisabled) && (old & OFIsRootParent) && !(old & OFIsDynamic))
            manager->refreshGridObject(this);
        if (add & OFIsInGrid)
            manager->addObjectToGrid(this);
        else if (remove & OFIsInGrid)
            manager->removeObjectFromGrid(this);
        if (add & OFHasUpdate)
            manager->addObjectToUpdate(this);
        else if (remove & OFHasUpdate)
            manager->removeObjectFromUpdate(this);
        if (add & OFIsInNameHash)
            manager->addObjectToNameHash(this);
        else if (remove & OFIsInNameHash)
            manager->removeObjectFromNameHash(this);
    }
    // The grid calls above saw the old word. A root that is in the grid after them (also one that
    // has just been added) and whose collision bit changes is filed again under the new word, so
    // that it always sits in the grid its flags name (else a later removal would miss it and leave
    // a dangling entry behind).
    const uint32_t filed = (this->mFlags | (add & OFIsInGrid)) & ~(remove & OFIsInGrid);
    const bool refile = manager != nullptr && ((add | remove) & OFHasCollision) &&
                        (filed & (OFIsRootParent | OFIsInGrid)) == (OFIsRootParent | OFIsInGrid);
    if (refile) manager->removeObjectFromGrid(this);
    // mFlags is read again here instead of using old, so that a bit altered on this object during
    // one of the manager calls above is not overwritten.
    this->mFlags = (this->mFlags | add) & ~remove;
    if (refile) manager->addObjectToGrid(this);
}

// Stores a component under its interface id: four ids have a slot of their own, the others go into
// the sorted mComponents. A null component empties the place. The result is true in every case,
// also when a second component for a listed id is turned away. A physics node on a plain object
// has no case here and lands in mComponents; the composite layer gives it a slot.
template <class I>
bool BObject<I>::setComponent(uint32_t iid, IBase* component) {
    // The component learns its owner before it is stored, and also when the list below then keeps
    // an earlier one.
    tellObject(component, this);
    switch (iid) {
        case qv::ai::IID_IAIObject: replaceSlot(this->mAIObjectComp, component, iid); break;
        case io::IID_INetworkable: replaceSlot(this->mNetworkableComp, component, iid); break;
        case IID_IResponsePhysics: replaceSlot(this->mResponsePhysicsComp, component, iid); break;
        case geom::IID_IGeometry:
            replaceSlot(this->mGeometryComp, component, iid);
            if (component != nullptr)
                this->updateFlags(OFHasGeometry, 0);
            else
                this->updateFlags(0, OFHasGeometry);
            // Gaining and losing a geometry can both change the radius, so the flags are raised in
            // either case, after the slot holds its new value.
            this->updateFlags(OFRadiusChangedFlags, 0);
            break;
        default: {
            // mComponents is kept sorted by id. This binary search relies on it, and inserting at
            // the position it finds preserves it.
            auto entry = std::lower_bound(mComponents.begin(), mComponents.end(), iid,
                                          [](const auto& held, uint32_t id) { return held.first < id; });
            const bool found = entry != mComponents.end() && entry->first == iid;
            if (component == nullptr) {
                if (found) {
                    // The entry leaves the list before the release, because the release may run
                    // the component's destructor, and the list must not hold a dead pointer at
                    // that time.
                    IBase* old = entry->second;
                    mComponents.erase(entry);
                    old->release();
                }
                return true;
            }
            // An id keeps its first component; a later one is not stored and so takes no reference.
            if (found) return true;
            mComponents.insert(entry, {iid, component});
            break;
        }
    }
    // One reference for the slot or entry just filled. The early returns above skip it, since they
    // stored nothing.
    if (component != nullptr) component->addRef();
    return true;
}

// Looks up the component held for componentIid and asks it for wantedIid. An empty slot falls
// through to the list, which finds nothing for the slot ids, since setComponent does not put those
// there. Null means that there is no such component or that it does not answer the wanted
// interface.
template <class I>
IBase* BObject<I>::queryComponent(uint32_t componentIid, uint32_t wantedIid) const {
    switch (componentIid) {
        case qv::ai::IID_IAIObject:
            if (this->mAIObjectComp) return askSlot(this->mAIObjectComp, componentIid, wantedIid);
            break;
        case io::IID_INetworkable:
            if (this->mNetworkableComp) return askSlot(this->mNetworkableComp, componentIid, wantedIid);
            break;
        case IID_IResponsePhysics:
            if (this->mResponsePhysicsComp) return askSlot(this->mResponsePhysicsComp, componentIid, wantedIid);
            break;
        case geom::IID_IGeometry:
            if (this->mGeometryComp) return askSlot(this->mGeometryComp, componentIid, wantedIid);
            break;
        default: break;
    }
    for (const auto& [iid, component] : mComponents)
        if (iid == componentIid) return component->queryInterface(wantedIid);
    return nullptr;
}

template <class I>
void BObject<I>::setName(const std::string& name) {
    // Leaving the hash follows the membership bit rather than the old name, so that an object
    // once named "" and then renamed leaves no entry behind.
    if (this->mFlags & OFIsInNameHash) this->updateFlags(0, OFIsInNameHash);
    // The name may change only while the object is out of the hash: the manager has to find the
    // old entry under the old name. Renaming "a" to "b" removes under "a", stores "b" and then
    // files under "b".
    mName = name;
    this->updateFlags(OFIsInNameHash, 0);
}

template <class I>
const Pos3& BObject<I>::getAbsolutePosition() const {
    this->mPositionRecord = &mAbsoluteTransformation.m[12];  // reached: the class answers with this getter
    return translationOf(mAbsoluteTransformation);
}

// Moves the object without turning it: only the translation row is replaced.
template <class I>
void BObject<I>::setAbsolutePosition(const Pos3& position) {
    mAbsoluteTransformation[12] = position.x;
    mAbsoluteTransformation[13] = position.y;
    mAbsoluteTransformation[14] = position.z;
    // The flags come after the matrix. This call is virtual, and in a composite root it can lead
    // to a grid refresh, which has to see the new position.
    this->updateFlags(OFMovedFlags, 0);
}

template <class I>
void BObject<I>::setAbsoluteTransformation(const Mat4& transformation) {
    mAbsoluteTransformation = transformation;
    this->updateFlags(OFMovedFlags, 0);
}

// The radius is a cache that is renewed while OFBoundingRadiusDirty is set. A disabled object
// answers 0 and keeps both the cached value and the mark, so the real radius is worked out once it
// is enabled again. Without a geometry the last radius stays in force.
template <class I>
float BObject<I>::getBoundingRadius() const {
    this->mRadiusRecord = &mBoundingRadius;  // reached: the class answers with this getter
    if (this->mFlags & OFIsDisabled) return 0.0f;
    if ((this->mFlags & OFBoundingRadiusDirty) == 0) return mBoundingRadius;
    const float r = this->mGeometryComp != nullptr ? this->mGeometryComp->getRadius() : mBoundingRadius;
    if (!(r == mBoundingRadius)) {
        // Stored before the flags are raised: should that call ask for the radius again, it finds
        // the same value and does not announce the change a second time.
        mBoundingRadius = r;
        const_cast<BObject*>(this)->updateFlags(OFRadiusChangedFlags, 0);
    }
    // Cleared last and directly in mFlags, so that the mark does not survive if the update above
    // has raised it again.
    const_cast<BObject*>(this)->mFlags &= ~uint32_t(OFBoundingRadiusDirty);
    return mBoundingRadius;
}

template <class I>
void BObject<I>::updateComponents() {
    if (this->mGeometryComp) this->mGeometryComp->setTransformation(this->getAbsoluteTransformation());
}

// The tree methods of a plain object report an error and change nothing. The composite layer
// overrides all five, so code may call them through IObject without knowing the kind of object.
template <class I>
void BObject<I>::addChild(ICompositeObject*) {
    reportError("TRIED TO ADD CHILD FOR A NON COMPOSITE OBJECT");
}
template <class I>
void BObject<I>::removeChild(ICompositeObject*) {
    reportError("TRIED TO REMOVE CHILD FOR A NON COMPOSITE OBJECT");
}
template <class I>
void BObject<I>::addSibling(ICompositeObject*) {
    reportError("TRIED TO ADD SIBLING FOR A NON COMPOSITE OBJECT");
}
template <class I>
void BObject<I>::removeSibling(ICompositeObject*) {
    reportError("TRIED TO REMOVE SIBLING FOR A NON COMPOSITE OBJECT");
}
template <class I>
void BObject<I>::setParent(ICompositeObject*) {
    reportError("TRIED TO SET PARENT FOR A NON COMPOSITE OBJECT");
}

// immediateDestroy ends in this call, so a class whose objects are ended that way has to supply
// its own version. This one gives up no reference.
template <class I>
int32_t BObject<I>::internalRelease() {
    reportError("Should not have come here!!");
    return 0;
}

// Asks for the end of the object and leaves the timing to the manager. The object is disabled at
// once, and further calls do nothing until init resets the request.
template <class I>
void BObject<I>::destroy() {
    if (mDestroyRequested) return;
    this->updateFlags(OFIsDisabled, 0);
    if (mObjectManagerImpl != nullptr) mObjectManagerImpl->destroyObject(this);
    // Written after the manager call, which means that destroyObject must not delete the object on
    // the spot.
    mDestroyRequested = true;
}

template <class I>
void BObject<I>::immediateDestroy() {
    if ((this->mFlags & OFIsActive) == 0) {
        // Already gone from the manager, whose reference was dropped then: nothing more to do.
        Debug::constdebug(DTAssert, kSource, 126, "mFlags&OFIsActive")
            << "Can not destroy an object twice! " << templateName(this);
        return;
    }
    this->updateFlags(0, kDestroyClear);
    if (mObjectManagerImpl != nullptr) mObjectManagerImpl->removeAlwaysVisibleObject(this);
    // This may drop the last reference and delete the object, so no member may be touched after
    // it.
    this->internalRelease();
}

// ---- BCompositeObject ----------------------------------------------------------------------

template <class I>
BCompositeObject<I>::BCompositeObject(const IObjectTemplate* objectTemplate)
    : BObject<I>(objectTemplate), mRelativeTransformation(const_cast<Mat4*>(&identyTrans)) {
    // Until setParent provides a matrix from the pool, mRelativeTransformation points at the
    // shared identyTrans. That object is const and must not be written through this pointer, which
    // is why the setters below compare the address first.
    this->mParent = nullptr;
    this->mNextSibling = nullptr;
    this->mQuietFlagUpdates = true;
}

template <class I>
void BCompositeObject<I>::updateFlags(uint32_t set, uint32_t clear) {
    // Nothing to set and nothing to clear: neither layer changes anything (the common case of a
    // move that finds its marks already set).
    if ((set & ~this->mFlags) == 0 && (clear & this->mFlags) == 0) return;
    // Only the dirty mark is new (a move whose other marks are set already): the children are
    // marked, and the object too unless it is a root, which never keeps the mark (what the whole
    // pass comes to then).
    if ((set & ~(this->mFlags | OFTransformationDirty)) == 0 && (clear & this->mFlags) == 0) {
        // markChildren is exactly what updateFlagsRecursive does in this class, so with
        // mMarksFirstChildren set it is called directly.
        if (mMarksFirstChildren)
            markChildren(OFTransformationDirty, 0);
        else
            updateFlagsRecursive(OFTransformationDirty, 0);
        if (this->mParent != nullptr) this->mFlags |= OFTransformationDirty;
        return;
    }
    updateFlagsInFull(set, clear);
}

// The full pass: the base handles the bits that the masks let through, then this layer handles the
// rest, with its effects on children, parent and grid. mFlags is written at the end, so the steps
// between still see the old state of the bits held back.
template <class I>
void BCompositeObject<I>::updateFlagsInFull(uint32_t set, uint32_t clear) {
    ICompositeObject* parent = this->mParent;
    BObject<I>::updateFlags(set & kCompositeSetMask, clear & kCompositeClearMask);
    // Worked out against the word the base has left: a bit it has applied drops out here. What
    // remains are the bits held back by the masks and those the base refused, such as the clearing
    // of OFIsAbsolute.
    uint32_t add = set & ~this->mFlags;
    uint32_t remove = clear & this->mFlags;
    if (add == 0 && remove == 0) return;

    if (add & OFTransformationDirty) {
        // A root's matrix is its own master and cannot be out of date, so it does not keep the
        // mark. Its children get it all the same, because their world matrices depend on it.
        if (parent == nullptr) add &= ~uint32_t(OFTransformationDirty);
        updateFlagsRecursive(OFTransformationDirty, 0);
    }
    // A new mark climbs from parent to parent, since a child's radius enters that of its parent.
    // The climb stops at an ancestor that has the mark already, because its updateFlags finds
    // nothing to change.
    if ((add & OFBoundingRadiusDirty) && parent != nullptr) parent->updateFlags(OFBoundingRadiusDirty, 0);
    if (add & OFPositionChanged) {
        updateFlagsRecursive(OFPositionChanged, 0);
        // A static root that moves has to be filed again under its new position.
        if ((this->mFlags & OFIsRootParent) && !(this->mFlags & OFIsDynamic) && this->mObjectManagerImpl != nullptr)
            this->mObjectManagerImpl->refreshGridObject(this);
    }
    // The children of a dynamic object move with it, so they are marked OFHasDynamicParent, and
    // the object itself starts out as changed.
    if (add & OFIsDynamic) {
        add |= OFHasChanged & ~this->mFlags;
        updateFlagsRecursive(OFHasDynamicParent, 0);
    } else if (remove & OFIsDynamic) {
        remove |= OFHasChanged & this->mFlags;
        updateFlagsRecursive(0, OFHasDynamicParent);
    }
    if (add & OFHasDynamicParent) {
        add |= OFHasChanged & ~this->mFlags;
        updateFlagsRecursive(OFHasDynamicParent, 0);
    } else if ((remove & OFHasDynamicParent) && !(this->mFlags & OFIsDynamic)) {
        // Reached only when the object is not dynamic itself. Under a dynamic object the children
        // keep the mark, because they still have a dynamic parent in this object.
        remove |= OFHasChanged & this->mFlags;
        updateFlagsRecursive(0, OFHasDynamicParent);
    }
    // Here only a root is entered in or taken from the grid. For a child the bit is merely noted
    // in mFlags; detachChild or removeSibling files the object when it becomes a root again.
    if (parent == nullptr && this->mObjectManagerImpl != nullptr) {
        if (add & OFIsInGrid)
            this->mObjectManagerImpl->addObjectToGrid(this);
        else if (remove & OFIsInGrid)
            this->mObjectManagerImpl->removeObjectFromGrid(this);
    }
    // OFIsAbsolute tells which matrix is the master. Before the relative one takes over, it is
    // derived from the world matrix: with an unrotated parent at x 10 and the child at x 12, it
    // gets x 2. A root has no parent to be relative to and keeps the bit.
    if (remove & OFIsAbsolute) {
        if (parent == nullptr) {
            remove &= ~uint32_t(OFIsAbsolute);
        } else {
            this->mFlags |= OFTransformationDirty;
            getRelativeTransformation();
        }
    } else if (add & OFIsAbsolute) {
        // The opposite switch: the world matrix is derived from the relative one before it becomes
        // the master. Marking it dirty first makes the getter work it out afresh.
        this->mFlags |= OFTransformationDirty;
        getAbsoluteTransformation();
    }
    // mFlags is read anew, because the derivations above have cleared OFTransformationDirty in it.
    this->mFlags = (this->mFlags | add) & ~remove;
}

template <class I>
void BCompositeObject<I>::updateFlags(uint32_t set, uint32_t clear) const {
    const_cast<BCompositeObject*>(this)->updateFlags(set, clear);
}

// Marks the children only; the object's own flags are left to the caller.
template <class I>
void BCompositeObject<I>::updateFlagsRecursive(uint32_t set, uint32_t clear) {
    markChildren(set, clear);
}

// World matrix = relative matrix times the parent's world matrix, in this order. Asking the parent
// through its getter first brings the ancestors up to date. A relative x of 2 under an unrotated
// parent at x 10 gives 12. For a root only the mark is cleared.
template <class I>
void BCompositeObject<I>::deriveAbsoluteNow() const {
    if (this->mParent != nullptr)
        affineProduct(*mRelativeTransformation, this->mParent->getAbsoluteTransformation(),
                      this->mAbsoluteTransformation);
    const_cast<BCompositeObject*>(this)->mFlags &= ~uint32_t(OFTransformationDirty);
}

// The reverse of deriveAbsoluteNow: world matrix times the inverse of the parent's. It reads
// mParent without a test, so it may be called for a child only.
template <class I>
void BCompositeObject<I>::deriveRelativeNow() const {
    Mat4 inverse;
    rigidInverse(this->mParent->getAbsoluteTransformation(), inverse);
    affineProduct(this->mAbsoluteTransformation, inverse, *mRelativeTransformation);
    const_cast<BCompositeObject*>(this)->mFlags &= ~uint32_t(OFTransformationDirty);
}

// Although const, this may write the cached matrix. The reference leads into the object, and a
// later move of an ancestor shows in it only after a getter has derived the matrix again.
template <class I>
const Mat4& BCompositeObject<I>::getAbsoluteTransformation() const {
    deriveAbsolute();
    return this->mAbsoluteTransformation;
}

template <class I>
const Pos3& BCompositeObject<I>::getAbsolutePosition() const {
    this->mPositionRecord = &this->mAbsoluteTransformation.m[12];  // reached: the class answers with this getter
    deriveAbsolute();
    return translationOf(this->mAbsoluteTransformation);
}

template <class I>
const Mat4& BCompositeObject<I>::getRelativeTransformation() const {
    deriveRelative();
    return *mRelativeTransformation;
}

template <class I>
const Vec3& BCompositeObject<I>::getRelativePosition() const {
    deriveRelative();
    return translationVectorOf(*mRelativeTransformation);
}

// For a root the world matrix is written directly. For a child the relative matrix is changed
// instead, and the world matrix follows from it.
template <class I>
void BCompositeObject<I>::setAbsolutePosition(const Pos3& position) {
    if (this->mParent == nullptr) {
        BObject<I>::setAbsolutePosition(position);
        return;
    }
    setAbsolutePositionUnderParent(position);
}

template <class I>
void BCompositeObject<I>::setAbsolutePositionUnderParent(const Pos3& position) {
    ICompositeObject* parent = this->mParent;
    // A child without a matrix of its own, left so by a failed allocation, cannot be moved:
    // writing here would change the identity shared by all objects.
    if (mRelativeTransformation == &identyTrans) return;
    getAbsoluteTransformation();  // the cache is brought up to date before the relative row changes
    const Pos3& origin = parent->getAbsolutePosition();
    const Vec3 offset(position.x - origin.x, position.y - origin.y, position.z - origin.z);
    // Turns the world offset into the parent's axes; the transpose undoes the parent's rotation
    // only if that has no scale. With an unrotated parent at (10, 0, 0), the position (12, 3, 0)
    // gives the local position (2, 3, 0). The child's own rotation is not touched.
    const Vec3 local = timesTranspose(offset, parent->getAbsoluteTransformation());
    (*mRelativeTransformation)[12] = local.x;
    (*mRelativeTransformation)[13] = local.y;
    (*mRelativeTransformation)[14] = local.z;
    this->updateFlags(OFMovedFlags, 0);
    // The parent's radius includes the distance to this child, so each change of the relative
    // matrix has to be reported upwards.
    parentBoundingRadiusWasUpdated();
}

template <class I>
void BCompositeObject<I>::setAbsoluteTransformation(const Mat4& transformation) {
    if (this->mParent == nullptr) {
        BObject<I>::setAbsoluteTransformation(transformation);
        return;
    }
    setAbsoluteTransformationUnderParent(transformation);
}

// Like the position setter, but rotation and position are both replaced: the wanted world matrix
// times the parent's inverse becomes the relative matrix.
template <class I>
void BCompositeObject<I>::setAbsoluteTransformationUnderParent(const Mat4& transformation) {
    ICompositeObject* parent = this->mParent;
    if (mRelativeTransformation == &identyTrans) return;
    Mat4 inverse;
    rigidInverse(parent->getAbsoluteTransformation(), inverse);
    affineProduct(transformation, inverse, *mRelativeTransformation);
    this->updateFlags(OFMovedFlags, 0);
    parentBoundingRadiusWasUpdated();
}

// Ignored for a root, which has no relative position, and for a child that has no matrix of its
// own.
template <class I>
void BCompositeObject<I>::setRelativePosition(const Vec3& position) {
    if (this->mParent == nullptr || mRelativeTransformation == &identyTrans) return;
    (*mRelativeTransformation)[12] = position.x;
    (*mRelativeTransformation)[13] = position.y;
    (*mRelativeTransformation)[14] = position.z;
    this->updateFlags(OFMovedFlags, 0);
    parentBoundingRadiusWasUpdated();
}

template <class I>
void BCompositeObject<I>::setRelativeTransformation(const Mat4& transformation) {
    if (this->mParent == nullptr || mRelativeTransformation == &identyTrans) return;
    *mRelativeTransformation = transformation;
    this->updateFlags(OFMovedFlags, 0);
    parentBoundingRadiusWasUpdated();
}

// The radius of a sphere around the object's origin that also takes in its children. It is the
// larger of the geometry's radius and, for each child, its distance plus its own radius. With a
// geometry of 3 and a child at (3, 4, 0) of radius 2, it is max(3, 5 + 2) = 7. A disabled child
// answers 0 but still counts with its distance, here 5. Unlike in the base, no geometry means
// starting from 0.
template <class I>
float BCompositeObject<I>::getBoundingRadius() const {
    this->mRadiusRecord = &this->mBoundingRadius;  // reached: the class answers with this getter
    if (this->mFlags & OFIsDisabled) return 0.0f;
    if ((this->mFlags & OFBoundingRadiusDirty) == 0) return this->mBoundingRadius;
    float r = this->mGeometryComp != nullptr ? this->mGeometryComp->getRadius() : 0.0f;
    for (ICompositeObject* child = mFirstChild; child != nullptr; child = child->mNextSibling) {
        const float d = child->getRelativePosition().getMagnitude() + child->getBoundingRadius();
        if (r < d) r = d;
    }
    if (!(r == this->mBoundingRadius)) {
        this->mBoundingRadius = r;
        const_cast<BCompositeObject*>(this)->updateFlags(OFRadiusChangedFlags, 0);
    }
    const_cast<BCompositeObject*>(this)->mFlags &= ~uint32_t(OFBoundingRadiusDirty);
    return this->mBoundingRadius;
}

template <class I>
bool BCompositeObject<I>::setComponent(uint32_t iid, IBase* component) {
    // Composites keep the physics node in a slot of its own, because addChild and removeChild link
    // these nodes along with the objects.
    if (iid != IID_IPhysicsNode) return BObject<I>::setComponent(iid, component);
    tellObject(component, this);
    replaceSlot(this->mPhysicsNodeComp, component, iid);
    if (component != nullptr) component->addRef();
    return true;
}

template <class I>
IBase* BCompositeObject<I>::queryComponent(uint32_t componentIid, uint32_t wantedIid) const {
    if (componentIid == IID_IPhysicsNode && this->mPhysicsNodeComp != nullptr)
        return askSlot(this->mPhysicsNodeComp, componentIid, wantedIid);
    return BObject<I>::queryComponent(componentIid, wantedIid);
}

// Sets the parent link and swaps the relative matrix, but does not enter the object in the new
// parent's chain; that is left to addChild, which is the way to attach a child.
template <class I>
void BCompositeObject<I>::setParent(ICompositeObject* parent) {
    ICompositeObject* current = this->mParent;
    if (parent == current) return;
    // The old parent's removeChild calls back here with null, so the object is a root again, with
    // its pool matrix returned, when the code below gives it the new parent.
    if (current != nullptr && parent != nullptr) current->removeChild(this);
    // A child let go directly keeps its place in the world: its absolute transformation is
    // derived while the old parent is still known, and it becomes its own master.
    if (parent == nullptr && this->mParent != nullptr) getAbsoluteTransformation();
    this->mParent = parent;
    // Clears the chain link, so whoever takes the object out of a chain must have read
    // mNextSibling before calling this.
    this->mNextSibling = nullptr;
    if (parent == nullptr) {
        if (mRelativeTransformation == &identyTrans) {
            reportError("Should not free &identyTrans to mMat4MemoryPool");
        } else {
            if (mMat4MemoryPool != nullptr)
                mMat4MemoryPool->free(mRelativeTransformation);
            else
                reportError("mem err");
            // The pointer goes back to the shared identity also when there is no pool left to take
            // the block.
            mRelativeTransformation = const_cast<Mat4*>(&identyTrans);
        }
        this->mFlags |= OFIsRootParent | OFIsAbsolute;
        this->mFlags &= ~uint32_t(OFTransformationDirty);
    } else {
        // A block is fetched only when the object has none yet. If that fails, the pointer stays
        // on identyTrans and the setters ignore requests to move the child.
        void* block = nullptr;
        if (mRelativeTransformation == &identyTrans) {
            if (mMat4MemoryPool != nullptr) block = mMat4MemoryPool->alloc(sizeof(Mat4));
            if (block == nullptr) reportError("mem err");
        }
        if (block != nullptr) mRelativeTransformation = new (block) Mat4(Mat4::getIdentity());
        this->mFlags &= ~uint32_t(OFIsRootParent);
    }
    resetCachedRootParents();
}

// Makes the root of this tree and the child itself drop cached collision data, since the set of
// parts under the root changes. It has to run while the child is linked, so addChild calls it last
// and removeChild first.
template <class I>
void BCompositeObject<I>::markResponsePhysics(ICompositeObject* child) {
    IObject* root = getRootParent(this);
    if (root != nullptr && root->mResponsePhysicsComp != nullptr) {
        root->mResponsePhysicsComp->setDirtyCollisionLodCache();
        root->mResponsePhysicsComp->setDirtyNextToCheck();
    }
    if (child->mResponsePhysicsComp != nullptr) child->mResponsePhysicsComp->setDirtyCollisionLodCache();
}

// Hangs the child under this object, at the parent's own position and rotation: its former place
// in the world is not kept, so the caller sets the relative transformation afterwards. A missing
// physics node is reported, but the child is added all the same.
template <class I>
void BCompositeObject<I>::addChild(ICompositeObject* child) {
    if (child == nullptr) return;
    if (this->mPhysicsNodeComp == nullptr) reportError("No physicsNodeComp!");
    if (child->mPhysicsNodeComp == nullptr)
        reportError("No physicsNodeComp!");
    else
        child->mPhysicsNodeComp->setParent(this->mPhysicsNodeComp);
    // While it is a child, the object is not listed with the response physics manager; removeChild
    // puts it back.
    if (responsePhysicsManager != nullptr) responsePhysicsManager->removeObject(child);
    // This must come before the child is linked into the chain: it takes the child from a former
    // parent and clears its mNextSibling.
    child->setParent(this);
    if (mFirstChild == nullptr) {
        mFirstChild = child;
        this->mFlags |= OFHasChildren;
    } else {
        mFirstChild->addSibling(child);
    }
    if (this->mFlags & OFIsDynamic) child->updateFlags(OFHasDynamicParent, 0);
    // The child leaves the grid but keeps its OFIsInGrid bit, as a note to file it again when it
    // is detached.
    if ((child->mFlags & OFIsInGrid) && this->mObjectManagerImpl != nullptr)
        this->mObjectManagerImpl->removeObjectFromGrid(child);
    // From here on the relative matrix is the master. The bit has to change after setParent, which
    // supplies the parent and the matrix this switch needs.
    child->updateFlags(0, OFIsAbsolute);
    child->setRelativeTransformation(Mat4::getIdentity());
    this->updateFlags(OFRadiusChangedFlags, 0);
    markResponsePhysics(child);
}

template <class I>
void BCompositeObject<I>::detachChild(ICompositeObject* child) {
    // OFIsAbsolute is raised while the parent is still known, so that the world matrix is derived
    // from it and the object stays where it is.
    child->updateFlags(OFIsAbsolute, OFHasDynamicParent);
    child->setParent(nullptr);
    if ((child->mFlags & OFIsInGrid) && this->mObjectManagerImpl != nullptr)
        this->mObjectManagerImpl->addObjectToGrid(child);
}

// Takes a child out of the tree and makes it a root at its present place. If it belongs to another
// parent, the call is handed to that parent and a debug message is written as well; for an object
// without a parent there is only the message.
template <class I>
void BCompositeObject<I>::removeChild(ICompositeObject* child) {
    if (child == nullptr || child->mParent != this) {
        if (child != nullptr && child->mParent != nullptr) child->mParent->removeChild(child);
        streamDebug() << "tried to break a non child->parent relation";
        return;
    }
    markResponsePhysics(child);
    if (child->mPhysicsNodeComp != nullptr)
        child->mPhysicsNodeComp->setParent(nullptr);
    else
        reportError("No physicsNodeComp!");
    if (child == mFirstChild) {
        // The next sibling is read before detachChild, whose setParent call clears that link.
        mFirstChild = child->mNextSibling;
        detachChild(child);
        this->updateFlags(OFRadiusChangedFlags, 0);
        if (mFirstChild == nullptr) this->mFlags &= ~uint32_t(OFHasChildren);
    } else if (mFirstChild != nullptr) {
        mFirstChild->removeSibling(child);
    }
    if (responsePhysicsManager != nullptr) responsePhysicsManager->addObject(child);
}

template <class I>
void BCompositeObject<I>::addSibling(ICompositeObject* sibling) {
    if (this->mNextSibling == nullptr)
        this->mNextSibling = sibling;
    else
        this->mNextSibling->addSibling(sibling);
}

// Called on the chain before the wanted sibling and handed along until mNextSibling is that
// sibling. It is then unlinked first and detached in the same steps as in detachChild. Reaching
// the end of the chain is reported as an error.
template <class I>
void BCompositeObject<I>::removeSibling(ICompositeObject* sibling) {
    if (this->mNextSibling == sibling && sibling != nullptr) {
        this->mNextSibling = sibling->mNextSibling;
        sibling->updateFlags(OFIsAbsolute, OFHasDynamicParent);
        sibling->setParent(nullptr);
        if ((sibling->mFlags & OFIsInGrid) && this->mObjectManagerImpl != nullptr)
            this->mObjectManagerImpl->addObjectToGrid(sibling);
        this->updateFlags(OFRadiusChangedFlags, 0);
    } else if (this->mNextSibling != nullptr) {
        this->mNextSibling->removeSibling(sibling);
    } else {
        streamError() << "RemoveChild/Sibling: The child or sibling can not be find:"
                      << (sibling != nullptr ? templateName(sibling) : std::string());
    }
}

template <class I>
void BCompositeObject<I>::resetCachedRootParents() {
    if (this->mNextSibling != nullptr) this->mNextSibling->resetCachedRootParents();
    if (this->mCachedRootParent != nullptr) {
        this->mCachedRootParent = nullptr;
        if (mFirstChild != nullptr) mFirstChild->resetCachedRootParents();
    }
}

// The object leaves its parent at once, although its end is left to the manager. The test of
// mDestroyRequested keeps a repeated call from unlinking it again.
template <class I>
void BCompositeObject<I>::destroy() {
    if (!this->mDestroyRequested && this->mParent != nullptr) this->mParent->removeChild(this);
    BObject<I>::destroy();
}

template <class I>
void BCompositeObject<I>::immediateDestroy() {
    if ((this->mFlags & OFIsActive) == 0) {
        BObject<I>::immediateDestroy();  // reports, changes nothing
        return;
    }
    // Unlinked first, while the object is still whole, so that the parent's chain does not lead to
    // a dead object.
    if (this->mParent != nullptr) this->mParent->removeChild(this);
    // Each round must move mFirstChild on, or the loop would not end. It does so directly in the
    // first case and through removeChild in the other two.
    while (ICompositeObject* child = mFirstChild) {
        if (child->mParent != this) {
            // Let go by setParent alone: no longer this object's to destroy.
            mFirstChild = child->mNextSibling;
        } else if ((child->mFlags & OFIsActive) == 0) {
            removeChild(child);  // ended already; it only leaves the chain
        } else {
            child->immediateDestroy();  // leaves the chain itself
        }
    }
    // Needed when the last child left by the first case above, which does not go through
    // removeChild and so leaves the bit set.
    this->mFlags &= ~uint32_t(OFHasChildren);
    BObject<I>::immediateDestroy();
}

// ---- BPlayerObject -------------------------------------------------------------------------

template <class I>
void BPlayerObject<I>::init() {
    BCompositeObject<I>::init();
    // The networkable component is set up after the flags from the template, and an object without
    // a template gets none.
    if (this->mTemplate != nullptr) this->initNetworkableComp();
}

// The member definitions are in this source file, so other code can link only against the
// instantiations named here. A new object interface needs its own lines.
template class BObject<IObject>;
template class BObject<ICompositeObject>;
template class BObject<IPlayerObject>;
template class BCompositeObject<ICompositeObject>;
template class BCompositeObject<IPlayerObject>;
template class BPlayerObject<IPlayerObject>;

// ---- Concrete classes ----------------------------------------------------------------------

namespace {

// Makes an object without a template and returns it under the wanted interface. Aggregation under
// an outer object is refused, and so is creation without an object manager, since the constructor
// has to register the object.
template <class T>
IBase* createObjectOf(uint32_t iid, IBase* outer) {
    if (outer != nullptr || objectManager == nullptr) return nullptr;
    T* object = new T(nullptr);
    // The test has a purpose: the classes' operator new is noexcept, so when it returns null the
    // constructor is skipped and the expression yields null.
    if (object == nullptr) return nullptr;
    IBase* itf = object->queryInterface(iid);
    if (itf == nullptr) object->release();
    return itf;
}

// Adds no reference. Each answer is converted through the face that was asked for, because callers
// cast the IBase pointer straight back to that type. Any other id gives null.
template <class T>
IBase* answerObject(const T* self, uint32_t iid) {
    auto* object = const_cast<T*>(self);
    if (iid == IID_IBase || iid == IID_IObject) return static_cast<IObject*>(object);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(object);
    return nullptr;
}

}  // namespace

// Supplies what each concrete class needs for itself: allocation from the object pool, deletion at
// reference count zero and its class id. The static_assert stops the build if a class outgrows the
// standard block, which must then be enlarged.
#define VOSK_WORLD_OBJECT_DEFINE(Name, Base, ClassId)                                            \
    Name::Name(const IObjectTemplate* objectTemplate) : Base(objectTemplate) {}                  \
    IBase* Name::create(uint32_t iid, IBase* outer) { return createObjectOf<Name>(iid, outer); } \
    void* Name::operator new(size_t size) noexcept {                                             \
        static_assert(sizeof(Name) <= WorldObjectBlockSize);                                     \
        return allocWorldObject(size);                                                           \
    }                                                                                            \
    void Name::operator delete(void* block) { freeWorldObject(block); }                          \
    int32_t Name::release() {                                                                    \
        const int32_t count = --mRefCount;                                                       \
        if (count == 0) delete this;                                                             \
        return count;                                                                            \
    }                                                                                            \
    IBase* Name::queryInterface(uint32_t iid) const { return answerObject(this, iid); }          \
    uint32_t Name::getClassID() const { return ClassId; }

VOSK_WORLD_OBJECT_DEFINE(Object, BObject<IObject>, CID_Object)
VOSK_WORLD_OBJECT_DEFINE(CompositeObject, BCompositeObject<ICompositeObject>, CID_CompositeObject)
VOSK_WORLD_OBJECT_DEFINE(PlayerObject, BPlayerObject<IPlayerObject>, CID_PlayerObject)

#undef VOSK_WORLD_OBJECT_DEFINE

// ---- Pools ---------------------------------------------------------------------------------

IMemoryPool* mObjectMemoryPool = nullptr;
// Supplies the relative matrices of children: setParent takes a block when an object gains a
// parent and returns it when the object becomes a root.
IMemoryPool* mMat4MemoryPool = nullptr;
// The relative matrix of all objects without one of their own. It is recognised by its address and
// not its content, so a child whose own matrix happens to be the identity can still be moved.
const Mat4 identyTrans = Mat4::getIdentity();

namespace {
// Constant-initialised, so reservations made by other libraries' static objects find it ready.
size_t sReservedBlockSize = 0;
// Zero means that no pool size has been noted yet.
size_t sPoolBlockSize = 0;
}  // namespace

// Once the pool exists and its size is noted, that size is final. Before that, the answer is the
// larger of the standard block and the biggest reservation so far.
size_t worldObjectBlockSize() {
    if (mObjectMemoryPool != nullptr && sPoolBlockSize != 0) return sPoolBlockSize;
    return std::max(WorldObjectBlockSize, sReservedBlockSize);
}

// Lets code with larger objects ask for larger blocks before the pool is made. The biggest request
// counts: 400 and then 600 reserve 600. A larger request made too late is reported and does not
// widen the existing blocks.
WorldObjectBlockReservation::WorldObjectBlockReservation(size_t size) {
    if (mObjectMemoryPool != nullptr && size > worldObjectBlockSize())
        reportError("world object block reserved after the pool was made");
    sReservedBlockSize = std::max(sReservedBlockSize, size);
}

void noteWorldObjectPoolBlockSize(size_t size) { sPoolBlockSize = size; }

// Returns null when there is no pool or the size exceeds its blocks; the new expression then
// yields null as well, so creators have to test for it.
void* allocWorldObject(size_t size) {
    if (mObjectMemoryPool == nullptr || size > worldObjectBlockSize()) {
        reportError("mem err");
        return nullptr;
    }
    return mObjectMemoryPool->alloc(size);
}

void freeWorldObject(void* block) {
    if (block == nullptr) return;
    // A block that comes back after the pool is gone is reported and left alone.
    if (mObjectMemoryPool == nullptr) {
        reportError("mem err");
        return;
    }
    mObjectMemoryPool->free(block);
}

// ---- Descendant searches -------------------------------------------------------------------

IObject* internalFindFirstChildOfCID(IObject* node, unsigned int classId, unsigned int stopClassId) {
    // Returns the first enabled node of the wanted class among this node, its later siblings and
    // their descendants. The stop class is tested first and ends the search for that node, its
    // subtree and its later siblings. In a chain A, B, C with B of the stop class, C is not
    // reached, but the children of A are still searched.
    if (node == nullptr) return nullptr;
    const bool disabled = (node->mFlags & OFIsDisabled) != 0;
    if (!disabled && node->mTemplate != nullptr) {
        const uint32_t nodeClass = node->mTemplate->getClassID();
        if (nodeClass == stopClassId) return nullptr;
        if (nodeClass == classId) return node;
    }
    // Siblings come before children, so a match further along the chain wins over one deeper under
    // this node. A disabled node still passes the search on to its siblings, but its own subtree
    // is skipped.
    if (IObject* found = internalFindFirstChildOfCID(node->mNextSibling, classId, stopClassId)) return found;
    if (disabled) return nullptr;
    return internalFindFirstChildOfCID(node->getChild(), classId, stopClassId);
}

void _getChilds(IObject* node, unsigned int mask, std::vector<IObject*>& out) {
    // Appends to out what lies after and below the node; the node itself is not tested and must
    // not be null. An object counts only if it has all bits of the mask: for mask 5, flags 7 match
    // and flags 4 do not, while mask 0 matches everything. Objects that do not match are still
    // searched through.
    if (IObject* sibling = node->mNextSibling) {
        if ((sibling->mFlags & mask) == mask) out.push_back(sibling);
        _getChilds(sibling, mask, out);
    }
    if (IObject* child = node->getChild()) {
        if ((child->mFlags & mask) == mask) out.push_back(child);
        _getChilds(child, mask, out);
    }
}

}  // namespace vosk::zarn::world
