// Sprite particle templates with their settings and script form, and the sprite particle objects'
// construction and update.
#include "Engine/WorldObjTemplFx/SpriteParticle.h"

#include <sstream>

#include "Engine/GeomBase/ParticleSystem.h"
#include "Engine/WorldObjTemplFx/EffectScriptLines.h"

namespace vosk::zarn::world {

// ---- Template -------------------------------------------------------------------------------------

SpriteParticleNewTemplate::SpriteParticleNewTemplate() : mParticleSystemTemplate(new geom::ParticleSystemTemplate()) {
    // The first argument lists flags to set and the second flags to clear, so this adds the
    // pre-cache flag and takes nothing away.
    updateFlags(OTFPreCacheObject, 0);
}

// Gives back the one reference held since construction. Whoever keeps the pointer from
// getParticleSystemTemplate past this point needs a reference of its own.
SpriteParticleNewTemplate::~SpriteParticleNewTemplate() {
    if (mParticleSystemTemplate != nullptr) mParticleSystemTemplate->release();
}

// The count goes into a local because the member no longer exists after delete this. It starts at
// 1 for the creator: one addRef makes 2, the first release then answers 1, and the second answers
// 0 and deletes the template.
int32_t SpriteParticleNewTemplate::release() {
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

void* SpriteParticleNewTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_SpriteParticleNewTemplate ? this : ObjectTemplate::queryImplementation(classId);
}

// The settings kept in the particle system template as they are.
#define KORRIN_SPRITE_SETTING(Type, Name)                                                                \
    void SpriteParticleNewTemplate::set##Name(Type value) { mParticleSystemTemplate->set##Name(value); } \
    Type SpriteParticleNewTemplate::get##Name() const { return mParticleSystemTemplate->get##Name(); }
// Each line makes a setter and a getter that pass straight through, without checking or clipping:
// the first gives setHasCollisionPhysics(bool) and getHasCollisionPhysics(). Type serves as both
// parameter and result, so a distribution's getter returns a reference and the caller must copy
// the value to keep it beyond the template's life.
KORRIN_SPRITE_SETTING(bool, HasCollisionPhysics)
KORRIN_SPRITE_SETTING(bool, HasResponsePhysics)
KORRIN_SPRITE_SETTING(const RandomDistribution&, TimeToLive)
KORRIN_SPRITE_SETTING(const RandomDistribution&, Size)
KORRIN_SPRITE_SETTING(const RandomDistribution&, GravityModifier)
KORRIN_SPRITE_SETTING(const RandomDistribution&, Drag)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, SizeOverTime)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, GravityModifierOverTime)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, DragOverTime)
KORRIN_SPRITE_SETTING(bool, TurnsInMovingDirection)
KORRIN_SPRITE_SETTING(const RandomDistribution&, InitRotation)
KORRIN_SPRITE_SETTING(const RandomDistribution&, XYSizeRatio)
KORRIN_SPRITE_SETTING(const RandomDistribution&, RotationSpeed)
KORRIN_SPRITE_SETTING(const RandomDistribution&, InitAnimationFrame)
KORRIN_SPRITE_SETTING(const RandomDistribution&, AnimationSpeed)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, XYSizeRatioOverTime)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, RotationSpeedOverTime)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, AnimationSpeedOverTime)
KORRIN_SPRITE_SETTING(const OverTimeVec4Distribution&, ColorRGBAOverTime)
KORRIN_SPRITE_SETTING(const RandomDistribution&, AlphaTestRef)
KORRIN_SPRITE_SETTING(const OverTimeDistribution&, AlphaTestRefOverTime)
KORRIN_SPRITE_SETTING(bool, HasStaticColor)
#undef KORRIN_SPRITE_SETTING

const std::string& SpriteParticleNewTemplate::getTexture() const { return mParticleSystemTemplate->getTexture(); }

// This setter can be the call that builds the particle system template, so its place among the
// other settings matters: a time to live of 1/2 set before the build ends as 1/1, while one set
// after it stays 1/2.
void SpriteParticleNewTemplate::setUseUVRotation(bool on) { mParticleSystemTemplate->setUseUVRotation(on); }
bool SpriteParticleNewTemplate::getUseUVRotation() const { return mParticleSystemTemplate->getUseUVRotation(); }

