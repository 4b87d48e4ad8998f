/*
 * Decides in each update whether the gear should be up or down, drives the rotating part towards
 * that end and plays the matching sound while it turns. The decision uses the template's
 * thresholds, the height above ground or water and the speed of an engine found further up the
 * object tree. When neither threshold pair is met, the previous decision stands.
 */
#include "Engine/WorldObjTemplVehicle/LandingGear.h"

#include <algorithm>

#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/VehiclePartSupport.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

static const zarn::world::WorldObjectBlockReservation sLandingGearBlock(sizeof(LandingGear));

IBase* LandingGearTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<LandingGearTemplate>(iid, outer);
}

void* LandingGearTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_LandingGearTemplate ? this : RotationalBundleTemplate::queryImplementation(classId);
}

IObject* LandingGearTemplate::createObject() const { return new LandingGear(this); }

bool LandingGearTemplate::makeScript(io::IStream* stream) {
    ScriptLines own;
    if (mGearDownHeight != 30.0f) own.line("ObjectTemplate.setGearDownHeight ", mGearDownHeight);
    if (mGearUpHeight != 20.0f) own.line("ObjectTemplate.setGearUpHeight ", mGearUpHeight);
    if (mGearDownEngineInput != 0.65f) own.line("ObjectTemplate.setGearDownEngineInput ", mGearDownEngineInput);
    if (mGearUpEngineInput != 0.85f) own.line("ObjectTemplate.setGearUpEngineInput ", mGearUpEngineInput);
    return writePartScript(
        stream, [this](io::IStream* buffer) { return RotationalBundleTemplate::makeScript(buffer); }, own);
}

// Starting from the current rotation keeps the first update from taking the initial pose for
// movement.
LandingGear::LandingGear(const LandingGearTemplate* t) : RotationalBundle(t), mPreviousRotation(getCurrentRotation()) {
    if (mSound) mSound->stop();
}

void LandingGear::handleUpdate(float dt, unsigned int updateMask) {
    IObjectTemplate* base = getTemplate();
    auto* t = base != nullptr
                  ? static_cast<const LandingGearTemplate*>(base->queryImplementation(CID_LandingGearTemplate))
                  : nullptr;
    if (t == nullptr) return;
    const Pos3& p = getAbsolutePosition();
    // The smaller difference measures from the higher surface: at y = 50 with ground at 30 and
    // water at 25, the altitude is 20.
    const float altitude = std::min(p.y - groundHeightAt(p.x, p.z), p.y - waterLevelAt(p.x, p.z));

    // Without an engine node this fallback always meets the engine condition for lowering. With
    // the default inputs, 0.65 is below 0.85, so such a gear never raises itself.
    float rpm = t->getGearDownEngineInput();
    if (IObject* engine = findUpByTemplateClass(this, CID_EngineTemplate))
        if (IPhysicsNode* node = engine->getPhysicsNode())
            rpm = static_cast<PhysicsEngine*>(node)->getCurrentDifferentialRPM(0.0f);

    // The default height ranges overlap between 20 and 30, where engine speed decides. At altitude
    // 25, 0.6 lowers the gear, 0.9 raises it and 0.7 changes nothing, which avoids flicker between
    // the states.
    if (altitude < t->getGearDownHeight() && rpm <= t->getGearDownEngineInput()) mGearRaised = false;
    if (altitude > t->getGearUpHeight() && rpm >= t->getGearUpEngineInput()) mGearRaised = true;
    const float lever = mGearRaised ? 1.0f : -1.0f;
    setInput(Vec3(lever, lever, lever));
    RotationalBundle::handleUpdate(dt, updateMask);

    SoundObject* up = mSound ? mSound->getChannel(0) : nullptr;
    SoundObject* down = mSound ? mSound->getChannel(1) : nullptr;
    if (up == nullptr || down == nullptr) return;
    // Compared after the base update, so a turn made in this update counts as movement.
    const bool moving = !(getCurrentRotation() == mPreviousRotation);
    if (mGearRaised) {
        if (moving) {
            up->start();
            down->stop();
        } else {
            up->stop();
        }
    } else if (moving) {
        down->start();
        up->stop();
    } else {
        down->stop();
    }
    mPreviousRotation = getCurrentRotation();
}

}  // namespace vosk::zarn::world
