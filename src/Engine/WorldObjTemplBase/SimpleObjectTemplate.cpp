/*
 * Turns one shared set of settings into the physics node, collision response and armour of game
 * objects, and writes the settings back as script text. The physics builders hang a new part on
 * the object with setComponent and, for mobile nodes and responses, also enter it with a global
 * manager; the matching removers leave the manager before releasing the part. Armour effects are
 * first only recorded, then turned into records per damage level when the first armour is built,
 * and the template owns those records until it is destroyed. Script output runs from the base
 * lines through the sound lines to the settings held here.
 */
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldPhysics/Physics.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "Engine/WorldPhysics/PhysicsVariants.h"
#include "QVMaterialSystem/Module/Armor.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

namespace {

void writeVec3(std::ostream& out, const Vec3& v) { out << ConsoleType<Vec3>::format(v); }

// The node takes its object and the template's motion settings and joins the node manager.
template <class Node>
void attachMobileNode(Node* node, ICompositeObject* object, const SimpleObjectTemplate& t, bool withCentreOfMass) {
    node->setCompositeObject(object);
    object->setComponent(IID_IPhysicsNode, node);
    object->updateFlags(OFIsDynamic, 0);
    node->setDrag(t.getDrag());
    node->setDragOffset(t.getDragOffset());
    node->setMass(t.getMass());
    // An ordinary runtime test, so this call is compiled for both node types and both must offer
    // it, even though the point node is attached with the flag false.
    if (withCentreOfMass) node->setCenterOfMassOffset(t.getCenterOfMassOffset());
    node->setInertiaModifier(t.getInertiaModifier());
    // Without a manager the node still stays on the object with its settings; only the
    // registration is missing, and that is reported.
    if (physicsNodeManager == nullptr)
        streamError() << "No physicsNodeManager allocated.";
    else
        physicsNodeManager->addPhysicsNode(node);
}

// Whether the physics module publishes a constant for the grip (the static friction has a name but
// no constant).
bool hasGripConstant(uint8_t grip) {
    for (const PhysicsModule::GripConstant& named : PhysicsModule::gripConstants)
        if (grip == named.value) return true;
    return false;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, PhysicsGripFlags grip) {
    // Whole values are matched, not bits: 36 has its own case although it is 32 + 4, while 3 (1 +
    // 2) matches none and drops to the warning below.
    switch (grip) {
        case PGFNoGrip: return out << "c_PGFNoGrip";
        case PGFContactGrip: return out << "c_PGFContactGrip";
        case PGFRollGrip: return out << "c_PGFRollGrip";
        case PGFEngineGrip: return out << "c_PGFEngineGrip";
        case PGFRollGripWhenOccupied: return out << "c_PGFRollGripWhenOccupied";
        case PGFDummyGrip: return out << "c_PGFDummyGrip";
        case PGFEngineDummyGrip: return out << "c_PGFEngineDummyGrip";
        case PGFStaticFriction: return out << "c_PGFStaticFriction";
    }
    streamWarning() << "Error: Unknown PhysicsGripFlags";
    return out << "c_PGFContactGrip";
}

SimpleObjectTemplate::SimpleObjectTemplate() = default;

SimpleObjectTemplate::~SimpleObjectTemplate() {
    // Levels entered as "none" hold a null pointer, which delete accepts.
    for (auto& [level, effects] : mDamageEffects) delete effects;
    mDamageEffects.clear();
}

IBase* SimpleObjectTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<SimpleObjectTemplate>(iid, outer);
}