// A blend factor can trigger the same build as the UV rotation, with the same effect on a time to
// live set earlier.
void SpriteParticleNewTemplate::setSrcBlendMode(rend::BlendMode mode) {
    mParticleSystemTemplate->setSrcBlendMode(mode);
}
rend::BlendMode SpriteParticleNewTemplate::getSrcBlendMode() const {
    return mParticleSystemTemplate->getSrcBlendMode();
}
void SpriteParticleNewTemplate::setDestBlendMode(rend::BlendMode mode) {
    mParticleSystemTemplate->setDestBlendMode(mode);
}
rend::BlendMode SpriteParticleNewTemplate::getDestBlendMode() const {
    return mParticleSystemTemplate->getDestBlendMode();
}

// The clamp keeps the unsigned getter below meaningful: a stored -1 would read back as 4294967295
// and pass makeScript's test for more than one frame.
void SpriteParticleNewTemplate::setNumAnimationFrames(int32_t count) {
    mParticleSystemTemplate->setNumAnimationFrames(count < 0 ? 0 : count);
}
uint32_t SpriteParticleNewTemplate::getNumAnimationFrames() const {
    return static_cast<uint32_t>(mParticleSystemTemplate->getNumAnimationFrames());
}

using effect_script::writeIfMarked;
using effect_script::writeLine;
using effect_script::writeSwitch;

namespace {

// A distribution of kind CRD_NONE whose first value is `value`; the rest is not looked at.
bool isFixed(const RandomDistribution& value, float fixed) {
    // The comparison is exact, so 10.5 against 10 counts as changed, and so does a uniform
    // distribution starting at 10, because its kind differs.
    return value.getKind() == CRD_NONE && value.getFirst() == fixed;
}

void writeUnlessFixed(std::ostream& out, const char* name, const RandomDistribution& value, float fixed) {
    if (!isFixed(value, fixed)) writeLine(out, name, value);
}

}  // namespace

// The base lines go to the stream first; the settings are gathered in memory and follow as one
// text. The order of the lines is part of the result, since reading some of them changes settings
// read earlier.
bool SpriteParticleNewTemplate::makeScript(io::IStream* stream) {
    if (!ObjectTemplate::makeScript(stream)) return false;
    const geom::ParticleSystemTemplate& p = *mParticleSystemTemplate;
    std::ostringstream out;
    writeSwitch(out, "hasCollisionPhysics", p.getHasCollisionPhysics());
    writeSwitch(out, "hasResponsePhysics", p.getHasResponsePhysics());
    writeUnlessFixed(out, "timeToLive", p.getTimeToLive(), 10.0f);
    writeUnlessFixed(out, "size", p.getSize(), 1.0f);
    writeUnlessFixed(out, "gravityModifier", p.getGravityModifier(), 1.0f);
    writeUnlessFixed(out, "drag", p.getDrag(), 0.0f);
    writeIfMarked(out, "sizeOverTime", p.getSizeOverTime());
    writeIfMarked(out, "gravityModifierOverTime", p.getGravityModifierOverTime());
    writeIfMarked(out, "dragOverTime", p.getDragOverTime());
    // setTexture keeps nothing, so the name is whatever the particle system template itself holds.
    // Without a name the mip-map switch is not written either, even when it is off.
    if (!p.getTexture().empty()) {
        writeLine(out, "texture", p.getTexture());
        if (!mUseMipMaps) writeLine(out, "useMipMaps", '0');
    }
    writeSwitch(out, "turnsInMovingDirection", p.getTurnsInMovingDirection());
    writeLine(out, "initRotation", p.getInitRotation());
    writeSwitch(out, "useUVRotation", p.getUseUVRotation());
    writeUnlessFixed(out, "XYSizeRatio", p.getXYSizeRatio(), 1.0f);
    // Source alpha here and inverse source alpha below are taken as the starting factors, so only
    // a departure from them costs a line.
    if (p.getSrcBlendMode() != rend::BMSourceAlpha)
        writeLine(out, "srcBlendMode", rend::getBlendModeName(p.getSrcBlendMode()));
    if (p.getDestBlendMode() != rend::BMInvSourceAlpha)
        writeLine(out, "destBlendMode", rend::getBlendModeName(p.getDestBlendMode()));
    // Read back, the first UV-rotation or blend-factor line builds the particle system template,
    // which sets the time to live's second value to its first and clears its flag. A time to live
    // given after the build would come back changed: it is written again after those lines.
    const RandomDistribution& timeToLive = p.getTimeToLive();
    // Repeats the conditions of the lines that trigger the build. Another setting whose reading
    // builds the template has to be added here too, or the time to live would not be restored
    // after it.
    const bool buildsOnReading = p.getUseUVRotation() || p.getSrcBlendMode() != rend::BMSourceAlpha ||
                                 p.getDestBlendMode() != rend::BMInvSourceAlpha;
    // A uniform 1/2 would be read back as 1/1, so it is repeated. A value whose second number
    // equals its first and whose flag is clear survives the build unchanged, and a plain 10 had no
    // line in the first place.
    if (buildsOnReading && !isFixed(timeToLive, 10.0f) &&
        (timeToLive.getSecond() != timeToLive.getFirst() || timeToLive.getFlag()))
        writeLine(out, "timeToLive", timeToLive);
    writeUnlessFixed(out, "rotationSpeed", p.getRotationSpeed(), 1.0f);
    writeIfMarked(out, "XYSizeRatioOverTime", p.getXYSizeRatioOverTime());
    writeIfMarked(out, "rotationSpeedOverTime", p.getRotationSpeedOverTime());
    writeLine(out, "colorRGBAOverTime", p.getColorRGBAOverTime());
    writeUnlessFixed(out, "alphaTestRef", p.getAlphaTestRef(), 0.0f);
    writeIfMarked(out, "alphaTestRefOverTime", p.getAlphaTestRefOverTime());
    writeSwitch(out, "hasStaticColor", p.getHasStaticColor());
    // With 0 or 1 frames there is nothing to animate, so the start frame, the speed and its curve
    // are left out of the script even if they were set.
    if (getNumAnimationFrames() > 1) {
        writeLine(out, "numAnimationFrames", getNumAnimationFrames());
        writeLine(out, "initAnimationFrame", p.getInitAnimationFrame());
        writeLine(out, "animationSpeed", p.getAnimationSpeed());
        writeIfMarked(out, "animationSpeedOverTime", p.getAnimationSpeedOverTime());
    }
    return writeScriptText(stream, out.str());
}

