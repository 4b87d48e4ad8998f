#pragma once
// The three collision response kinds: the rigid-body response, which turns the contacts of its
// object with the terrain, the water and other objects into position corrections, speed changes
// and friction on the object's node; the point response, which reports the earliest crossing of
// the step's path to its object; and the static response of immovable objects, which only offers
// its collision meshes to the moving objects tested against it.
#include <cstdint>
#include <vector>

#include "Engine/WorldPhysics/GroundAnswers.h"
#include "Engine/WorldPhysics/PhysicsComponentBase.h"

namespace vosk::zarn::world {

// Statistics: grid candidates gathered and collision vertices tested; only ever incremented.
extern int statCheckObjects;
extern int statCheckVectors;

// True for every material but 90, which lets projectiles through.
inline bool isSolidMaterial(int material) { return material != 90; }

// The node's positional acceleration plus its rotational acceleration crossed with the arm from
// its position to p.
Vec3 getTangentAcceleration(IPhysicsNode* node, const Pos3& p);

// Turns the rows 0 to 2 of m about its own row `axis` (0: x, 2: z) by `degrees` (limited to
// -1000..1000 after conversion to radians), by the right-hand rule; row 3 stays.
void turnAboutOwnAxis(Mat4& m, int axis, float degrees);

// An object's own transformation: the relative one below a composite parent, else the absolute.
const Mat4& ownTransformation(IObject* object);
void setOwnTransformation(IObject* object, const Mat4& m);

class ResponsePhysics final : public ChainedResponseBase<ResponsePhysics, CID_ResponsePhysics, true> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(ResponsePhysics)

    // The response as this class, told by its class id (only this class answers it); null for
    // another response or none.
    static ResponsePhysics* of(IResponsePhysics* response) {
        return response != nullptr && response->getClassID() == CID_ResponsePhysics
                   ? static_cast<ResponsePhysics*>(response)
                   : nullptr;
    }

    void reset() override;
    void impulseOn(const Vec3& relPos, const Vec3& speed, const Vec3& normal, float depth, int materialA,
                   int materialB) override;
    void solveImpulse(IPhysicsNode* node) override;
    void addFriction(IPhysicsNode* node, float, float, float, float, float, float) override;
    void checkVsTerrain(float dt) override;
    void checkObjectVsObject(IObject* vertexObject, IObject* faceObject, float dt, float scale) override;
    void setCollisionChecked(uint32_t stamp) override { mCollisionChecked = stamp; }
    uint32_t getCollisionChecked() const override { return mCollisionChecked; }
    bool getIsIntersectingTerrain(Vec3& point) const override {
        point = mTerrainIntersection;
        return mIsIntersectingTerrain;
    }
    uint8_t getPermanentGrip() const override { return mPermanentGrip; }
    void setPermanentGrip(uint8_t grip) override { mPermanentGrip = grip; }
    void setSurfacePositionalSpeed(const Vec3& speed) override { mSurfacePositionalSpeed = speed; }
    const Vec3& getSurfacePositionalSpeed() const override { return mSurfacePositionalSpeed; }
    const Vec3& getPositionalAdjusts() const override { return mPositionalAdjusts; }

    // Turns the wheel by speed / radius (degrees kept in -360..360) about its own x axis; only with
    // roll or engine grip and a geometry.
    void SpinWheel(float speed);

    // The grip of the present contacts with the static-grip bit 0x80, kept apart from the
    // permanent grip.
    uint8_t getPresentGrip() const { return mPresentGrip; }
    void setPresentGrip(uint8_t grip) { mPresentGrip = grip; }
    void setSurfaceRotationalSpeed(const Vec3& speed) { mSurfaceRotationalSpeed = speed; }
    const Vec3& getSurfaceRotationalSpeed() const { return mSurfaceRotationalSpeed; }
    float getNoCollisions() const override { return mNoCollisions; }
    const Vec3& getCollisionNormal() const { return mCollisionNormal; }
    void setCollisionNormal(const Vec3& normal) { mCollisionNormal = normal; }
    const Vec3& getCollisionNormalPositionalSpeed() const { return mCollisionNormalPositionalSpeed; }
    const Vec3& getCollisionNormalRotationalSpeed() const { return mCollisionNormalRotationalSpeed; }
    const Vec3& getSpeedChange() const { return mSpeedChange; }
    const Vec3& getRootAdjusts() const { return mRootAdjusts; }
    const Vec3& getContactOffset() const { return mContactOffset; }
    float getFriction() const { return mFriction; }
    float getElasticity() const { return mElasticity; }
    float getResistance() const { return mResistance; }
    float getWheelAngle() const { return mWheelAngle; }

private:
    void clearContacts();

