#pragma once
// World objects: the object interface every placed thing is reached through, the composite
// interface with parent, child and sibling links, and the player-object interface with the small
// ids of input and replication. The three share one interface id, so a query by any of them
// succeeds on any world object.
//
// The first fields are public: the object manager, the cullers and the game read them without a
// virtual call. The flag word changes only through updateFlags, which also keeps the object's
// memberships in the object manager.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class INetworkable;
struct PlayerInput;
}  // namespace vosk::zarn::io
namespace vosk::zarn::geom {
class IGeometry;
}
namespace vosk::qv::ai {
class IAIObject;
}

namespace vosk::zarn::world {

class IObjectTemplate;
class ICompositeObject;
class IPlayer;
class SoldierFace;
class IProjectileShooter;
class IPlayerObject;
class IPhysicsNode;
class IResponsePhysics;

inline constexpr uint32_t IID_IObject = 50040;
inline constexpr uint32_t IID_ICompositeObject = 50040;
inline constexpr uint32_t IID_IPlayerObject = 50040;
inline constexpr uint32_t IID_IObjectComponent = 50043;
inline constexpr uint32_t IID_IPlayerControlObject = 50373;
inline constexpr uint32_t CID_Object = 50041;
inline constexpr uint32_t CID_CompositeObject = 50051;
inline constexpr uint32_t CID_PlayerObject = 50061;

// The object flag word. Bits not named here are never set by the object classes.
// Bit of handleUpdate's update mask: a repeated update for an earlier input step (the server's
// step passes 3, without it).
inline constexpr unsigned int kRepeatedUpdate = 0x4;

enum ObjectFlags : uint32_t {
    OFIsDisabled = 0x1,  // takes no part in the world; set by destroy
    OFIsVisible = 0x2,
    OFNoCulling = 0x4,  // the drawer's visibility predicate skips culling it
    OFIsDynamic = 0x8,  // moves by itself: dynamic grid and culler lists
    OFHasDynamicParent = 0x10,
    OFHasChanged = 0x20,
    OFIsVisibleInEditor = 0x40,
    OFHasDynamicShadow = 0x80,
    OFHasCollision = 0x200,  // collision grid (set) or no-collision grid (clear)
    OFIsActive = 0x400,      // from construction until immediateDestroy
    OFIsInGrid = 0x800,      // member of the grid (root objects only)
    OFHasUpdate = 0x1000,    // member of the update list
    OFHasVisualUpdate = 0x2000,
    OFHasFrameUpdate = 0x4000,
    OFIsInNameHash = 0x8000,
    OFIsAbsolute = 0x10000,  // the absolute transformation is the master copy
    OFIsInTweakMode = 0x20000,
    OFIsSaveable = 0x40000,
    OFBoundingRadiusDirty = 0x80000,
    OFTransformationDirty = 0x100000,
    OFBoundingRadiusChanged = 0x200000,
    OFPositionChanged = 0x400000,
    OFHasGeometry = 0x800000,
    OFHasChildren = 0x1000000,
    OFIsRootParent = 0x2000000,
    OFHasSimplePhysics = 0x4000000,  // physics with simple drag and a fixed rotational inertia
    OFIsInDynamicCuller = 0x8000000,
};

// A new object: root, radius dirty, absolute, active.
inline constexpr uint32_t OFInitialFlags = OFIsRootParent | OFBoundingRadiusDirty | OFIsAbsolute | OFIsActive;
// What a transform write marks, and what a radius change marks.
inline constexpr uint32_t OFMovedFlags = OFPositionChanged | OFTransformationDirty | OFHasChanged;
inline constexpr uint32_t OFRadiusChangedFlags = OFBoundingRadiusChanged | OFBoundingRadiusDirty | OFHasChanged;

using UpdateFreqencyType = int;
// The messages templates send to objects (a player entering or leaving, damage levels).
using TemplateMessage = int;

class IObject : public vosk::zarn::IBase {
public:
    uint32_t mFlags = OFInitialFlags;
    float mReserved[16];  // kept for other subsystems; the object classes never read it
    uint32_t mId = 0;
    const IObjectTemplate* mTemplate = nullptr;
    ICompositeObject* mParent = nullptr;
    ICompositeObject* mNextSibling = nullptr;
    // The fast component slots; each holds one reference.
    vosk::qv::ai::IAIObject* mAIObjectComp = nullptr;
    geom::IGeometry* mGeometryComp = nullptr;
    IPhysicsNode* mPhysicsNodeComp = nullptr;
    IResponsePhysics* mResponsePhysicsComp = nullptr;
    io::INetworkable* mNetworkableComp = nullptr;
    // The object's entry in the object manager's culler, 0 when it has none; only the manager
    // writes it. Pointer-wide: it is the culler's own record.
    uintptr_t mCullerRecord = 0;
    // Where the object's own getters keep what they answer, published by those getters when
    // they first run (absolutePositionOf, boundingRadiusOf): the translation row of the absolute
    // transformation and the bounding radius. Null until then, and for every class that answers
    // either in a getter of its own.
    mutable const float* mPositionRecord = nullptr;
    mutable const float* mRadiusRecord = nullptr;