// ---- Objects --------------------------------------------------------------------------------------

SpriteParticleNew::SpriteParticleNew(const SpriteParticleNewTemplate* objectTemplate) : Object(objectTemplate) {
    mRadiusRecord = nullptr;  // the radius is this class's own (a base getter run while building published its)
    mBoundingRadius = 1.0f;
    // The cast is unchecked and relies on the template making particle systems only. A null result
    // stays null, which is why the methods below test the pointer.
    mParticleSystem = static_cast<geom::ParticleSystem*>(objectTemplate->getParticleSystemTemplate()->createGeometry());
    setComponent(geom::IID_IGeometry, mParticleSystem);
    updateFlags(OFIsDynamic, 0);
}

// Emptiness is tested twice because the update itself can end the last particle. An object already
// let go then removes itself in this same call; one not let go stays until its next update takes
// it off the list.
void SpriteParticleNew::handleUpdate(float timeStep, unsigned int) {
    if (mParticleSystem == nullptr) return;
    if (mParticleSystem->getNumParticlesInParticleSystem() != 0) {
        // The system is advanced first, so the transformation and radius copied below belong to
        // this step and not the one before.
        mParticleSystem->update(timeStep);
        setAbsoluteTransformation(mParticleSystem->getAbsoluteTransformation());
        mBoundingRadius = mParticleSystem->getRadius();
        updateFlags(OFIsVisible | OFIsInGrid, 0);
    } else {
        updateFlags(0, OFIsVisible | OFIsInGrid | OFHasUpdate);
    }
    if (mRemoveWhenEmpty && mParticleSystem->getNumParticlesInParticleSystem() == 0) {
        // This returns only the reference from creation; the geometry slot has its own. With the
        // pointer cleared, later calls to handleUpdate and addParticle do nothing.
        mParticleSystem->release();
        destroy();
        mParticleSystem = nullptr;
    }
}

// Only hands the particle on: an object that went off the update list while empty is not put back
// by this, so the caller has to do that.
void SpriteParticleNew::addParticle(const Vec3& position, const Vec3& velocity, float value) {
    if (mParticleSystem != nullptr) mParticleSystem->addParticle(position, velocity, value);
}

}  // namespace vosk::zarn::world
