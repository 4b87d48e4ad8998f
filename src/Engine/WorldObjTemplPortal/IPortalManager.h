#pragma once
// Portals and sectors: a sector object's portal mesh holds the openings of an enclosed part of the
// world; the portal manager follows the objects that pass through them and reports each crossing
// as an enter or exit event to the callbacks subscribed globally, for the sector and for the
// passing object.
#include <cstdint>
#include <list>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;

inline constexpr uint32_t IID_IPortalManager = 0xE140C2FBu;
inline constexpr uint32_t CID_PortalManager = 0x10EC7A00u;
// The component (and interface) id of a passing object's portal-passing component and of a
// sector object's sector component.
inline constexpr uint32_t IID_IPortalPassing = 0xEAA654FBu;
inline constexpr uint32_t IID_ISector = 0x7B0FC3FDu;

enum PortalEventType : int {
    PETEnter = 0,  // the object entered a sector through one of its portals
    PETExit = 1,   // the object left a sector through one of its portals
};
inline constexpr int PortalEventTypeCount = 2;

// One crossing: the passing object, the sector object whose portal it crossed and the index of
// that portal in the sector's portal mesh.
class PortalEvent {
public:
    PortalEvent(PortalEventType type, IObject* passingObject, IObject* portalObject, uint32_t portalId)
        : mType(type), mPassingObject(passingObject), mPortalObject(portalObject), mPortalId(portalId) {}
    virtual ~PortalEvent() = default;

    PortalEventType getType() const { return mType; }
    IObject* getPassingObject() const { return mPassingObject; }
    IObject* getPortalObject() const { return mPortalObject; }
    uint32_t getPortalId() const { return mPortalId; }

private:
    PortalEventType mType;
    IObject* mPassingObject;
    IObject* mPortalObject;
    uint32_t mPortalId;
};

// A subscriber. The event belongs to the caller and lives only during the call.
class IPortalEventCallback {
public:
    virtual void handleEvent(PortalEvent* event) = 0;

protected:
    ~IPortalEventCallback() = default;
};

// The component of an object the manager follows: the tracked point in the object's own space
// and the sector object the point is in (null when in none).
class IPortalPassing : public IBase {
public:
    virtual IObject* getSector() = 0;
    virtual void setSector(IObject* sector) = 0;
    virtual const Vec3& getPortalPassingCoordinate() = 0;

protected:
    virtual ~IPortalPassing() = default;
};

// The component of a sector object: the passing objects inside it.
class ISector : public IBase {
protected:
    virtual ~ISector() = default;

public:
    // Appends every object inside, in the set's order.
    virtual void getObjects(std::list<IObject*>& out) = 0;
    virtual void addObject(IObject* object) = 0;
    virtual void removeObject(IObject* object) = 0;
};

class IPortalManager : public IBase {
protected:
    virtual ~IPortalManager() = default;

public:
    // Gives the object a portal-passing component tracking `coordinate` (object space), with no
    // sector; a registered object starts over.
    virtual void registerPortalPassingObject(IObject* object, const Vec3& coordinate) = 0;
    virtual void unRegisterPortalPassingObject(IObject* object) = 0;
    virtual void registerSectorObject(IObject* object) = 0;
    virtual void unRegisterSectorObject(IObject* object) = 0;

    // Each set holds a callback once: a second subscription answers false. The object forms
    // answer false and change nothing for an object that is not registered.
    virtual bool subscribeGlobalEvents(PortalEventType type, IPortalEventCallback* callback) = 0;
    virtual void unSubscribeGlobalEvents(PortalEventType type, IPortalEventCallback* callback) = 0;
    virtual bool subscribePortalPassingObjectEvents(PortalEventType type, IObject* object,
                                                    IPortalEventCallback* callback) = 0;
    virtual bool unSubscribePortalPassingObjectEvents(PortalEventType type, IObject* object,
                                                      IPortalEventCallback* callback) = 0;
    virtual bool subscribeSectorEvents(PortalEventType type, IObject* sectorObject, IPortalEventCallback* callback) = 0;
    virtual bool unSubscribeSectorEvents(PortalEventType type, IObject* sectorObject,
                                         IPortalEventCallback* callback) = 0;

    // Finds the portals every passing object crossed since the last call and reports them.
    // Callbacks run inside it and must not register or unregister passing objects.
    virtual void update(float dt) = 0;
    virtual void renderStats() = 0;
};

// The one portal manager (the singleton "PortalManager"); null until the class manager creates it.
inline IPortalManager* portalManager = nullptr;

}  // namespace vosk::zarn::world
