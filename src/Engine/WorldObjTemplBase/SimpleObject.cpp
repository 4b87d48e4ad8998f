/*
 * Gives a world object its components from a template, then runs its life: damage, collisions,
 * death, repair or removal. Armour is the centre: collisions and damage go to the nearest armour
 * up the parent chain, and messages sent while that armour is sending set the critical and
 * destroyed states. The update reads the destroyed state, counts the remaining time down and ends
 * in removal or a reset to full hit points, fading the geometry on the way if the template asks
 * for it. Construction and destruction mirror each other through the template, so a component
 * added in one needs its counterpart in the other.
 */
#include "Engine/WorldObjTemplBase/SimpleObject.h"

#include <cmath>

#include "AI/IAIMain.h"
#include "AI/TemplateLookup.h"
#include "AIKnowledge/AIObjectMaker.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObjTemplBase/IDecalManager.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVMaterialSystem/IArmor.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObjTemplBase/IObjectSpawner.h"
#include "engine/console/ConsoleMathTypes.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

static const WorldObjectBlockReservation sSimpleObjectBlock(sizeof(SimpleObject));

namespace {

const char* const kSource = "Engine/WorldObjTemplBase/SimpleObject";
constexpr int MaterialKillZone = 99;
constexpr int MaterialNoCollision = 37;

bool isAiLevel() { return currentGame != nullptr && currentGame->getIsAiLevel(); }

IWorldGameServer* gameServer() { return currentGameServer(); }

// Gives 0 for no object or no template, so callers can compare class IDs without null checks of
// their own.
uint32_t templateClass(const IObject* object) {
    return object != nullptr && object->mTemplate != nullptr ? object->mTemplate->getClassID() : 0;
}

// The game takes the object out of the world; without a game it destroys itself.
void removeFromWorld(IObject* object) {
    if (currentGame != nullptr)
        currentGame->destroyObject(object);
    else
        object->destroy();
}

}  // namespace

// The object itself is tried first, then each parent. The result is borrowed: no reference is
// added here.
IPlayerControlObject* findPlayerControlObject(IObject* object) {
    for (IObject* o = object; o != nullptr; o = o->getParent())
        if (IBase* found = o->queryInterface(IID_IPlayerControlObject))
            return static_cast<IPlayerControlObject*>(found);
    return nullptr;
}

