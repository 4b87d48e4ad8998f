#pragma once
// The AI component of a world object: what the AI knows of the object.
#include <cstdint>

#include "AIUtils/AIAssert.h"
#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

inline constexpr uint32_t IID_IAIObject = 9990001;

// The openings of an object's cover, in the object's own coordinates: the vertices come from the
// object's portal mesh, the normal and centre of each portal from its first three and all vertices.
class IAICoverPortals {
public:
    virtual unsigned getPortalCount() const = 0;
    // Both 0, or the origin, for a portal the mesh does not have.
    virtual unsigned getPortalVertexCount(unsigned portal) const = 0;
    virtual zarn::Vec3 getPortalVertex(unsigned portal, unsigned vertex) const = 0;
    virtual zarn::Vec3 getPortalNormal(unsigned portal) const = 0;
    virtual zarn::Vec3 getPortalCenter(unsigned portal) const = 0;

protected:
    ~IAICoverPortals() = default;
};

// The interface's own slots follow the component's (addRef, release, queryInterface, setObject,
// getObject): the destructor, getPosition, getTransformation, setSide, getSide, init, update,
// removeFromGrid, reInsertInGrid. The four queries after them are what the AI and the world
// objects also ask through the interface.
class IAIObject : public zarn::world::IObjectComponent {
public:
    virtual zarn::Pos3 getPosition() const = 0;
    virtual zarn::Mat4 getTransformation() const = 0;
    // The side a player took the object for; the AI object moves its live record to that side and
    // passes the change on to the parts of the same vehicle.
    virtual void setSide(int side) = 0;
    // The side the object is on (0: none).
    virtual int getSide() const = 0;
    // Completes the component once its object is initialised.
    virtual void init() = 0;
    // A change of the object's items or weapons.
    virtual void update() = 0;
    // The object leaves and rejoins its side's grid while it rides in a vehicle.
    virtual void removeFromGrid() = 0;
    virtual void reInsertInGrid() = 0;

    // Its world object has moved.
    virtual void positionChanged() {}
    // The handle of what the side knows of the object, made when missing; 0xFFFFFFFF for none.
    virtual uint32_t getInformation(int /*side*/) { return 0xFFFFFFFFu; }
    // Bit k set for every object plug-in of kind k.
    virtual uint32_t getFlags() const { return 0; }
    // 0 for anything but a soldier; a soldier's pose: 1 standing, 2 crouching, 3 lying.
    virtual int getSoldierPose() const { return 0; }
    // Whether the object's AI template carries the information type (an InformationType).
    virtual bool isOfType(int /*type*/) const { return false; }
    // Whether the object has an object plug-in of the kind (0 cover, 1 physical, 2 mobile, ...).
    virtual bool hasPlugIn(int /*kind*/) const { return false; }
    // The portals of its cover plug-in; null without one.
    virtual const IAICoverPortals* getCoverPortals() const { return nullptr; }

    // Whether this component and the other belong to the same world object hierarchy (the same
    // root parent). Components without a world object are reported; two of them count as the same.
    bool hasSameParentObject(const IAIObject* other) const {
        zarn::world::IObject* lhs = getObject();
        zarn::world::IObject* rhs = other != nullptr ? other->getObject() : nullptr;
        if (!(lhs && rhs)) reportAIAssertion("AI/IAIObject", __LINE__, "lhs && rhs", "");
        if (lhs == rhs) return true;
        if (lhs == nullptr) return false;
        lhs = hierarchyRoot(lhs);
        if (rhs != nullptr) rhs = hierarchyRoot(rhs);
        return lhs == rhs;
    }

protected:
    virtual ~IAIObject() = default;

private:
    // The root of a composite object's hierarchy; any other object stands for itself.
    static zarn::world::IObject* hierarchyRoot(zarn::world::IObject* object) {
        if (object->queryInterface(zarn::world::IID_ICompositeObject) != nullptr)
            return zarn::world::getRootParent(object);
        return object;
    }
};

}  // namespace vosk::qv::ai
