#pragma once
// The AI component of a world object: what the AI knows of the object.
#include <cstdint>

#include "AIUtils/AIAssert.h"
#include "Engine/Core/IBase.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

inline constexpr uint32_t IID_IAIObject = 9990001;

class IAIObject : public vosk::zarn::IBase {
public:
    // Completes the component once its object is initialised.
    virtual void init() = 0;
    // What the game objects tell the AI of their object: the side a player took it for, a change of
    // its items or weapons, and its leaving and rejoining the AI's grid while it rides in a
    // vehicle. The AI's own components act on them; this base ignores them.
    virtual void setSide(int /*team*/) {}
    virtual void update() {}
    virtual void removeFromGrid() {}
    virtual void reInsertInGrid() {}
    // Its world object has moved.
    virtual void positionChanged() {}
    // The side the object is on (0: none).
    virtual int getSide() const { return 0; }
    // The handle of what the side knows of the object, made when missing; 0xFFFFFFFF for none.
    virtual uint32_t getInformation(int /*side*/) { return 0xFFFFFFFFu; }
    // Bit k set for every object plug-in of kind k.
    virtual uint32_t getFlags() const { return 0; }
    // 0 for anything but a soldier; a soldier's pose: 1 standing, 2 crouching, 3 lying.
    virtual int getSoldierPose() const { return 0; }

    // The world object the component belongs to; null when it has none.
    virtual zarn::world::IObject* getObject() const = 0;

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
    ~IAIObject() = default;

private:
    // The root of a composite object's hierarchy; any other object stands for itself.
    static zarn::world::IObject* hierarchyRoot(zarn::world::IObject* object) {
        if (object->queryInterface(zarn::world::IID_ICompositeObject) != nullptr)
            return zarn::world::getRootParent(object);
        return object;
    }
};

}  // namespace vosk::qv::ai