    Vec3 mPositionalAdjusts{0, 0, 0};
    Vec3 mRootAdjusts{0, 0, 0};
    Vec3 mSpeedChange{0, 0, 0};
    Vec3 mSurfacePositionalSpeed{0, 0, 0};
    Vec3 mSurfaceRotationalSpeed{0, 0, 0};
    Vec3 mCollisionNormal{0, 0, 0};
    Vec3 mCollisionNormalPositionalSpeed{0, 0, 0};
    Vec3 mCollisionNormalRotationalSpeed{0, 0, 0};
    Vec3 mContactOffset{0, 0, 0};
    float mNoCollisions = 0.0f;
    float mFriction = 1.0f;
    float mElasticity = 0.0f;
    float mResistance = 0.0f;
    uint8_t mPresentGrip = 0;
    uint8_t mPermanentGrip = 0;
    uint32_t mCollisionChecked = 0;
    float mWheelAngle = 0.0f;
    Vec3 mTerrainIntersection{0, 0, 0};
    bool mIsIntersectingTerrain = false;
    // A soldier's slope factor (the contact normal's y to the fifth) and the bits of the y it was
    // taken of (1 to the fifth before the first): a normal that did not change reuses it.
    uint32_t mSlopeOfBits = 0x3F800000u;
    float mSlope = 1.0f;
    // The terrain test's answers for places that did not move.
    GroundAnswers mGroundAnswers;
    WarningPace mWarnings;
};

// The point response: it never pushes or slows its object; each step it keeps the earliest
// crossing of the object's path with terrain, water or another object's faces and reports it to
// the object.
class PointResponsePhysics final : public ResponsePhysicsBase<PointResponsePhysics, CID_PointResponsePhysics> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(PointResponsePhysics)

    void solveImpulse(IPhysicsNode* node) override;
    void checkVsTerrain(float dt) override;
    void checkObjectVsObject(IObject* pointObject, IObject* faceObject, float dt, float scale) override;
    void setCollisionChecked(uint32_t stamp) override { mCollisionChecked = stamp; }
    uint32_t getCollisionChecked() const override { return mCollisionChecked; }
    // No chain: these only report that they were called.
    void setNextToCheck(IResponsePhysics* next) override;
    void resetNextToCheck() override;
    float getNoCollisions() const override { return 1.0f; }

    // The stored hit; the best hit distance is -1 without one.
    float getBestHitDistance() const { return mBestHitDistance; }
    IObject* getHitObject() const { return mHitObject; }
    const Vec3& getHitPoint() const { return mHitPoint; }
    const Vec3& getHitNormal() const { return mHitNormal; }
    int getHitMaterial() const { return mHitMaterial; }

private:
    // Stores the hit when it lies farther from the object's present position than the stored one.
    bool keepHit(IObject* object, const Vec3& point, const Vec3& position, const Vec3& speed, const Vec3& normal,
                 int material);

    uint32_t mCollisionChecked = 0;
    float mBestHitDistance = -1.0f;
    IObject* mHitObject = nullptr;
    Vec3 mHitPoint{0, 0, 0};
    Vec3 mPositionAtHit{0, 0, 0};
    Vec3 mHitSpeed{0, 0, 0};
    Vec3 mHitNormal{0, 0, 0};
    int mOwnMaterial = 0;
    int mHitMaterial = 0;
};

// The static response: collision meshes, groups and the next-to-check chain; all its collision
// operations do nothing and its round stamp always reads 0.
class StaticResponsePhysics final
    : public ChainedResponseBase<StaticResponsePhysics, CID_StaticResponsePhysics, false> {
public:
    VOSK_PHYSICS_POOL_ALLOCATION(StaticResponsePhysics)
};

}  // namespace vosk::zarn::world
