#pragma once
// The physics system, the physics node and collision response components of world objects, and
// the two managers that step and collide them.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::world {

class IObject;
class ICompositeObject;

inline constexpr uint32_t IID_IPhysicsSystem = 50130;
inline constexpr uint32_t CID_BasicPhysicsSystem = 50131;
inline constexpr uint32_t IID_IPhysicsNode = 50210;
inline constexpr uint32_t CID_PhysicsNode = 50211;
inline constexpr uint32_t IID_IResponsePhysics = 50220;
inline constexpr uint32_t CID_ResponsePhysics = 50221;
inline constexpr uint32_t IID_IPhysicsNodeManager = 50240;
inline constexpr uint32_t CID_PhysicsNodeManager = 50241;
inline constexpr uint32_t IID_IResponsePhysicsManager = 50270;
inline constexpr uint32_t CID_ResponsePhysicsManager = 50271;

class IPhysicsSystem : public IBase {
public:
    virtual void update(float time) = 0;
    virtual void setGravity(float gravity) = 0;
    virtual float getGravity() = 0;
    virtual void setWind(Vec3 wind) = 0;
    virtual Vec3 getWind() = 0;
    virtual void setAirDensityZeroAtHeight(float height) = 0;
    virtual float getAirDensityZeroAtHeight() = 0;
    virtual std::string listProperties() = 0;

protected:
    ~IPhysicsSystem() = default;
};

// The physics node component of an object: its motion state, linked under the node of its
// parent object.
class IPhysicsNode : public IBase {
public:
    virtual const Vec3& getPositionalSpeed() const = 0;  // units per second
    virtual void setPositionalSpeed(const Vec3& speed) = 0;
    virtual void setRotationalSpeed(const Vec3& speed) = 0;
    virtual void setParent(IPhysicsNode* parent) = 0;  // null unlinks
    virtual IPhysicsNode* getParent() const = 0;
    virtual void setCompositeObject(ICompositeObject* object) = 0;
    virtual ICompositeObject* getCompositeObject() const = 0;
    virtual bool getIsMobile() const = 0;
    virtual float getDrag() const = 0;
    virtual float getMass() const = 0;
    virtual const Vec3& getInertiaModifier() const = 0;

protected:
    ~IPhysicsNode() = default;
};

// The collision response component of an object.
class IResponsePhysics : public IBase {
public:
    virtual void setDirtyCollisionLodCache() = 0;
    virtual void setDirtyNextToCheck() = 0;
    virtual void setObject(IObject* object) = 0;
    virtual IObject* getObject() const = 0;

protected:
    ~IResponsePhysics() = default;
};

class IPhysicsNodeManager : public IBase {
public:
    virtual void addPhysicsNode(IPhysicsNode* node) = 0;
    virtual void removePhysicsNode(IPhysicsNode* node) = 0;
    virtual std::string listProperties() = 0;

protected:
    ~IPhysicsNodeManager() = default;
};

class IResponsePhysicsManager : public IBase {
public:
    virtual void addObject(IObject* object) = 0;
    virtual void removeObject(IObject* object) = 0;

protected:
    ~IResponsePhysicsManager() = default;
};

// The world's physics singletons; null until created.
extern IPhysicsSystem* basicPhysicsSystem;
extern IPhysicsNodeManager* physicsNodeManager;
extern IResponsePhysicsManager* responsePhysicsManager;

}  // namespace vosk::zarn::world
