#pragma once
// The physics system, the physics node and collision response components of world objects, and
// the two managers that step and collide them.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::zarn::geom {
class IVectorCollider;
class ICollisionMesh;
}  // namespace vosk::zarn::geom

namespace vosk::zarn::world {

class IObject;
class ICompositeObject;

inline constexpr uint32_t IID_IPhysicsSystem = 50130;
inline constexpr uint32_t CID_BasicPhysicsSystem = 50131;
inline constexpr uint32_t IID_IPhysicsNode = 50210;
inline constexpr uint32_t CID_PhysicsNode = 50211;
inline constexpr uint32_t IID_IResponsePhysics = 50220;
inline constexpr uint32_t CID_ResponsePhysics = 50221;
inline constexpr uint32_t CID_PointResponsePhysics = 50222;
inline constexpr uint32_t CID_StaticResponsePhysics = 50223;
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

class IEngineFeedback;
class ISpringFeedback;

// Counts the changes of the objects the physics nodes keep (setCompositeObject): a copy of a node
// list's owners holds while it stays.
inline uint32_t physicsNodeOwnerChanges = 0;

// The physics node component of an object: its linear and angular motion and what is gathered
// during a step (accelerations, speed changes, frictions), integrated once per simulation step
// into its object's position and orientation. Positions and orientations are the object's own;
// the node reads and writes them through the object. Vectors are world-space; speeds are per
// second, angular speeds in radians per second. The node hierarchy is that of the objects.
class IPhysicsNode : public IBase {
public:
    // The node's object where its class keeps it there (and sets mKeepsObjectRecord), so that a
    // walk over many nodes reads it without a call each; a class that does not keeps it null and
    // the walk asks getCompositeObject.
    ICompositeObject* mObjectRecord = nullptr;
    bool mKeepsObjectRecord = false;

