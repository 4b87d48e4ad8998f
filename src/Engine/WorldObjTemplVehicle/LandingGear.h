/*
 * Splits landing gear into shared settings and state of its own. The template holds the height and
 * engine limits, which each gear looks up again in every update, so a changed limit also acts on
 * gears that already exist. A gear itself stores just its current decision and the rotation it
 * last saw.
 */
#pragma once
// Landing gear: a rotating part that raises itself when high above ground or water with the
// engine fast, and lowers itself when low with the engine slow.
#include <cstdint>

#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObjTemplVehicle/LandingGearTemplate.h"

namespace vosk::zarn::world {

class LandingGearTemplate final : public RotationalBundleTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    uint32_t getClassID() const override { return CID_LandingGearTemplate; }
    void* queryImplementation(uint32_t classId) override;
    IObject* createObject() const override;
    bool makeScript(io::IStream* stream) override;

    void setGearDownHeight(float v) { mGearDownHeight = v; }
    float getGearDownHeight() const { return mGearDownHeight; }
    void setGearUpHeight(float v) { mGearUpHeight = v; }
    float getGearUpHeight() const { return mGearUpHeight; }
    void setGearDownEngineInput(float v) { mGearDownEngineInput = v; }
    float getGearDownEngineInput() const { return mGearDownEngineInput; }
    void setGearUpEngineInput(float v) { mGearUpEngineInput = v; }
    float getGearUpEngineInput() const { return mGearUpEngineInput; }

private:
    // Lowering needs an altitude below the first height and raising one above the second, each
    // together with its engine limit further down.
    float mGearDownHeight = 30.0f;
    float mGearUpHeight = 20.0f;
    float mGearDownEngineInput = 0.65f;
    float mGearUpEngineInput = 0.85f;
};

class LandingGear final : public RotationalBundle {
public:
    // Lowered; any sound is stopped.
    explicit LandingGear(const LandingGearTemplate* objectTemplate);
    void handleUpdate(float dt, unsigned int updateMask) override;

    bool getGearRaised() const { return mGearRaised; }
    // Not a lasting override: the next update replaces the value if either pair of limits is met.
    void setGearRaised(bool raised) { mGearRaised = raised; }

protected:
    ~LandingGear() override = default;

private:
    bool mGearRaised = false;
    // Used only to tell whether the part is turning, which selects the sounds.
    Vec3 mPreviousRotation;
};

}  // namespace vosk::zarn::world
