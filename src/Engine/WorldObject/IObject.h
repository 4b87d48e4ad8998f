#pragma once
// World objects: what the object manager, the cullers and the network manager need of them so
// far. The composite links (first child, next sibling, parent) are part of the object interface
// here; an object that keeps no children answers null for them, so every object can be walked as
// a composite one.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::io {
class INetworkable;
}
namespace vosk::zarn::geom {
class IGeometry;
}
namespace vosk::qv::ai {
class IAIObject;
}

namespace vosk::zarn::world {

class IObjectTemplate;

inline constexpr uint32_t IID_IObject = 50040;
inline constexpr uint32_t IID_ICompositeObject = 50040;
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

    // Applies the template's creation flags (once, by whoever made the object) and marks the
    // template used.
    virtual void init() {}
    // Deferred destruction: the object manager destroys the object in its next destruction pass.
    virtual void destroy() {}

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

    // Components: stores one (true on success) and asks the component registered under
    // `componentIid` for `wantedIid` (null when absent); no reference is added to the result.
    virtual bool setComponent(uint32_t /*iid*/, IBase* /*component*/) { return false; }
    virtual IBase* queryComponent(uint32_t /*componentIid*/, uint32_t /*wantedIid*/) const { return nullptr; }
    // The fast component slots: the geometry and the AI object, null when the object has none.
    virtual geom::IGeometry* getGeometry() const { return nullptr; }
    virtual vosk::qv::ai::IAIObject* getAIObject() const { return nullptr; }

    // Placement. The absolute position is the translation row (elements 12 to 14).
    virtual const Mat4& getAbsoluteTransformation() const { return Mat4::getIdentity(); }
    virtual void setAbsoluteTransformation(const Mat4& /*transformation*/) {}
    virtual Pos3 getAbsolutePosition() const {
        const Mat4& m = getAbsoluteTransformation();
        return Pos3(m[12], m[13], m[14]);
    }
    // The radius of the sphere around the object and its children; refreshing a stale value may
    // set change flags, hence not const.
    virtual float getBoundingRadius() { return 0.0f; }

    // The object's entry in the object manager's culler, 0 when it has none. Only the object
    // manager writes it. Pointer-wide: the handle is the culler's own record.
    virtual uintptr_t getCullerHandle() const { return 0; }
    virtual void setCullerHandle(uintptr_t /*handle*/) {}

    // The cached root of getRootParent; parents clear it through resetCachedRootParents.
    virtual IObject* getCachedRootParent() const { return nullptr; }
    virtual void setCachedRootParent(IObject* /*root*/) const {}
    virtual void resetCachedRootParents() {}

    // The input slot that the object (an entry point of a vehicle) stands for.
    virtual char getInputId() const { return 0; }

protected:
    ~IObject() = default;
};

// Every object answers the composite and player-object ids with itself.
using ICompositeObject = IObject;
using IPlayerObject = IObject;

// The topmost parent. A root object (OFIsRootParent, or no parent at all) is its own root;
// otherwise the cached root is answered when set, else the parent's root, which is then cached.
inline ICompositeObject* getRootParent(const ICompositeObject* object) {
    if (object == nullptr) return nullptr;
    auto* self = const_cast<ICompositeObject*>(object);
    if ((object->getFlags() & 0x2000000u) != 0) return self;
    if (IObject* cached = object->getCachedRootParent()) return cached;
    IObject* parent = object->getParent();
    IObject* root = parent != nullptr ? getRootParent(parent) : self;
    object->setCachedRootParent(root);
    return root;
}

}  // namespace vosk::zarn::world