    virtual void setCompositeObject(ICompositeObject* object) = 0;
    virtual ICompositeObject* getCompositeObject() const = 0;
    virtual void setParent(IPhysicsNode* parent) = 0;
    virtual IPhysicsNode* getParent() const = 0;
    virtual float getBoundingRadius() const = 0;
    virtual const Mat4& getAbsoluteTransformation() const = 0;
    virtual void setAbsoluteTransformation(const Mat4& transformation) = 0;
    virtual const Mat4& getRelativeTransformation() const = 0;
    virtual const Pos3& getAbsolutePosition() const = 0;
    virtual void setAbsolutePosition(const Pos3& position) = 0;
    virtual const Vec3& getRelativePosition() const = 0;
    virtual const Vec3& getPositionalSpeed() const = 0;
    virtual const Vec3& getRotationalSpeed() const = 0;
    virtual void setPositionalSpeed(const Vec3& speed) = 0;
    virtual void setRotationalSpeed(const Vec3& speed) = 0;
    virtual void addPositionalSpeed(const Vec3& speed) = 0;
    virtual void addRotationalSpeed(const Vec3& speed) = 0;
    virtual void setPositionalAcceleration(const Vec3& acceleration) = 0;
    virtual void setRotationalAcceleration(const Vec3& acceleration) = 0;
    virtual void setPositionalFriction(const Vec3& friction) = 0;
    virtual void setRotationalFriction(const Vec3& friction) = 0;
    virtual void addSpeedAtAbsolutePosition(const Pos3& position, const Vec3& speed) = 0;
    virtual void addSpeedAtRelativePosition(const Vec3& offset, const Vec3& speed) = 0;
    virtual void addAccelerationAtAbsolutePosition(const Pos3& position, const Vec3& acceleration) = 0;
    virtual void addAccelerationAtRelativePosition(const Vec3& offset, const Vec3& acceleration) = 0;
    virtual void addFrictionAtAbsolutePosition(const Pos3& position, const Vec3& friction) = 0;
    // The velocity of a point moving with the node's body.
    virtual Vec3 getTangentSpeed(const Pos3& position) = 0;
    virtual const Vec3& getPositionalAcceleration() const = 0;
    virtual const Vec3& getRotationalAcceleration() const = 0;
    virtual const Vec3& getPositionalFriction() const = 0;
    virtual const Vec3& getRotationalFriction() const = 0;
    virtual void setDragOffset(const Vec3& offset) = 0;
    virtual const Vec3& getDragOffset() const = 0;
    // One simulation step of `time` seconds.
    virtual void updatePhysics(float time) = 0;
    virtual void setDrag(float drag) = 0;
    virtual float getDrag() const = 0;
    virtual void setMass(float mass) = 0;
    virtual float getMass() const = 0;
    virtual void setCenterOfMassOffset(const Vec3& offset) = 0;
    virtual const Vec3& getCenterOfMassOffset() const = 0;
    virtual void setInertiaModifier(const Vec3& modifier) = 0;
    virtual const Vec3& getInertiaModifier() const = 0;
    virtual void setGravityModifier(float modifier) = 0;
    virtual void setHasSeparatePhysicsUpdate(bool separate) = 0;
    virtual bool getHasSeparatePhysicsUpdate() const = 0;
    virtual void setUnderWater(float depth) = 0;
    virtual float getUnderWater() const = 0;
    // Zeroes the motion and what was gathered for the step.
    virtual void reset() = 0;
    // Asleep while the sleepiness is 0 or less; a negative sleepiness holds the node asleep.
    virtual bool isSleeping() const = 0;
    virtual void setIsSleeping() = 0;
    virtual void setIsAwake() = 0;
    virtual void setSleepiness(int sleepiness) = 0;
    virtual int getSleepiness() const = 0;
    virtual bool getIsMobile() const = 0;
    virtual bool getIsPoint() const = 0;
    // The node as a vehicle's engine and as a wheel's spring, reached without a cross cast; null
    // for any other node. A class with that face answers itself.
    virtual IEngineFeedback* getEngineFeedback() { return nullptr; }
    virtual ISpringFeedback* getSpringFeedback() { return nullptr; }

protected:
    ~IPhysicsNode() = default;
};

class IResponsePhysics;

// Counts the changes of the response lists (an entry joining or leaving one) and of the owners the
// response classes keep (setObject): a copy of a list's order and owners holds while it stays.
inline uint32_t responseListChanges = 0;

// An intrusive doubly linked list of responses through their prev and next links; it owns
// nothing, and removing an entry leaves the entry's own links as they were.
struct ResponsePhysicsList {
    IResponsePhysics* head = nullptr;
    IResponsePhysics* tail = nullptr;
};

// The collision response component of an object: it finds where the object touches the terrain,
// the water and other objects, tells the objects, and turns the contacts into position
// corrections, speed changes and friction on the object's physics node. The response physics
// manager drives it once per simulation step.
class IResponsePhysics : public IBase {
public:
    virtual void setObject(IObject* object) = 0;
    virtual IObject* getObject() const = 0;
    // Clears the contacts gathered so far.
    virtual void reset() = 0;
    // Records one contact: relPos from the object's position, the speed at the contact relative to
    // what was hit, the normal pointing away from what was hit, and depth <= 0 below its surface.
    virtual void impulseOn(const Vec3& relPos, const Vec3& speed, const Vec3& normal, float depth, int materialA,
                           int materialB) = 0;
    // Applies the contacts recorded on the object's own node.
    virtual void solveImpulse(IPhysicsNode* node) = 0;
    // Friction and traction of the step's contacts, then the contact data is emptied; the six
    // floats are not used.
    virtual void addFriction(IPhysicsNode* node, float, float, float, float, float, float) = 0;
    // The terrain and water test of one step.
    virtual void checkVsTerrain(float dt) = 0;
    // The round stamp of the manager's collision pass that last tested the object.
    virtual void setCollisionChecked(uint32_t stamp) = 0;
    virtual uint32_t getCollisionChecked() const = 0;
    virtual void addToCollisionGroup(uint32_t bits) = 0;
    virtual void removeFromCollisionGroup(uint32_t bits) = 0;
    virtual uint32_t getCollisionGroups() const = 0;
    // The next-to-check chain of a root: its own response, then those of its parts.
    virtual void setDirtyNextToCheck() = 0;
    virtual IResponsePhysics* getNextToCheck() = 0;
    virtual IResponsePhysics* getSimpleNextToCheck() = 0;
    virtual void setNextToCheck(IResponsePhysics* next) = 0;
    virtual void resetNextToCheck() = 0;
    virtual bool shouldCheckCollision() = 0;
    // Forget the cached collision meshes.
    virtual void setDirtyCollisionLodCache() = 0;
    virtual geom::IVectorCollider* getFaceCollision(unsigned char lod) = 0;
    virtual geom::ICollisionMesh* getVertexCollision(unsigned char lod) = 0;
    // Tests the vertices of vertexObject against the faces of faceObject; `scale` is the share.
    virtual void checkObjectVsObject(IObject* vertexObject, IObject* faceObject, float dt, float scale) = 0;
    virtual uint32_t getClassID() const = 0;
    // True when the object reached into the terrain this step; the point is where.
    virtual bool getIsIntersectingTerrain(Vec3& point) const = 0;
    virtual uint8_t getPermanentGrip() const = 0;
    virtual void setPermanentGrip(uint8_t grip) = 0;
    virtual void setSurfacePositionalSpeed(const Vec3& speed) = 0;
    virtual const Vec3& getSurfacePositionalSpeed() const = 0;
    virtual const Vec3& getPositionalAdjusts() const = 0;
    // The contacts the collision response counts this step (0: none).
    virtual float getNoCollisions() const = 0;
    // The response of the object's root.
    virtual IResponsePhysics* getRootResponse() const = 0;