    virtual void init() = 0;
    virtual void destroy() = 0;
    virtual void immediateDestroy() = 0;
    virtual bool isObjectDestroyed() = 0;
    // Stores a component (null removes it); always true.
    virtual bool setComponent(uint32_t iid, IBase* component) = 0;
    // Asks the component stored under `componentIid` for `wantedIid`; no reference is added.
    virtual IBase* queryComponent(uint32_t componentIid, uint32_t wantedIid) const = 0;
    virtual void updateFlags(uint32_t set, uint32_t clear) = 0;
    virtual const std::string& getName() const = 0;
    virtual void setName(const std::string& name) = 0;
    virtual const Pos3& getAbsolutePosition() const = 0;
    virtual void setAbsolutePosition(const Pos3& position) = 0;
    virtual const Mat4& getAbsoluteTransformation() const = 0;
    virtual void setAbsoluteTransformation(const Mat4& transformation) = 0;
    // Refreshing a stale radius may set change flags.
    virtual float getBoundingRadius() const = 0;
    virtual void handleVisualUpdate(float time, float value) = 0;
    virtual void handleFrameUpdate(float time) = 0;
    virtual void handleUpdate(float time, unsigned int updateMask) = 0;
    virtual bool handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector,
                                 const Vec3& relativePosition, int firstMaterial, int secondMaterial) = 0;
    virtual void updateComponents() = 0;
    virtual uint32_t getUpdateFrequency() const = 0;
    virtual UpdateFreqencyType getUpdateFrequencyType() const = 0;
    virtual void setUpdateFrequencyType(UpdateFreqencyType type) = 0;
    virtual const Vec3& getRelativePosition() const = 0;
    virtual void setRelativePosition(const Vec3& position) = 0;
    virtual const Mat4& getRelativeTransformation() const = 0;
    virtual void setRelativeTransformation(const Mat4& transformation) = 0;
    virtual ICompositeObject* getChild() const = 0;
    virtual void addChild(ICompositeObject* child) = 0;
    virtual void removeChild(ICompositeObject* child) = 0;
    virtual void addSibling(ICompositeObject* sibling) = 0;
    virtual void removeSibling(ICompositeObject* sibling) = 0;
    virtual void setParent(ICompositeObject* parent) = 0;
    virtual void resetCachedRootParents() = 0;
    virtual void handlePlayerInput(IPlayer* player, const io::PlayerInput& input, float time) = 0;
    virtual void handleMessage(TemplateMessage message, IPlayer* player) = 0;
    virtual int8_t getInputId() const = 0;
    virtual void setInputId(int8_t id) = 0;
    virtual int8_t getChildId() const = 0;
    virtual void setChildId(int8_t id) = 0;
    // The object's soldier face (SoldierFace.h), reached without a cross cast; null for every
    // object that is no soldier. A class with that face answers itself.
    virtual SoldierFace* getSoldierFace() { return nullptr; }
    // The object as a player object, reached without a cross cast; null for an object that is
    // none (IPlayerObject answers itself).
    virtual IPlayerObject* getPlayerObject() { return nullptr; }
    // The object's shooter face (ProjectileShooter.h), reached without a cross cast; null for every
    // object that fires nothing. A class with that face answers itself.
    virtual const IProjectileShooter* getProjectileShooter() const { return nullptr; }

