#pragma once
// Floating bundles: hulls. The node lifts the parent by buoyancy while the hull is below the water
// surface, damps its vertical motion, follows a wanted depth set by the bundle's pitch angle and
// sinks at a constant rate after damage.
#include <cstdint>

#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"

namespace vosk::zarn::world {

class FloatingBundleTemplate final : public RotationalBundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_FloatingBundleTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    // The node takes the template's lifts.
    void setPhysicsNodeComponent(ICompositeObject* object) const override;
    void removePhysicsNodeComponent(ICompositeObject* object) const override;
    // The rotational bundle template's lines, then the hull's five settings.
    bool makeScript(io::IStream* stream) override;

    void setWaterHeight(float v) { mWaterHeight = v; }
    float getWaterHeight() const { return mWaterHeight; }
    void setHullHeight(float v) { mHullHeight = v; }
    float getHullHeight() const { return mHullHeight; }
    void setFloatMaxLift(float v) { mFloatMaxLift = v; }
    float getFloatMaxLift() const { return mFloatMaxLift; }
    void setFloatMinLift(float v) { mFloatMinLift = v; }
    float getFloatMinLift() const { return mFloatMinLift; }
    void setDragModifier(float v) { mDragModifier = v; }
    float getDragModifier() const { return mDragModifier; }
    void setSinkingSpeedMod(float v) { mSinkingSpeedMod = v; }
    float getSinkingSpeedMod() const { return mSinkingSpeedMod; }

    mutable bool mWarnedZeroHull = false;

private:
    float mWaterHeight = 0.0f;
    float mHullHeight = 1.0f;
    float mFloatMaxLift = 10.0f;
    float mFloatMinLift = 10.0f;
    float mDragModifier = 400.0f;
    float mSinkingSpeedMod = 1.0f;
};

class PhysicsFloatingBundle final : public PhysicsNode {
public:
    PhysicsFloatingBundle(const FloatingBundleTemplate* objectTemplate, ICompositeObject* hull);
    void updatePhysics(float dt) override;

    void setWantedDepth(float v) { mWantedDepth = v; }
    float getWantedDepth() const { return mWantedDepth; }
    void setFloatMaxLift(float v) { mFloatMaxLift = v; }
    float getFloatMaxLift() const { return mFloatMaxLift; }
    void setFloatMinLift(float v) { mFloatMinLift = v; }
    float getFloatMinLift() const { return mFloatMinLift; }
    void setSinkingSpeed(float v) { mSinkingSpeed = v; }
    float getSinkingSpeed() const { return mSinkingSpeed; }
    float getSunkDepth() const { return mSunkDepth; }

private:
    const FloatingBundleTemplate* mTemplate;
    float mWantedDepth = 0.0f;
    float mFloatMaxLift = 0.0f;
    float mFloatMinLift = 0.0f;
    float mSunkDepth = 0.0f;
    float mSinkingSpeed = 0.0f;
};

class FloatingBundle final : public RotationalBundle {
public:
    explicit FloatingBundle(const FloatingBundleTemplate* objectTemplate);
    void handleUpdate(float dt, unsigned int updateMask) override;
    // Only damage (18 to 20, when the armour tells of it); the rotational bundle's handling is not
    // called.
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    float getWantedDepth() const { return mWantedDepth; }

protected:
    ~FloatingBundle() override = default;

private:
    const FloatingBundleTemplate* getFloatingTemplate() const;
    float mWantedDepth = 0.0f;
};

}  // namespace vosk::zarn::world