int32_t SimpleObjectTemplate::release() {
    // The new count is kept in a local because mRefCount is gone once the object deletes itself.
    // Counting starts at 1, so the creator's own release is the one that can end it.
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

void* SimpleObjectTemplate::queryImplementation(uint32_t classId) {
    // The result travels as a void pointer, so a caller must cast it back to exactly
    // SimpleObjectTemplate, as setArmorComponent does. With two base classes, a cast straight to a
    // base could give a wrong address.
    return classId == CID_SimpleObjectTemplate ? this : ObjectTemplate::queryImplementation(classId);
}

IObject* SimpleObjectTemplate::createObject() const {
    auto* object = new SimpleObject(this);
    return object;
}

uint32_t SimpleObjectTemplate::roundUpHitPoints(float value) {
    // Rounding is done in double because a float cannot hold 4294967295 exactly, which would blur
    // the upper test. So 10.2 gives 11, -0.5 gives 0 and 5e9 gives 4294967295.
    const double up = std::ceil(double(value));
    // Hit points are whole and not negative; what is out of range is taken at the nearer end.
    if (!(up > 0.0)) return 0;
    // Converting a double beyond the range of uint32_t is undefined, so the top end is caught
    // before the cast.
    if (up >= 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(up);
}

void SimpleObjectTemplate::addArmorEffect(int level, const std::string& name, const Vec3& position) {
    // A refused name leaves before any list grows. The three lists are read by a shared index, so
    // they must always grow together. Effects have to be added before the first armour is built:
    // later ones still appear in the script but are no longer turned into damage effects.
    if (!acceptsScriptWord("ObjectTemplate.addArmorEffect", name)) return;
    mArmorEffectLevels.push_back(level);
    mArmorEffectNames.push_back(name);
    mArmorEffectPositions.push_back(position);
}

void SimpleObjectTemplate::setSinkInToLandAfterDeathSpeed(float) {
    mTimeToLiveAfterDeath = 10.0f;
    mTimeToStartFadeAfterDeath = 8.0f;
    mFadeAtTimeToLiveAfterDeath = true;
}

float SimpleObjectTemplate::getSinkInToLandAfterDeathSpeed() const {
    return mSinkInToLandAfterDeathSpeed * g_simulationFps;
}

// ---- Component builders ----------------------------------------------------------------------

void SimpleObjectTemplate::setPhysicsComponent(IObject*) const {
    // Nothing is attached here. Physics goes onto an object as a node through
    // setPhysicsNodeComponent, so a call that lands here is only reported.
    streamError() << "Should not set PhysicsComponent but PhysicsNodeComponent!";
}

void SimpleObjectTemplate::removePhysicsComponent(IObject*) const {
    streamError() << "Removing physicsComponent, not physicsNodeComponent!";
}

void SimpleObjectTemplate::setPhysicsNodeComponent(ICompositeObject* object) const {
    if (object == nullptr) return;
    // Mobility is decided first: without it the object gets a static node, whatever the point
    // switch says. The static node takes no motion settings and does not join the node manager.
    if (!getHasMobilePhysics()) {
        auto* node = new StaticPhysicsNode();
        node->setCompositeObject(object);
        object->setComponent(IID_IPhysicsNode, node);
    } else if (getHasPointPhysics()) {
        attachMobileNode(new PointPhysicsNode(), object, *this, false);
    } else {
        attachMobileNode(new PhysicsNode(), object, *this, true);
    }
}

void SimpleObjectTemplate::removePhysicsNodeComponent(ICompositeObject* object) const {
    IPhysicsNode* node = object != nullptr ? object->getPhysicsNode() : nullptr;
    if (node == nullptr) return;
    // The manager lets go of the node before the object does and before the release, so it is not
    // left holding a node that may already be gone.
    if (physicsNodeManager != nullptr) physicsNodeManager->removePhysicsNode(node);
    object->setComponent(IID_IPhysicsNode, nullptr);
    node->release();
}

void SimpleObjectTemplate::setResponsePhysicsComponent(ICompositeObject* object) const {
    if (object == nullptr) return;
    IResponsePhysics* response;
    // The point switch is tested before the mobile one, so an object with both gets the point
    // response. This order differs from the one used for the node.
    if (getHasPointPhysics())
        response = new PointResponsePhysics();
    else if (getHasMobilePhysics())
        response = new ResponsePhysics();
    else
        response = new StaticResponsePhysics();
    // The response is attached and given its grip and collision groups first, so the manager
    // receives an object whose response is already set up.
    object->setComponent(IID_IResponsePhysics, response);
    response->setObject(object);
    response->setPermanentGrip(mGrip);
    response->addToCollisionGroup(mCollisionGroup);
    if (responsePhysicsManager == nullptr)
        streamError() << "No responsePhysicsManager allocated.";
    else
        responsePhysicsManager->addObject(object);
}

void SimpleObjectTemplate::removeResponsePhysicsComponent(ICompositeObject* object) const {
    IResponsePhysics* response = object != nullptr ? object->getResponsePhysics() : nullptr;
    if (response == nullptr) return;
    // The manager is handed the object, not the response, so this happens while the response is
    // still attached.
    if (responsePhysicsManager != nullptr) responsePhysicsManager->removeObject(object);
    object->setComponent(IID_IResponsePhysics, nullptr);
    response->release();
}

void SimpleObjectTemplate::addEffect(const std::string& name, const Vec3& position, int level) const {
    // A null record marks the level as having no effects. emplace does not replace an entry, so
    // the order of the calls counts: "none" first blocks later effects of that level, while "none"
    // after a real effect changes nothing.
    if (equalsIgnoreCase(name, "none")) {
        mDamageEffects.emplace(level, nullptr);
        return;
    }
    const IObjectTemplate* effect =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
    // An unknown template name, or no template manager, drops the effect without creating an entry
    // for its level.
    if (effect == nullptr) return;
    auto entry = mDamageEffects.find(level);
    if (entry == mDamageEffects.end()) {
        auto* record = new (std::nothrow) DamageEffects();
        if (record == nullptr) {
            streamError() << "Unable to allocate memory!";
            return;
        }
        entry = mDamageEffects.emplace(level, record).first;
    }
    // A level entered as "none" stays without effects.
    if (entry->second == nullptr) return;
    // Templates and positions are parallel lists, so entry i of one belongs to entry i of the
    // other.
    entry->second->templates.push_back(effect);
    entry->second->positions.push_back(position);
}

void SimpleObjectTemplate::setArmorComponent(IObject* object) const {
    if (object == nullptr) return;
    // The recorded effects are entered once per template. Without the flag, each further armour
    // would append the same effects to the shared records again.
    if (mArmorEffectsPending) {
        for (size_t i = 0; i < mArmorEffectNames.size(); ++i)
            addEffect(mArmorEffectNames[i], mArmorEffectPositions[i], mArmorEffectLevels[i]);
        mArmorEffectsPending = false;
    }
    auto* armor = new Armor(mDamageEffects);
    if (armor == nullptr) return;
    // Hit points come from the object's own template when that is a simple object template;
    // otherwise they come from this one. The remaining armour values below are read from this
    // template in either case.
    const SimpleObjectTemplate* own = this;
    if (IObjectTemplate* objectTemplate = object->getTemplate())
        if (auto* t = static_cast<SimpleObjectTemplate*>(objectTemplate->queryImplementation(CID_SimpleObjectTemplate)))
            own = t;
    armor->init(object);
    armor->setMaxHitPoints(own->getMaxHitPoints());
    armor->setHitPoints(own->getHitPoints());
    armor->setDamageMod(mDamageMod);
    armor->setDamageFromWater(mDamageFromWater);
    armor->setSpeedMod(mSpeedMod);
    armor->setCriticalDamage(mCriticalDamage);
    armor->setAngleMod(mAngleMod);
    armor->setExplosionRadius(mExplosionRadius);
    armor->setExplosionMaterial(mExplosionMaterial);
    armor->setExplosionDamage(mExplosionDamage);
    armor->setExplosionForce(mExplosionForce);
    armor->setExplosionForceMod(mExplosionForceMod);
    armor->setExplosionForceMax(mExplosionForceMax);
    armor->setHpLostWhileCriticalDamage(mHpLostWhileCriticalDamage);
    armor->setHpLostWhileUpSideDown(mHpLostWhileUpSideDown);
    armor->setHpLostWhileDamageFromWater(mHpLostWhileDamageFromWater);
    armor->setCanBeRepairedAndDestroyed(mCanBeRepairedAndDestroyed);
    armor->setWaterDamageDelay(mWaterDamageDelay);
    armor->setHpLostWhileDamageFromDeepWater(mHpLostWhileDamageFromDeepWater);
    armor->setDamageFromDeepWater(mDamageFromDeepWater);
    armor->setDeepWaterLevel(mDeepWaterLevel);
    armor->setDeepWaterDamageDelay(mDeepWaterDamageDelay);
    object->setComponent(IID_IArmor, armor);
}

void SimpleObjectTemplate::removeArmorComponent(IObject* object) const {
    IBase* armor = object != nullptr ? object->queryComponent(IID_IArmor, IID_IArmor) : nullptr;
    if (armor != nullptr) armor->release();
}

// ---- Script form -----------------------------------------------------------------------------

bool SimpleObjectTemplate::makeScript(io::IStream* stream) { return makeSimpleObjectScript(stream); }

bool SimpleObjectTemplate::makeSimpleObjectScript(io::IStream* stream) {
    // The base and sound parts write straight to the stream, so a failure further down can leave
    // their lines already written.
    if (!ObjectTemplate::makeScript(stream)) return false;
    if (!SimpleSoundTemplate::makeScript(stream, getName())) return false;
    // The text stream is kept from template to template (making one costs more than most
    // templates' lines) and starts empty each time; nothing below changes its format.
    thread_local std::ostringstream out;
    // str empties the text but keeps the error flags, and clear resets those flags, so both are
    // needed. The stream is shared by all templates of a thread, so no other template's script may
    // be made between here and the final write.
    out.str(std::string());
    out.clear();
    // A mesh set through setMesh comes out here too: the name "tree" is written as
    // "ObjectTemplate.geometry MRMMesh:tree".
    if (!mGeometry.empty()) out << "ObjectTemplate.geometry " << mGeometry << "\n";
    if (getHasMobilePhysics()) out << "ObjectTemplate.hasMobilePhysics 1\n";
    // The offset is nested under the drag, so it is left out when the drag is zero. Floats use the
    // stream's default six significant digits, so 0.1234567 is written as 0.123457.
    if (mDrag > 0.0f) {
        out << "ObjectTemplate.drag " << mDrag << "\n";
        if (mDragOffset.x != 0.0f || mDragOffset.y != 0.0f || mDragOffset.z != 0.0f) {
            out << "ObjectTemplate.dragOffset ";
            writeVec3(out, mDragOffset);
            out << "\n";
        }
    }
    // The values tested for mass, inertia and explosion settings are the members' starting values.
    // A changed default must be changed here as well, or a setting left out would read back
    // differently.
    if (mMass != 1.0f) out << "ObjectTemplate.mass " << mMass << "\n";
    if (mInertiaModifier.x != 1.0f || mInertiaModifier.y != 1.0f || mInertiaModifier.z != 1.0f) {
        out << "ObjectTemplate.inertiaModifier ";
        writeVec3(out, mInertiaModifier);
        out << "\n";
    }
    if (const Vec3& centre = getCenterOfMassOffset(); centre.x != 0.0f || centre.y != 0.0f || centre.z != 0.0f) {
        out << "ObjectTemplate.centerOfMassOffset ";
        writeVec3(out, centre);
        out << "\n";
    }
    if (getHasCollisionPhysics()) out << "ObjectTemplate.hasCollisionPhysics 1\n";
    if (getHasResponsePhysics()) out << "ObjectTemplate.hasResponsePhysics 1\n";
    if (getHasDecalEmitter()) out << "ObjectTemplate.hasDecalEmitter 1\n";
    // These lines, hit points and material included, are written only for a template with armour;
    // the explosion settings further down are written either way.
    if (mHasArmor) {
        out << "ObjectTemplate.hasArmor 1\n";
        if (mHitPoints != 10) out << "ObjectTemplate.hitpoints " << mHitPoints << "\n";
        if (mMaxHitPoints != 10) out << "ObjectTemplate.maxHitPoints " << mMaxHitPoints << "\n";
        if (mMaterial != -1) out << "ObjectTemplate.material " << mMaterial << "\n";
        if (mCriticalDamage != 0.0f) out << "ObjectTemplate.criticalDamage " << mCriticalDamage << "\n";
        if (mHpLostWhileCriticalDamage != 0.1f / g_simulationFps)
            out << "ObjectTemplate.hpLostWhileCriticalDamage " << mHpLostWhileCriticalDamage << "\n";
        // addArmorEffect keeps the three lists equally long; the smallest size keeps the indexing
        // in range regardless.
        const size_t effects =
            std::min({mArmorEffectLevels.size(), mArmorEffectNames.size(), mArmorEffectPositions.size()});
        for (size_t i = 0; i < effects; ++i) {
            out << "ObjectTemplate.addArmorEffect " << mArmorEffectLevels[i] << " " << mArmorEffectNames[i] << " ";
            writeVec3(out, mArmorEffectPositions[i]);
            out << "\n";
        }
        if (mSinkInToLandAfterDeathSpeed > 0.0001f)
            out << "ObjectTemplate.sinkInToLandAfterDeathSpeed " << mSinkInToLandAfterDeathSpeed << "\n";
        if (mDamageFromWater) out << "ObjectTemplate.damageFromWater 1\n";
    }
    if (mGrip != PGFContactGrip) {
        // A grip of no constant is written as its number: the contact grip's name, which the
        // constant writer gives it, would read back as another grip, and a name that is no
        // constant would not read back at all.
        out << "ObjectTemplate.grip ";
        // The cast to int matters for the number form: mGrip is a uint8_t, which a stream would
        // print as a character. The static friction grip thus comes out as "128".
        if (hasGripConstant(mGrip))
            out << getGrip();
        else
            out << int(mGrip);
        out << "\n";
    }
    if (!mAITemplate.empty()) out << "ObjectTemplate.aiTemplate " << mAITemplate << "\n";
    if (getHasDynamicShadow()) out << "ObjectTemplate.hasDynamicShadow 1\n";
    if (mExplosionRadius != 15.0f) out << "ObjectTemplate.explosionRadius " << mExplosionRadius << "\n";
    if (mExplosionDamage != 10.0f) out << "ObjectTemplate.explosionDamage " << mExplosionDamage << "\n";
    if (mExplosionMaterial != 204) out << "ObjectTemplate.explosionMaterial " << mExplosionMaterial << "\n";
    if (mExplosionForce != 150.0f) out << "ObjectTemplate.explosionForce " << mExplosionForce << "\n";
    if (mExplosionForceMod != 1.0f) out << "ObjectTemplate.explosionForceMod " << mExplosionForceMod << "\n";
    if (mExplosionForceMax != 300.0f) out << "ObjectTemplate.explosionForceMax " << mExplosionForceMax << "\n";
    // The view points into the kept stream's own buffer, so it must be used before that stream is
    // changed again.
    return writeScriptText(stream, out.view());
}

}  // namespace vosk::zarn::world