    // The manager's lists. Appending to a list whose tail has a successor, or removing an entry
    // whose links do not fit the list, answers false and leaves the list as it was.
    bool pushBackOnList(ResponsePhysicsList& list);
    bool removeFromList(ResponsePhysicsList& list);
    IResponsePhysics* getListPrev() const { return mListPrev; }
    IResponsePhysics* getListNext() const { return mListNext; }
    // The object getObject answers, read without a call where the class keeps it here (the
    // response classes' setObject does); a class that answers in a getter of its own leaves it null.
    IObject* objectOf() const { return mObjectRecord != nullptr ? mObjectRecord : getObject(); }
    // Whether objectOf reads the owner kept here (set by the class's setObject).
    bool keepsObjectRecord() const { return mObjectRecord != nullptr; }

protected:
    ~IResponsePhysics() = default;

    IResponsePhysics* mListPrev = nullptr;
    IResponsePhysics* mListNext = nullptr;
    IObject* mObjectRecord = nullptr;
};

// What the collision response asks of a vehicle's engine node and tells it about a wheel's load.
class IEngineFeedback {
public:
    virtual float getCurrentRatio() const = 0;
    virtual float getCurrentDifferentialRPM(float side) const = 0;
    virtual float feedbackLoop(Vec3 force, const Vec3& direction) = 0;
    virtual bool getBreak() const = 0;
    virtual float getClutch() const = 0;

protected:
    ~IEngineFeedback() = default;
};

// What the collision response tells a spring node about the engine's feedback.
class ISpringFeedback {
public:
    virtual void feedbackLoop(float feedback) = 0;

protected:
    ~ISpringFeedback() = default;
};

class IPhysicsNodeManager : public IBase {
public:
    virtual void addPhysicsNode(IPhysicsNode* node) = 0;
    virtual void removePhysicsNode(IPhysicsNode* node) = 0;
    // Steps every listed node, or only `only` when it is given; the integer is not used.
    virtual void update(float time, int unused, IPhysicsNode* only) = 0;
    virtual std::string listProperties() = 0;

protected:
    ~IPhysicsNodeManager() = default;
};

class IResponsePhysicsManager : public IBase {
public:
    virtual void addObject(IObject* object) = 0;
    virtual void removeObject(IObject* object) = 0;
    // Collision response for `single` (unless its flag 0x1 is set or 0x200 clear), or for the
    // step's objects without it.
    virtual void update(float dt, IObject* single) = 0;
    // Starts a new collision round: no response carries the current round's stamp.
    virtual void reset() = 0;
    // The next part-object test gathers its neighbours from the grid again.
    virtual void resetCachedCollisionObjects() = 0;
    // The terrain's vector collider, or null without a terrain.
    virtual geom::IVectorCollider* getTerrainVectorCollider() = 0;

protected:
    ~IResponsePhysicsManager() = default;
};

// The world's physics singletons; null until created.
extern IPhysicsSystem* basicPhysicsSystem;
extern IPhysicsNodeManager* physicsNodeManager;
extern IResponsePhysicsManager* responsePhysicsManager;

}  // namespace vosk::zarn::world