// Without a template the object keeps its member defaults and gets no components. Otherwise
// physics, shadow, decals, geometry, armour, AI and portal passing are set up in turn, each only
// if the template asks for it.
SimpleObject::SimpleObject(const SimpleObjectTemplate* t) : BPlayerObject<IPlayerObject>(t) {
    if (t == nullptr) return;
    mMaterial = t->getMaterial();
    mDestroyedState = t->getDestroyed();
    // An object created as destroyed starts critical too; both states come from the same setting.
    mCriticalState = t->getDestroyed();
    mRemainingTimeToLive = t->getTimeToLiveAfterDeath();
    if (t->getIsBundable())
        t->setPhysicsNodeComponent(this);
    else
        t->setPhysicsComponent(this);
    mUpdateFrequency = static_cast<uint32_t>(t->getPhysicsFrequency());
    if (t->getHasCollisionPhysics()) updateFlags(OFHasCollision, 0);
    t->setResponsePhysicsComponent(this);
    if (t->getHasDynamicShadow()) updateFlags(OFHasDynamicShadow, 0);
    if (t->getHasDecalEmitter() && decalManager != nullptr) {
        // The manager's list holds the emitter; the component slot takes a reference of its own.
        setComponent(IID_IDecalEmitter, decalManager->createEmitter());
        mDecalEmitterAttached = true;
    }
    // A geometry that can't be made is only reported, and the object is still built.
    const std::string& geometry = t->getGeometry();
    if (!geometry.empty() && !world::setGeometry(this, geometry))
        streamWarning() << "Couldn't create geometry \"" << geometry << "\" when creating object of template \""
                        << t->getName() << "\"";
    // Updates are needed here because the countdown after death runs in handleUpdate; armour below
    // needs them for its own update.
    if (t->getDestroyed()) updateFlags(OFHasUpdate, 0);
    if (t->getHasArmor()) {
        updateFlags(OFHasUpdate, 0);
        t->setArmorComponent(this);
    }
    // The name is looked up as an AI object first and as a weapon only if that fails. A kit's name
    // is accepted but attaches nothing here; a name found in none of the three registries is
    // reported.
    const std::string& aiName = t->getAITemplate();
    if (isAiLevel() && qv::ai::IAIMain::instance != nullptr && !aiName.empty()) {
        // Through the registries' and templates' header-only faces: no symbol of the AI is needed.
        qv::ai::TemplateLookup<qv::ai::AIObjectMaker>* aiTemplates =
            qv::ai::TemplateLookup<qv::ai::AIObjectMaker>::instance;
        qv::ai::TemplateLookup<qv::ai::AIWeaponMaker>* weaponTemplates =
            qv::ai::TemplateLookup<qv::ai::AIWeaponMaker>::instance;
        qv::ai::TemplateLookup<qv::ai::KitTemplate>* kitTemplates =
            qv::ai::TemplateLookup<qv::ai::KitTemplate>::instance;
        qv::ai::AIObjectMaker* aiTemplate = aiTemplates ? aiTemplates->getTemplate(aiName) : nullptr;
        qv::ai::AIWeaponMaker* weaponTemplate =
            aiTemplate == nullptr && weaponTemplates ? weaponTemplates->getTemplate(aiName) : nullptr;
        if (aiTemplate != nullptr) {
            qv::ai::IAIObject* aiObject = aiTemplate->createObject(0, this);
            if (aiObject == nullptr)
                Debug::constdebug(DTAssert, kSource, 160, "aiObject")
                    << "Failed to create aiobject component from template: " << aiName;
            setComponent(qv::ai::IID_IAIObject, aiObject);
            // The component slot holds its own reference, so the one from creation is given up.
            // The weapon below is treated the same way.
            if (aiObject != nullptr) aiObject->release();
        } else if (weaponTemplate != nullptr) {
            qv::ai::IWeapon* weapon = weaponTemplate->createWeapon(true, this);
            if (weapon == nullptr)
                Debug::constdebug(DTAssert, kSource, 170, "weapon")
                    << "Failed to create weapon component from template: " << aiName;
            setComponent(qv::ai::IID_IWeapon, weapon);
            if (weapon != nullptr) weapon->release();
        } else if (kitTemplates == nullptr || kitTemplates->getTemplate(aiName) == nullptr) {
            Debug::constdebug(DTAssert, kSource, 179, "false")
                << "Ai related template '" << aiName << "' doesn't exist";
        }
    }
    initSound(t);
    if (isAiLevel() && t->getIsPortalPassing() && portalManager != nullptr)
        portalManager->registerPortalPassingObject(this, t->getPortalPassingPosition());
}

// The template must still be reachable here, since it takes back the physics, response and armour
// components it set up. Portal registrations are undone according to the components the object
// carries, not the template's settings.
SimpleObject::~SimpleObject() {
    if (const SimpleObjectTemplate* t = getSimpleTemplate()) {
        t->removeResponsePhysicsComponent(this);
        t->removePhysicsNodeComponent(this);
        // The reference the armour builder kept goes with the object.
        t->removeArmorComponent(this);
    }
    setComponent(qv::ai::IID_IAIObject, nullptr);
    mSound.reset();
    if (isAiLevel() && portalManager != nullptr) {
        if (queryComponent(IID_IPortalPassing, IID_IPortalPassing) != nullptr)
            portalManager->unRegisterPortalPassingObject(this);
        if (queryComponent(IID_ISector, IID_ISector) != nullptr) portalManager->unRegisterSectorObject(this);
    }
}

// The size is that of the class being created, so derived objects ask for larger blocks. Being
// noexcept, a null result makes the new expression skip the constructor and yield null.
void* SimpleObject::operator new(size_t size) noexcept { return allocWorldObject(size); }

void SimpleObject::operator delete(void* block) { freeWorldObject(block); }

