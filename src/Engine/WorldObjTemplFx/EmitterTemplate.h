#pragma once
// Emitter templates: the name of what an emitter gives off, its switches, its random settings and
// its intensity over the emitter's life.
#include <cstdint>
#include <string>

#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObjTemplFx/Distributions.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EmitterTemplate = 38005;

class EmitterTemplate : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_EmitterTemplate; }
    // Its own class id, then the simple object template's and the base template's.
    void* queryImplementation(uint32_t classId) override;
    // A new emitter from the emitters' pool; null after "mem err".
    IObject* createObject() const override;

    // The name of the template the emitter gives off.
    void setTemplate(const std::string& name) { mTemplate = name; }
    const std::string& getTemplate() const { return mTemplate; }

    void setLooping(bool on) { mLooping = on; }
    bool getLooping() const { return mLooping; }
    void setStartAtCreation(bool on) { mStartAtCreation = on; }
    bool getStartAtCreation() const { return mStartAtCreation; }
    void setAddEmitterSpeed(bool on) { mAddEmitterSpeed = on; }
    bool getAddEmitterSpeed() const { return mAddEmitterSpeed; }
    void setUseCameraOrientation(bool on) { mUseCameraOrientation = on; }
    bool getUseCameraOrientation() const { return mUseCameraOrientation; }
    void setHasOverDamage(bool on) { mHasOverDamage = on; }
    bool getHasOverDamage() const { return mHasOverDamage; }
    void setNoPhysics(bool on) { mNoPhysics = on; }
    bool getNoPhysics() const { return mNoPhysics; }
    // Any value other than 0 is on.
    void setShowInFirstPerson(int value) { mShowInFirstPerson = value != 0; }
    bool getShowInFirstPerson() const { return mShowInFirstPerson; }
    void setShowInThirdPerson(int value) { mShowInThirdPerson = value != 0; }
    bool getShowInThirdPerson() const { return mShowInThirdPerson; }
    void setMoveToWaterSurface(bool on) { mMoveToWaterSurface = on; }
    bool getMoveToWaterSurface() const { return mMoveToWaterSurface; }
    void setAddChild(bool on) { mAddChild = on; }
    bool getAddChild() const { return mAddChild; }

    void setEmitterSpeedScale(float value) { mEmitterSpeedScale = value; }
    float getEmitterSpeedScale() const { return mEmitterSpeedScale; }
    void setLodDistance(float value) { mLodDistance = value; }
    float getLodDistance() const { return mLodDistance; }
    void setIntensityAtSpeed(float value) { mIntensityAtSpeed = value; }
    float getIntensityAtSpeed() const { return mIntensityAtSpeed; }
    float getStartProbability() const { return mStartProbability; }

    void setDelay(const RandomDistribution& value) { mDelay = value; }
    const RandomDistribution& getDelay() const { return mDelay; }
    void setTimeToLive(const RandomDistribution& value) { mTimeToLive = value; }
    const RandomDistribution& getTimeToLive() const { return mTimeToLive; }
    void setIntensity(const RandomDistribution& value) { mIntensity = value; }
    const RandomDistribution& getIntensity() const { return mIntensity; }
    void setRelativePositionInDof(const RandomDistribution& value) { mRelativePositionInDof = value; }
    const RandomDistribution& getRelativePositionInDof() const { return mRelativePositionInDof; }
    void setRelativePositionUp(const RandomDistribution& value) { mRelativePositionUp = value; }
    const RandomDistribution& getRelativePositionUp() const { return mRelativePositionUp; }
    void setRelativePositionRight(const RandomDistribution& value) { mRelativePositionRight = value; }
    const RandomDistribution& getRelativePositionRight() const { return mRelativePositionRight; }
    void setPositionalSpeedInDof(const RandomDistribution& value) { mPositionalSpeedInDof = value; }
    const RandomDistribution& getPositionalSpeedInDof() const { return mPositionalSpeedInDof; }
    void setPositionalSpeedUp(const RandomDistribution& value) { mPositionalSpeedUp = value; }
    const RandomDistribution& getPositionalSpeedUp() const { return mPositionalSpeedUp; }
    void setPositionalSpeedRight(const RandomDistribution& value) { mPositionalSpeedRight = value; }
    const RandomDistribution& getPositionalSpeedRight() const { return mPositionalSpeedRight; }
    void setRotationalSpeedInDof(const RandomDistribution& value) { mRotationalSpeedInDof = value; }
    const RandomDistribution& getRotationalSpeedInDof() const { return mRotationalSpeedInDof; }
    void setRotationalSpeedUp(const RandomDistribution& value) { mRotationalSpeedUp = value; }
    const RandomDistribution& getRotationalSpeedUp() const { return mRotationalSpeedUp; }
    void setRotationalSpeedRight(const RandomDistribution& value) { mRotationalSpeedRight = value; }
    const RandomDistribution& getRotationalSpeedRight() const { return mRotationalSpeedRight; }
    void setStartRotation(const RandomDistribution& value) { mStartRotation = value; }
    const RandomDistribution& getStartRotation() const { return mStartRotation; }

    void setIntensityOverTime(const OverTimeDistribution& value) { mIntensityOverTime = value; }
    const OverTimeDistribution& getIntensityOverTime() const { return mIntensityOverTime; }

private:
    std::string mTemplate;
    bool mLooping = false;
    bool mStartAtCreation = false;
    bool mAddEmitterSpeed = false;
    bool mUseCameraOrientation = false;
    bool mHasOverDamage = false;
    bool mNoPhysics = false;
    bool mShowInFirstPerson = false;
    bool mShowInThirdPerson = false;
    bool mMoveToWaterSurface = false;
    bool mAddChild = false;
    float mEmitterSpeedScale = 1.0f;
    float mLodDistance = 300.0f;
    float mIntensityAtSpeed = 0.0f;
    float mStartProbability = 1.0f;
    RandomDistribution mDelay{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mTimeToLive{CRD_NONE, 10.0f, 0.0f, false};
    RandomDistribution mIntensity{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRelativePositionInDof{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mRelativePositionUp{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mRelativePositionRight{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mPositionalSpeedInDof{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mPositionalSpeedUp{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mPositionalSpeedRight{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mRotationalSpeedInDof{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRotationalSpeedUp{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRotationalSpeedRight{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mStartRotation{CRD_NONE, 1.0f, 0.0f, false};
    OverTimeDistribution mIntensityOverTime{1.0f};
};

}  // namespace vosk::zarn::world
