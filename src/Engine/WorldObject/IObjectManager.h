#pragma once
// The object manager: the registry of every world object by id, the name hash, the update list
// with its per-step and per-frame passes, and the deferred destruction.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_IObjectManager = 50010;
inline constexpr uint32_t IID_IObjectManagerForImpl = 50011;
inline constexpr uint32_t CID_ObjectManager = 50012;
inline constexpr uint32_t IID_ICuller = 50005;
inline constexpr uint32_t CID_QuadTreeCuller = 50006;
inline constexpr uint32_t CID_BinTreeCuller = 50007;

// The object flag word.
enum ObjectFlags : uint32_t {
    OFDestroyPending = 0x1,
    OFIsVisible = 0x2,
    OFIsDynamic = 0x8,
    OFHasCollision = 0x200,
    OFIsActive = 0x400,
    OFInGrid = 0x800,
    OFInUpdateList = 0x1000,
    OFWantsFrameUpdate = 0x4000,
    OFInNameHash = 0x8000,
    OFBoundingRadiusDirty = 0x80000,
    OFBoundingRadiusChanged = 0x200000,
    OFTransformChanged = 0x400000,
    OFHasChildren = 0x1000000,
    OFIsRootParent = 0x2000000,
    OFInDynamicCuller = 0x8000000,
};

using UpdateFreqencyType = int;

class IObjectManager : public IBase {
public:
    virtual IObject* getObjectFromNameHash(const std::string& name) = 0;
    virtual void updateObjects(float time, UpdateFreqencyType type, unsigned int value) = 0;
    virtual void handleFrameUpdates(float time) = 0;
    virtual void updateTweakingObjects() = 0;
    virtual IObject* getActiveObject() const = 0;
    virtual void setActiveObject(IObject* object) = 0;
    virtual void destroyObjects() = 0;
    virtual void refreshTerrainSampling() = 0;
    virtual IObject* getCamera() = 0;
    virtual std::vector<IObject*>& getObjectTempVector() = 0;
    virtual const std::map<unsigned, IObject*>& getAllRegisteredObjects() const = 0;

protected:
    ~IObjectManager() = default;
};

// The object side: registration, lists and destruction requests.
class IObjectManagerForImpl : public IObjectManager {
public:
    virtual uint32_t getNewID() = 0;
    virtual void registerObject(IObject* object) = 0;
    virtual void unregisterObject(IObject* object) = 0;
    virtual void deleteAllRegisteredObjects() = 0;
    virtual void addObjectToNameHash(IObject* object) = 0;
    virtual void removeObjectFromNameHash(IObject* object) = 0;
    virtual void addObjectToUpdate(IObject* object) = 0;
    virtual void removeObjectFromUpdate(IObject* object) = 0;
    virtual void addObjectToTweaking(IObject* object) = 0;
    virtual void removeObjectFromTweaking(IObject* object) = 0;
    virtual void destroyObject(IObject* object) = 0;
    virtual void addDynamicObject(IObject* object) = 0;
    virtual void removeDynamicObject(IObject* object) = 0;

protected:
    ~IObjectManagerForImpl() = default;
};

// The one object manager; created as a singleton of the world module.
extern IObjectManager* objectManager;

}  // namespace vosk::zarn::world