int32_t SimpleObject::release() {
    // The count is kept in a local because the member is gone once the object deletes itself. It
    // starts at 1, so the creator owns the first reference.
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

// Adds no reference. Going through IObject makes the IBase and IObject queries return the same
// pointer.
IBase* SimpleObject::queryInterface(uint32_t iid) const {
    auto* self = const_cast<SimpleObject*>(this);
    if (iid == IID_IBase || iid == IID_IObject) return static_cast<IObject*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

const SimpleObjectTemplate* SimpleObject::getSimpleTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const SimpleObjectTemplate*>(t->queryImplementation(CID_SimpleObjectTemplate))
                        : nullptr;
}

// Damage, collisions and messages use this search, so a part without armour shares its ancestor's.
// handleUpdate asks only for the object's own armour, which keeps a shared one from being updated
// once per part.
IArmor* SimpleObject::findArmor() const {
    for (const IObject* o = this; o != nullptr; o = o->getParent())
        if (IBase* armor = o->queryComponent(IID_IArmor, IID_IArmor)) return static_cast<IArmor*>(armor);
    return nullptr;
}

// The AI component is started here only for objects that are not player-control objects. Only a
// root object whose mesh has portals is registered as a sector.
void SimpleObject::init() {
    BPlayerObject<IPlayerObject>::init();
    if (queryInterface(IID_IPlayerControlObject) == nullptr && mAIObjectComp != nullptr) mAIObjectComp->init();
    if (isAiLevel() && mParent == nullptr && portalManager != nullptr) {
        geom::IPortalMesh* portals = getPortalMesh(this, nullptr);
        if (portals != nullptr && portals->getPortalCount() != 0) portalManager->registerSectorObject(this);
    }
    if (auto* weapon = static_cast<qv::ai::IWeapon*>(queryComponent(qv::ai::IID_IWeapon, qv::ai::IID_IWeapon)))
        weapon->init();
}

void SimpleObject::initNetworkableComp() {
    // Without networkable info the object stays local; a failure to create the component is logged
    // and the object carries on.
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_SimpleObjectNetworkable))
        formatDebug("%s", "Failed to create SimpleObject networkable");
}

void SimpleObject::handleDamage(float amount) {
    IArmor* armor = findArmor();
    if (armor == nullptr) return;
    // An amount of -25 heals 25 points; 0 takes the healing branch as well.
    if (amount > 0.0f)
        armor->damage(amount);
    else
        armor->heal(-amount);
}

// Updates the armour, then handles death in stages: note it, count down, then remove or repair.
// The early returns are ordered, since later steps rely on the earlier ones having let the object
// through.
void SimpleObject::handleUpdate(float deltaTime, unsigned int updateMask) {
    if ((updateMask & kRepeatedUpdate) != 0) return;
    auto* armor = static_cast<IArmor*>(queryComponent(IID_IArmor, IID_IArmor));
    // A false result from the armour ends the update before the countdown or fade is touched.
    if (armor != nullptr && !armor->update(deltaTime)) return;
    // A child part without its own armour never counts down by itself; a root object does so even
    // without armour.
    if (mParent != nullptr && armor == nullptr) return;
    const SimpleObjectTemplate* t = getSimpleTemplate();
    if (!mDestroyedState || t == nullptr || t->getStayAsDestroyed()) return;
    if (!mDeathNoticed) {
        // The countdown begins with the next update.
        mDeathNoticed = true;
        return;
    }
    // On a client the server decides when a replicated object goes.
    if (mNetworkableComp != nullptr && gameServer() == nullptr) return;
    // Covers a time that is negative from the start: with -1, one update notes the death and the
    // next removes the object, without asking for the reset setting. NaN is tested separately
    // because it never compares below 0 and would never run out.
    if (mRemainingTimeToLive < 0.0f || std::isnan(mRemainingTimeToLive)) {
        removeFromWorld(this);
        // The object may already be gone after the removal, so no member may be used from here on.
        return;
    }
    mRemainingTimeToLive -= deltaTime;
    // With 0.05 seconds left and a step of 0.1 the time becomes -0.05 and runs out in this update.
    // Exactly 0 lasts until the next one.
    if (mRemainingTimeToLive < 0.0f) {
        if (!t->getResetWhenRemoved()) {
            removeFromWorld(this);
            return;
        }
        if (armor != nullptr) {
            // Hit points, timer and states are restored together, so that a later death starts
            // over with the full countdown.
            armor->setHitPoints(armor->getMaxHitPoints());
            mDeathNoticed = false;
            mRemainingTimeToLive = t->getTimeToLiveAfterDeath();
            mCriticalState = false;
            mDestroyedState = false;
        }
    }
    if (t->getFadeAtTimeToLiveAfterDeath()) fade(*t);
}

