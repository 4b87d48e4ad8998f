#pragma once
// World objects: what the network manager needs of them so far. The composite links (first
// child, next sibling, parent) are part of the object interface here.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::io {
class INetworkable;
}

namespace vosk::zarn::world {

class IObjectTemplate;

inline constexpr uint32_t IID_IObject = 50040;
inline constexpr uint32_t IID_IPlayerObject = 50040;
inline constexpr uint32_t IID_IPlayerControlObject = 50373;

class IObject : public vosk::zarn::IBase {
public:
    virtual IObjectTemplate* getTemplate() const = 0;
    // The networkable component the template attached, or null.
    virtual vosk::zarn::io::INetworkable* getNetworkable() const = 0;
    virtual IObject* getChild() const = 0;
    virtual IObject* getNextSibling() const = 0;
    virtual IObject* getParent() const = 0;

    // What the object manager reads and calls. The object base classes implement them; the
    // bodies here stand for an object that keeps none of it.
    virtual uint32_t getId() const { return 0; }
    virtual uint32_t getFlags() const { return 0; }
    // Sets the bits of `set` that were clear and clears the bits of `clear` that were set,
    // telling the object manager about membership changes.
    virtual void updateFlags(uint32_t /*set*/, uint32_t /*clear*/) {}
    virtual const std::string& getName() const {
        static const std::string none;
        return none;
    }
    virtual int getUpdateFrequencyType() const { return 0; }
    virtual void handleUpdate(float /*time*/, unsigned /*value*/) {}
    virtual void handleFrameUpdate(float /*time*/) {}
    // Leaves the grid, the update list and the name hash and drops the owner's reference.
    virtual void immediateDestroy() {}
    virtual void removeChild(IObject* /*child*/) {}

protected:
    ~IObject() = default;
};

// Player objects answer the same interface id as objects.
using IPlayerObject = IObject;

// The topmost parent; the object itself when it has none.
inline const IObject* getRootParent(const IObject* object) {
    while (object != nullptr && object->getParent() != nullptr) object = object->getParent();
    return object;
}

}  // namespace vosk::zarn::world
