#pragma once
// Wings: a rotating part whose pitch axis is the control surface. A share of the pitch angle (the
// flap's part of the lift) tilts the lifting plane kept in the wing's node; the node pushes the
// vehicle's topmost fixed node with the lift of the airflow (or of the water, ten times stronger)
// and, when the template asks for it, feeds a pitch input back that settles the lift at a target.
#include <cstdint>

#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldPhysics/PhysicsNode.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"

namespace vosk::zarn::world {

// The lift of a surface with the normal in the airflow, scaled by factor; the forward vector is
// not used. 0 for no airflow or airflow along the surface; the profile term peaks at 22.5 degrees
// of attack and ends at 45.
float calculateLift(const Vec3& airflow, const Vec3& forward, const Vec3& normal, float factor);

class WingTemplate final : public RotationalBundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_WingTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    void setPhysicsNodeComponent(ICompositeObject* object) const override;
    void removePhysicsNodeComponent(ICompositeObject* object) const override;
    bool makeScript(io::IStream* stream) override;

    void setWingLift(float v) { mWingLift = v; }
    float getWingLift() const { return mWingLift; }
    void setFlapLift(float v) { mFlapLift = v; }
    float getFlapLift() const { return mFlapLift; }
    void setPitchOffset(float v) { mPitchOffset = v; }
    float getPitchOffset() const { return mPitchOffset; }
    void setPositionOffset(const Vec3& v) { mPositionOffset = v; }
    const Vec3& getPositionOffset() const { return mPositionOffset; }
    // Also switches the regulator on.
    void setRegulateToLift(float v) {
        mRegulateToLift = v;
        mRegulate = true;
    }
    float getRegulateToLift() const { return mRegulateToLift; }
    bool getRegulate() const { return mRegulate; }
    void setWingToRegulatorRatio(float v) { mWingToRegulatorRatio = v; }
    float getWingToRegulatorRatio() const { return mWingToRegulatorRatio; }

    // A zero share sum is reported once per template, when a wing of it first divides by it.
    mutable bool mWarnedZeroShares = false;
    mutable bool mWarnedZeroRadius = false;

private:
    float mWingLift = 1.0f;
    float mFlapLift = 0.1f;
    float mPitchOffset = 0.0f;
    Vec3 mPositionOffset{0.0f, 0.0f, 0.0f};
    bool mRegulate = false;
    float mRegulateToLift = 4.91f;
    float mWingToRegulatorRatio = 1.0f;
};

class Wing;

class PhysicsWing final : public PhysicsNode {
public:
    PhysicsWing(const WingTemplate* objectTemplate, ICompositeObject* wing);
    void updatePhysics(float dt) override;

    // The wing's absolute orientation with the flap share of the pitch; no translation. Row 1 is
    // the lift normal, row 2 the chord.
    Mat4& getLiftingPlane() { return mLiftingPlane; }
    const Mat4& getLiftingPlane() const { return mLiftingPlane; }
    // The point the lift acts on this step.
    Pos3 getLiftPoint();

private:
    // The node is made while its wing is still being built: the wing is reached through its object.
    Wing& wing() const;

    const WingTemplate* mTemplate;
    Mat4 mLiftingPlane = Mat4::getIdentity();
};

class Wing final : public RotationalBundle {
public:
    explicit Wing(const WingTemplate* objectTemplate);

    void handleUpdate(float dt, unsigned int updateMask) override;
    void handleMessage(TemplateMessage message, IPlayer* player) override;

    // The lift of the wing turned by `pitchDegrees` about its x axis in the same airflow.
    float calculateNeutralLift(const Vec3& airflow, float pitchDegrees, float factor) const;

    void setLiftRegulatedInput(float v) { mLiftRegulatedInput = v; }
    float getLiftRegulatedInput() const { return mLiftRegulatedInput; }
    void setWingLift(float v) { mWingLift = v; }
    float getWingLift() const { return mWingLift; }
    void setFlapLift(float v) { mFlapLift = v; }
    float getFlapLift() const { return mFlapLift; }
    const WingTemplate* getWingTemplate() const;

protected:
    ~Wing() override = default;

private:
    float mLiftRegulatedInput = 0.0f;
    float mWingLift;
    float mFlapLift;
};

}  // namespace vosk::zarn::world