// The window is the part of the countdown in which the object fades. With 10 seconds to live and a
// fade start of 4, the window is 6: fading begins once less than 6 seconds remain, and at 3
// seconds the opacity is 0.5, stored as alpha 127.
void SimpleObject::fade(const SimpleObjectTemplate& t) {
    const float window = t.getTimeToLiveAfterDeath() - t.getTimeToStartFadeAfterDeath();
    if (!(mRemainingTimeToLive < window)) return;
    float opacity = mRemainingTimeToLive / window;
    if (!(opacity > 0.0f)) return;
    // Without the cap an opacity above 1 would wrap in the 8-bit mask below: 1.2 gives 306, which
    // becomes 50.
    if (opacity > 1.0f) opacity = 1.0f;
    // The comparison level is the one that fades.
    LodObjectSwitches::m_comparisonLodSelectorValue = 1;
    geom::IGeometry* geometry = nullptr;
    if (IObject* lod =
            internalFindFirstChildOfCID(getChild(), CID_LodObjectTemplate, CID_PlayerControlObjectTemplate)) {
        if (IObject* level = lod->getChild()) geometry = level->getGeometry();
    } else if (mParent == nullptr) {
        geometry = getGeometry();
    }
    // The selector is shared by the whole process, so it is put back before the null check can
    // return. The level must be fetched between the two assignments.
    LodObjectSwitches::m_comparisonLodSelectorValue = 0;
    if (geometry == nullptr) return;
    // Only a geometry that offers the standard mesh interface can fade; mAlpha records the value
    // last given to it.
    if (auto* mesh = static_cast<geom::IStandardMesh*>(geometry->queryInterface(geom::IID_IStandardMesh))) {
        const auto alpha = static_cast<unsigned char>(static_cast<int>(opacity * 255.0f) & 0xFF);
        mesh->setAlpha(alpha);
        mAlpha = alpha;
    }
}

// Returns false in one case only, a vehicle touching the spawner that holds it. Contacts that are
// ignored still return true. The order matters: the kill zone comes before the no-collision
// materials, and both before any armour is touched.
bool SimpleObject::handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector,
                                   const Vec3& relativePosition, int ownMaterial, int otherMaterial) {
    // A NaN speed is logged with both sides' names and the material, and handling goes on. A null
    // other object means terrain.
    if (std::isnan(speed.x) || std::isnan(speed.y) || std::isnan(speed.z)) {
        auto& error = streamError();
        error << "speed:" << ConsoleType<Vec3>::format(speed);
        if (other != nullptr)
            error << " other:" << (other->mTemplate != nullptr ? other->mTemplate->getName() : std::string());
        else
            error << " other: terrain";
        error << " me:" << (mTemplate != nullptr ? mTemplate->getName() : std::string())
              << " relPos:" << ConsoleType<Vec3>::format(relativePosition) << " mat:" << otherMaterial;
    }
    // The damage is dealt only where a game server exists; elsewhere the contact just ends here.
    // Coming first, this also applies to an object whose own material is the no-collision one.
    if (otherMaterial == MaterialKillZone) {
        if (IWorldGameServer* server = gameServer())
            server->giveDamage(this, 1e10f, -1, -1, -1, Pos3(0, 0, 0), -1, false, true);
        return true;
    }
    if (ownMaterial == MaterialNoCollision || otherMaterial == MaterialNoCollision) return true;
    // A hit by a projectile is left to the projectile's own call, where it is this object and is
    // passed to the game below.
    if (templateClass(other) == CID_ProjectileTemplate) return true;
    IObject* root = getRootParent(this);
    IArmor* armor = findArmor();
    const bool projectile = templateClass(this) == CID_ProjectileTemplate;
    if (armor != nullptr) {
        // A vehicle held by its spawner does not collide with the spawner.
        auto* pco = static_cast<IPlayerControlObject*>(root->queryInterface(IID_IPlayerControlObject));
        if (pco != nullptr && pco->getObjectSpawnerHolding() && objectManager != nullptr) {
            IObject* spawnerObject = objectManager->getObjectSpawner(pco->getObjectSpawnerId());
            auto* spawner = dynamic_cast<IObjectSpawner*>(spawnerObject);
            // The spawner must hold this very root object, and the other object must belong to the
            // spawner's own tree; contact with anything else is handled normally.
            if (spawner != nullptr && spawner->getHoldObjectId() == root->getId() &&
                getRootParent(spawnerObject) == getRootParent(other))
                return false;
        }
        armor->collision();
        armor->setLastHitMaterialIndex(otherMaterial);
        // The list keeps the game from handling the same object again while it is listed. A
        // repeated contact still updates the last hit material and the collision height.
        if (!armor->isInColList(other)) {
            if (currentGame != nullptr) {
                // The argument order differs: a projectile is passed first with its own material
                // first, while an ordinary object is passed second, with the materials swapped to
                // match.
                if (projectile)
                    currentGame->handleCollisionForProjectile(this, other, speed, secondVector, relativePosition,
                                                              ownMaterial, otherMaterial);
                else
                    currentGame->handleCollision(other, this, speed, secondVector, relativePosition, otherMaterial,
                                                 ownMaterial);
            }
            armor->addColObject(other);
        }
        // Marking the death here spares the update that would otherwise only note it, so the
        // countdown starts with the next update.
        if (armor->isDestroyed()) mDeathNoticed = true;
        armor->setLastCollisionHeight(getAbsolutePosition().y);
    } else if (projectile && currentGame != nullptr) {
        // Without armour there is no list to check, so each contact of the projectile that gets
        // this far is passed to the game.
        currentGame->handleCollisionForProjectile(this, other, speed, secondVector, relativePosition, ownMaterial,
                                                  otherMaterial);
    }
    return true;
}

