#pragma once
// Emitter templates: the name of what an emitter gives off, its switches, its random settings and
// its intensity over the emitter's life, with their script form and the pre-caching of what an
// emitter gives off.
#include <cstdint>
#include <string>

#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/GeomBase/Distributions.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EmitterTemplate = 38005;

// The two parameters of a distribution made valid for a delay, intensity or life: a negative first
// becomes 0, the second its absolute value, and the two are swapped when the first is then the
// larger.
void clipParams(float& first, float& second);
// A distribution of the kind with the two parameters clipped so, and no random sign.
RandomDistribution clippedDistribution(ContRandDist kind, float first, float second);

class EmitterTemplate : public SimpleObjectTemplate {
public:
    // Pre-cached by the template manager (flag 64).
    EmitterTemplate();
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_EmitterTemplate; }
    // Its own class id, then the simple object template's and the base template's.
    void* queryImplementation(uint32_t classId) override;
    // A new emitter from the emitters' pool; null after "mem err".
    IObject* createObject() const override;
    // One object of the template it gives off made, initialised and destroyed (a sprite particle
    // object let go first); nothing without such a template.
    void preCache() const override;
    // The simple object template's lines, then the emitter's: the child template and the start
    // rotation always, every other setting when it differs from its default (a distribution judged
    // by its kind and two values), in one write.
    bool makeScript(io::IStream* stream) override;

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
    // Kept only within 0 to 1; any other value leaves the old one.
    void setStartProbability(float p) {
        if (p >= 0.0f && p <= 1.0f) mStartProbability = p;
    }

    void setDelay(const RandomDistribution& value) { mDelay = value; }
    const RandomDistribution& getDelay() const { return mDelay; }
    void setTimeToLive(const RandomDistribution& value) { mTimeToLive = value; }
    const RandomDistribution& getTimeToLive() const { return mTimeToLive; }
    void setIntensity(const RandomDistribution& value) { mIntensity = value; }
    const RandomDistribution& getIntensity() const { return mIntensity; }
    void setRelativePositionInDof(const RandomDistribution& value) { mRelativePositionInDof = value; }
    const RandomDistribution& getRelativePositionInDof() const { return mRelativePositionInDof; }
    void setRelativePositionInUp(const RandomDistribution& value) { mRelativePositionInUp = value; }
    const RandomDistribution& getRelativePositionInUp() const { return mRelativePositionInUp; }
    void setRelativePositionInRight(const RandomDistribution& value) { mRelativePositionInRight = value; }
    const RandomDistribution& getRelativePositionInRight() const { return mRelativePositionInRight; }
    void setPositionalSpeedInDof(const RandomDistribution& value) { mPositionalSpeedInDof = value; }
    const RandomDistribution& getPositionalSpeedInDof() const { return mPositionalSpeedInDof; }
    void setPositionalSpeedInUp(const RandomDistribution& value) { mPositionalSpeedInUp = value; }
    const RandomDistribution& getPositionalSpeedInUp() const { return mPositionalSpeedInUp; }
    void setPositionalSpeedInRight(const RandomDistribution& value) { mPositionalSpeedInRight = value; }
    const RandomDistribution& getPositionalSpeedInRight() const { return mPositionalSpeedInRight; }
    void setRotationalSpeedInDof(const RandomDistribution& value) { mRotationalSpeedInDof = value; }
    const RandomDistribution& getRotationalSpeedInDof() const { return mRotationalSpeedInDof; }
    void setRotationalSpeedInUp(const RandomDistribution& value) { mRotationalSpeedInUp = value; }
    const RandomDistribution& getRotationalSpeedInUp() const { return mRotationalSpeedInUp; }
    void setRotationalSpeedInRight(const RandomDistribution& value) { mRotationalSpeedInRight = value; }
    const RandomDistribution& getRotationalSpeedInRight() const { return mRotationalSpeedInRight; }
    void setStartRotation(const RandomDistribution& value) { mStartRotation = value; }
    const RandomDistribution& getStartRotation() const { return mStartRotation; }

    void setIntensityOverTime(const OverTimeDistribution& value) { mIntensityOverTime = value; }
    const OverTimeDistribution& getIntensityOverTime() const { return mIntensityOverTime; }

    // The setters by parts. A point of the intensity curve (0 to 100, others ignored) takes the
    // absolute value; a range of points (0 <= from <= to <= 100) goes back to the curve's default.
    void setIntensityOverTime(int point, float value) { mIntensityOverTime.setValue(point, value); }
    void clearIntensityOverTime(int from, int to) { mIntensityOverTime.clearRange(from, to); }
    // Delay, intensity and life: the parameters clipped (clipParams), the random sign off whatever
    // `randomSign` says. A life whose parameters are not both above 0 is reported, and kept.
    void setIntensity(ContRandDist kind, float first, float second, bool randomSign);
    void setDelay(ContRandDist kind, float first, float second, bool randomSign);
    void setTimeToLive(ContRandDist kind, float first, float second, bool randomSign);
    // The placement and speed settings, stored as given.
#define KORRIN_EMITTER_SETTING_BY_PARTS(Name)                                       \
    void set##Name(ContRandDist kind, float first, float second, bool randomSign) { \
        m##Name = {kind, first, second, randomSign};                                \
    }
    KORRIN_EMITTER_SETTING_BY_PARTS(RelativePositionInDof)
    KORRIN_EMITTER_SETTING_BY_PARTS(RelativePositionInUp)
    KORRIN_EMITTER_SETTING_BY_PARTS(RelativePositionInRight)
    KORRIN_EMITTER_SETTING_BY_PARTS(PositionalSpeedInDof)
    KORRIN_EMITTER_SETTING_BY_PARTS(PositionalSpeedInUp)
    KORRIN_EMITTER_SETTING_BY_PARTS(PositionalSpeedInRight)
    KORRIN_EMITTER_SETTING_BY_PARTS(RotationalSpeedInDof)
    KORRIN_EMITTER_SETTING_BY_PARTS(RotationalSpeedInUp)
    KORRIN_EMITTER_SETTING_BY_PARTS(RotationalSpeedInRight)
#undef KORRIN_EMITTER_SETTING_BY_PARTS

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
    RandomDistribution mRelativePositionInUp{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mRelativePositionInRight{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mPositionalSpeedInDof{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mPositionalSpeedInUp{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mPositionalSpeedInRight{CRD_NONE, 0.0f, 0.0f, false};
    RandomDistribution mRotationalSpeedInDof{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRotationalSpeedInUp{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mRotationalSpeedInRight{CRD_NONE, 1.0f, 0.0f, false};
    RandomDistribution mStartRotation{CRD_NONE, 1.0f, 0.0f, false};
    OverTimeDistribution mIntensityOverTime{1.0f};
};

}  // namespace vosk::zarn::world