    // Readers of the public fields.
    uint32_t getId() const { return mId; }
    uint32_t getFlags() const { return mFlags; }
    IObjectTemplate* getTemplate() const { return const_cast<IObjectTemplate*>(mTemplate); }
    ICompositeObject* getParent() const { return mParent; }
    ICompositeObject* getNextSibling() const { return mNextSibling; }
    geom::IGeometry* getGeometry() const { return mGeometryComp; }
    vosk::qv::ai::IAIObject* getAIObject() const { return mAIObjectComp; }
    IPhysicsNode* getPhysicsNode() const { return mPhysicsNodeComp; }
    IResponsePhysics* getResponsePhysics() const { return mResponsePhysicsComp; }
    io::INetworkable* getNetworkable() const { return mNetworkableComp; }
    uintptr_t getCullerHandle() const { return mCullerRecord; }
    void setCullerHandle(uintptr_t handle) { mCullerRecord = handle; }

protected:
    IObject() { mReserved[13] = 474711.0f; }
    // Releases the fast slots: networkable, response physics, physics node, geometry, AI.
    virtual ~IObject();

public:
    // Drops the object manager's reference; the concrete classes answer it with release.
    virtual int32_t internalRelease() = 0;
};

class ICompositeObject : public IObject {
public:
    // The root of the object's tree, filled on demand by getRootParent and cleared by
    // resetCachedRootParents.
    mutable ICompositeObject* mCachedRootParent = nullptr;
    // True when the object's updateFlags does nothing at all for a call that sets no bit it lacks
    // and clears none it has (the composite objects' own updateFlags): a walk over the children
    // passes such a child without the call. A class whose updateFlags acts on every call leaves
    // it false.
    bool mQuietFlagUpdates = false;

    virtual void parentBoundingRadiusWasUpdated() const = 0;
    using IObject::updateFlags;
    virtual void updateFlags(uint32_t set, uint32_t clear) const = 0;
    // updateFlags on the first child and along its siblings; the object itself is unchanged.
    virtual void updateFlagsRecursive(uint32_t set, uint32_t clear) = 0;

protected:
    ~ICompositeObject() override = default;
};

class IPlayerObject : public ICompositeObject {
public:
    virtual int8_t getLayerId() const = 0;
    virtual void setLayerId(int8_t id) = 0;
    virtual void initNetworkableComp() = 0;
    virtual void analyseNetworkableObject() = 0;
    IPlayerObject* getPlayerObject() final { return this; }

protected:
    ~IPlayerObject() override = default;
};

// The component interface of components that want to know their object.
class IObjectComponent : public vosk::zarn::IBase {
public:
    virtual void setObject(IObject* object) = 0;
    virtual IObject* getObject() const = 0;

protected:
    ~IObjectComponent() = default;
};

// The topmost ancestor. A root object (OFIsRootParent) is its own root; otherwise the cached root
// is answered when set, else the parent's root, which is then cached. Only composite objects ever
// have a parent, so a plain object is always its own root.
// The absolute position as getAbsolutePosition answers it, read from the object where its getter
// is the object classes' own and would only read (no parent's transformation to take over).
inline Pos3 absolutePositionOf(const IObject* object) {
    const float* row = object->mPositionRecord;
    const uint32_t flags = object->mFlags;
    if (row != nullptr && ((flags & OFTransformationDirty) == 0 || (flags & OFIsAbsolute) != 0))
        return Pos3(row[0], row[1], row[2]);
    return object->getAbsolutePosition();
}

// The bounding radius as getBoundingRadius answers it, read from the object where its getter is
// the object classes' own and the radius is not stale.
inline float boundingRadiusOf(const IObject* object) {
    const float* radius = object->mRadiusRecord;
    const uint32_t flags = object->mFlags;
    if (radius != nullptr && (flags & OFBoundingRadiusDirty) == 0) return (flags & OFIsDisabled) != 0 ? 0.0f : *radius;
    return object->getBoundingRadius();
}

// The centre and radius absolutePositionOf and boundingRadiusOf answer, in that order; one look at
// the flags where both are read straight from the object.
inline void boundingSphereOf(const IObject* object, Pos3& centre, float& radius) {
    const float* row = object->mPositionRecord;
    const float* own = object->mRadiusRecord;
    if (row != nullptr && own != nullptr &&
        (object->mFlags & (OFTransformationDirty | OFBoundingRadiusDirty | OFIsDisabled)) == 0) {
        centre = Pos3(row[0], row[1], row[2]);
        radius = *own;
        return;
    }
    centre = absolutePositionOf(object);
    radius = boundingRadiusOf(object);
}

// Inline for a root, which most callers on the frame's path hold; the search is rootParentOf's.
IObject* rootParentOf(const IObject* object);
inline IObject* getRootParent(const IObject* object) {
    if (object != nullptr && (object->mFlags & OFIsRootParent) != 0) return const_cast<IObject*>(object);
    return rootParentOf(object);
}

}  // namespace vosk::zarn::world
