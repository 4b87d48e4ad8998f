// Emitter templates' setters, pre-caching and script form, and the emitters' start and stop, life
// and emission interval.
#include "Engine/WorldObjTemplFx/Emitter.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EffectIntensityScale.h"
#include "Engine/WorldObjTemplFx/EffectScriptLines.h"
#include "Engine/WorldObjTemplFx/SpriteParticle.h"

namespace vosk::zarn::world {

namespace {

// Carries an emitter template's settings into running emitters and out again as script text.
// Message 0 draws delay and life from the template, resets the age and switches updates on once
// the template to give off is found; message 1 switches them off, then readies a looping emitter
// for another run or ends one without a parent. calcInvItensity divides by the life those steps
// leave behind, so a start has to come before it. An emitter's teardown first releases the sprite
// particle object it feeds, which can outlive it.
const char* const kEmitterSource = "Engine/WorldObjTemplFx/Emitter";
// Below this an intensity-at-speed divisor, or a rate, counts as zero.
constexpr float kEmitterEpsilon = 1.1920929e-7f;
// The interval for a rate of about zero, and the rate that stands for one that is not finite.
constexpr float kEmitterLongestInterval = 100.0f;

// Whether the distribution is the default of kind CRD_NONE with these two values; the flag is not
// looked at.
bool isDefaultDistribution(const RandomDistribution& value, float first, float second) {
    // The comparison is exact, so a value even slightly off the default still gets its script
    // line.
    return value.getKind() == CRD_NONE && value.getFirst() == first && value.getSecond() == second;
}

void writeUnlessDefault(std::ostream& out, const char* name, const RandomDistribution& value, float first,
                        float second) {
    if (!isDefaultDistribution(value, first, second)) effect_script::writeLine(out, name, value);
}

}  // namespace

// ---- Template -------------------------------------------------------------------------------------

void clipParams(float& first, float& second) {
    // Leaves 0 <= first <= second: -3 and -4 become 0 and 4, while 5 and 2 become 2 and 5. The
    // swap comes last because it has to compare the corrected values.
    if (first < 0.0f) first = 0.0f;
    second = std::fabs(second);
    if (first > second) std::swap(first, second);
}

EmitterTemplate::EmitterTemplate() { updateFlags(OTFPreCacheObject, 0); }

// Takes its numbers by value, so the clipping never reaches the caller's variables. The
// random-sign flag is stored as false.
RandomDistribution clippedDistribution(ContRandDist kind, float first, float second) {
    clipParams(first, second);
    return {kind, first, second, false};
}

// The unnamed bool is dropped, so a caller's random-sign flag has no effect here; the overload
// that takes a whole distribution is the one that keeps it.
void EmitterTemplate::setIntensity(ContRandDist kind, float first, float second, bool) {
    mIntensity = clippedDistribution(kind, first, second);
}

void EmitterTemplate::setDelay(ContRandDist kind, float first, float second, bool) {
    mDelay = clippedDistribution(kind, first, second);
}

// The value is stored before it is checked, so a rejected one stays in place after the message.
// The bounds are read back because clipping may have changed or swapped them: 5 and 0 are kept as
// 0 and 5, and the zero is reported.
void EmitterTemplate::setTimeToLive(ContRandDist kind, float first, float second, bool) {
    mTimeToLive = clippedDistribution(kind, first, second);
    first = mTimeToLive.getFirst();
    second = mTimeToLive.getSecond();
    if (!(first > 0.0f && second > 0.0f))
        Debug::constdebug(DTAssert, kEmitterSource, 782, "param1 > 0.0f && param2 > 0.0f")
            << "Invalid timeToLive value set to emitter template \"" << getName() << "\"! timeToLive can't be zero!";
}

// Makes one object of the child template, initialises it and destroys it at once. An empty name, a
// missing manager, an unknown template or a failed creation ends the attempt quietly.
void EmitterTemplate::preCache() const {
    if (mTemplate.empty() || objectTemplateManager == nullptr) return;
    const IObjectTemplate* child = objectTemplateManager->getTemplate(mTemplate);
    if (child == nullptr) return;
    IObject* object = child->createObject();
    if (object == nullptr) return;
    object->init();
    // A sprite particle object has to give up its particle system before it is destroyed, as in
    // the emitter's own teardown.
    if (child->getClassID() == CID_SpriteParticleNewTemplate) {
        if (auto* sprite = dynamic_cast<SpriteParticleNew*>(object)) sprite->removeParticleSystem();
        object->updateFlags(OFHasUpdate, 0);
    }
    object->destroy();
}

bool EmitterTemplate::makeScript(io::IStream* stream) {
    using effect_script::writeLine;
    using effect_script::writeSwitch;
    // The base class writes first; if it fails, none of the emitter's lines are added.
    if (!SimpleObjectTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    writeLine(out, "template", mTemplate);
    writeSwitch(out, "looping", mLooping);
    writeSwitch(out, "startAtCreation", mStartAtCreation);
    // The scale is written only along with its switch, so a scale set while the switch is off does
    // not reach the script.
    if (mAddEmitterSpeed) {
        writeLine(out, "addEmitterSpeed", '1');
        writeLine(out, "emitterSpeedScale", double(mEmitterSpeedScale));
    }
    if (mStartProbability != 1.0f) writeLine(out, "startProbability", double(mStartProbability));
    if (mLodDistance != 300.0f) writeLine(out, "lodDistance", double(mLodDistance));
    // A line is left out when the value equals the pair given here, so these pairs must match what
    // a new template starts with, or a script read back would give different settings. Note that
    // the rotational speeds below use 1 and 0, the positional ones 0 and 0.
    writeUnlessDefault(out, "delay", mDelay, 0.0f, 0.0f);
    writeUnlessDefault(out, "timeToLive", mTimeToLive, 10.0f, 0.0f);
    writeUnlessDefault(out, "intensity", mIntensity, 1.0f, 0.0f);
    effect_script::writeIfMarked(out, "intensityOverTime", mIntensityOverTime);
    // Spelt with a capital I; the console finds commands whatever their letter case.
    if (mIntensityAtSpeed != 0.0f) writeLine(out, "IntensityAtSpeed", double(mIntensityAtSpeed));
    writeSwitch(out, "useCameraOrientation", mUseCameraOrientation);
    writeUnlessDefault(out, "relativePositionInDof", mRelativePositionInDof, 0.0f, 0.0f);
    writeUnlessDefault(out, "relativePositionInUp", mRelativePositionInUp, 0.0f, 0.0f);
    writeUnlessDefault(out, "relativePositionInRight", mRelativePositionInRight, 0.0f, 0.0f);
    writeUnlessDefault(out, "positionalSpeedInDof", mPositionalSpeedInDof, 0.0f, 0.0f);
    writeUnlessDefault(out, "positionalSpeedInUp", mPositionalSpeedInUp, 0.0f, 0.0f);
    writeUnlessDefault(out, "positionalSpeedInRight", mPositionalSpeedInRight, 0.0f, 0.0f);
    writeUnlessDefault(out, "rotationalSpeedInDof", mRotationalSpeedInDof, 1.0f, 0.0f);
    writeUnlessDefault(out, "rotationalSpeedInUp", mRotationalSpeedInUp, 1.0f, 0.0f);
    writeUnlessDefault(out, "rotationalSpeedInRight", mRotationalSpeedInRight, 1.0f, 0.0f);
    // Written whatever its value, unlike the other random settings.
    writeLine(out, "startRotation", mStartRotation);
    writeSwitch(out, "hasOverDamage", mHasOverDamage);
    writeSwitch(out, "noPhysics", mNoPhysics);
    writeSwitch(out, "addChild", mAddChild);
    writeSwitch(out, "showInFirstPerson", mShowInFirstPerson);
    writeSwitch(out, "showInThirdPerson", mShowInThirdPerson);
    writeSwitch(out, "moveToWaterSurface", mMoveToWaterSurface);
    return writeScriptText(stream, out.str());
}

// ---- Emitters -------------------------------------------------------------------------------------

Emitter::Emitter(const EmitterTemplate* objectTemplate) : SimpleObject(objectTemplate) { updateFlags(OFIsDisabled, 0); }

// Reached with a null pointer when immediateDestroy has already let the object go. Otherwise the
// sprite particle object is told to drop its system and keeps its update flag, which it needs to
// end itself later.
Emitter::~Emitter() {
    if (mSpriteParticle != nullptr) {
        mSpriteParticle->removeParticleSystem();
        mSpriteParticle->updateFlags(OFHasUpdate, 0);
    }
}

// Null without a template, so callers test the result before use.
const EmitterTemplate* Emitter::getEmitterTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const EmitterTemplate*>(t->queryImplementation(CID_EmitterTemplate)) : nullptr;
}

// The class id is compared before the cast, so a parent of another kind is turned away early.
EffectBundle* Emitter::parentEffectBundle() const {
    ICompositeObject* parent = getParent();
    if (parent == nullptr || parent->getTemplate() == nullptr ||
        parent->getTemplate()->getClassID() != CID_EffectBundleTemplate)
        return nullptr;
    return dynamic_cast<EffectBundle*>(parent);
}

void Emitter::init() {
    SimpleObject::init();
    const EmitterTemplate* t = getEmitterTemplate();
    // Sent through the virtual message handler and not straight to start(), so an override sees
    // this start too.
    if (t != nullptr && t->getStartAtCreation() && getParent() == nullptr) handleMessage(0, nullptr);
}

void Emitter::immediateDestroy() {
    if (mSpriteParticle != nullptr) {
        mSpriteParticle->removeParticleSystem();
        // Let go: the sprite particle object ends itself once it is empty.
        mSpriteParticle = nullptr;
    }
    SimpleObject::immediateDestroy();
}

void Emitter::handleVisualUpdate(float, float) {
    if (ICompositeObject* child = getChild()) child->updateComponents();
}

void Emitter::handleMessage(TemplateMessage message, IPlayer*) {
    if (message == 0)
        start();
    else if (message == 1)
        stop();
}

// With a start probability of 0.25, a draw of 0.1 starts the emitter and one of 0.6 leaves delay,
// life, age and flags as they were.
void Emitter::start() {
    const EmitterTemplate* t = getEmitterTemplate();
    if (t != nullptr) {
        const float chance = RandomDistribution(CRD_UNIFORM, 0.0f, 1.0f, false).draw();
        if (chance < t->getStartProbability()) {
            mDelay = t->getDelay().draw();
            mTimeToLive = t->getTimeToLive().draw();
            mAge = 0.0f;
            // Looked up once and kept, so a later change of the template's child name does not
            // reach an emitter that has already started.
            if (mChildTemplate == nullptr && objectTemplateManager != nullptr)
                mChildTemplate = objectTemplateManager->getTemplate(t->getTemplate());
            if (mChildTemplate != nullptr) updateFlags(OFHasUpdate | OFHasVisualUpdate, OFIsDisabled);
        }
    }
    // Outside the tests above: the bundle counts the message even when the draw failed or no child
    // template was found.
    if (EffectBundle* bundle = parentEffectBundle()) bundle->addNumEmittersPlaying();
}

// A looping emitter gets a new life and age 0 but keeps its old delay until the next start. One
// that does not loop is destroyed only without a parent; destroy() comes last, since no member may
// be touched after it.
void Emitter::stop() {
    updateFlags(OFIsDisabled, OFHasUpdate | OFHasVisualUpdate);
    const EmitterTemplate* t = getEmitterTemplate();
    if (t != nullptr && t->getLooping()) {
        if (EffectBundle* bundle = parentEffectBundle()) bundle->decNumEmittersPlaying();
        mTimeToLive = t->getTimeToLive().draw();
        mAge = 0.0f;
    } else if (getParent() == nullptr) {
        destroy();
    }
}

float Emitter::calcInvItensity(const EmitterTemplate& t, float speed) const {
    if (!(mTimeToLive > 0.0f))
        Debug::constdebug(DTAssert, kEmitterSource, 107, "mTimeToLive > 0.0f") << "zero timetolive";
    // A divisor near zero or below it turns the speed influence off. Otherwise the rate grows in
    // proportion: speed 5 against a setting of 10 gives 0.5.
    const float speedFactor = t.getIntensityAtSpeed() < kEmitterEpsilon ? 1.0f : speed / t.getIntensityAtSpeed();
    // The curve has the points 0 to 100 only: an age beyond the life reads its last point, one
    // before it (or none that can be told, with no life) its first.
    float percent = mAge / mTimeToLive * 100.0f;
    if (!std::isfinite(percent) || percent < 0.0f) percent = 0.0f;
    if (percent > 100.0f) percent = 100.0f;
    // Interpolates between neighbouring points: age 1.5 of life 4 is 37.5 percent, so points 37
    // and 38 count half each. At 100 the fraction is 0 and the test below keeps the read inside
    // the curve.
    const int index = static_cast<int>(percent);
    const float fraction = percent - float(index);
    const OverTimeDistribution& curve = t.getIntensityOverTime();
    float sample = (1.0f - fraction) * curve.getSample(index);
    if (index < OverTimeDistribution::kSamples - 1) sample += fraction * curve.getSample(index + 1);
    const float scale = effectIntensityScale != nullptr ? effectIntensityScale() : 1.0f;
    // An intensity of 20, scale 1, sample 0.5 and speed factor 1 give a rate of 10 and so an
    // interval of 0.1 seconds. The draw is new at each call, so equal arguments can give different
    // intervals.
    float rate = t.getIntensity().draw() * scale * sample * speedFactor;
    if (!std::isfinite(rate)) rate = kEmitterLongestInterval;
    return std::fabs(rate) < kEmitterEpsilon ? kEmitterLongestInterval : std::fabs(1.0f / rate);
}

}  // namespace vosk::zarn::world