// Message 19 makes the object critical and 18 ends that, and both clear the destroyed state; 20
// sets it, which lets handleUpdate start the countdown. The states change only while the armour
// found is itself sending, so a message from elsewhere leaves them alone.
void SimpleObject::handleMessage(TemplateMessage message, IPlayer*) {
    if (message == 19 || message == 18) {
        IArmor* armor = findArmor();
        if (armor == nullptr || !armor->isSendingMessage()) return;
        mCriticalState = message == 19;
        mDestroyedState = false;
    } else if (message == 20) {
        // The AI component goes on message 20 whether or not the armour is the sender.
        setComponent(qv::ai::IID_IAIObject, nullptr);
        IArmor* armor = findArmor();
        if (armor != nullptr && armor->isSendingMessage()) {
            mDestroyedState = true;
            const SimpleObjectTemplate* t = getSimpleTemplate();
            // The second argument names flags to clear, the first flags to set.
            if (t != nullptr && t->getNoCollisionAsDestroyed()) updateFlags(0, OFHasCollision);
        }
        if (templateClass(this) != CID_QVSoldierTemplate) mSound.reset();
    }
}

void SimpleObject::setReloadSoundScript(bool on) {
    if (on)
        Debug::constdebug(DTAssert, kSource, 622, "0") << "All sound scripts will be auto reloaded!";
    else
        Debug::constdebug(DTAssert, kSource, 627, "0") << "Auto reload of sound scripts turned off!";
    mReloadSoundScript = on;
}

// Turns the process-wide reload flag on just for the initSound call and then restores it, so the
// setting for other objects is unchanged. A sound already present is reloaded afterwards.
void SimpleObject::reloadSoundScript() {
    const bool saved = mReloadSoundScript;
    mReloadSoundScript = true;
    initSound(getSimpleTemplate());
    mReloadSoundScript = saved;
    if (mSound) mSound->reload();
}

// True only when the local human player's vehicle and this object resolve to the same
// player-control object and the camera is in view mode 3 or 0. A missing template, player, vehicle
// or camera gives false.
bool SimpleObject::attachToListener() {
    const SimpleObjectTemplate* t = getSimpleTemplate();
    if (t == nullptr || !t->getAttachToListener() || playerManager == nullptr) return false;
    IPlayer* player = playerManager->getLocalHumanPlayer();
    IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    if (vehicle == nullptr) return false;
    if (findPlayerControlObject(vehicle) != findPlayerControlObject(this)) return false;
    ICameraObject* camera = player->getCamera();
    if (camera == nullptr) return false;
    const int mode = camera->getViewMode();
    return mode == 3 || mode == 0;
}

}  // namespace vosk::zarn::world
