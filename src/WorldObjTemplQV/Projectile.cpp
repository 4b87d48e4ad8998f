#include "WorldObjTemplQV/Projectile.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ObjectBlock.h"
#include "Engine/WorldPhysics/IPhysics.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "RERiruVodOrez/IGame.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

static_assert(sizeof(Projectile) <= WorldObjectBlockSize, "a projectile must fit the world object pool");

IMemoryPool* Projectile::mMemoryPool = nullptr;

void Projectile::initMemory() {
    constexpr int kBlocksPerChunk = 1024;
    mMemoryPool = createMemoryPool(int(sizeof(Projectile)), int(sizeof(Projectile)) * kBlocksPerChunk, false, 0);
}

namespace {
// Delay of the removal after a detonation, in seconds.
constexpr float kRemoveDelay = 0.2f;
}  // namespace

Projectile::Projectile(const ProjectileTemplate* objectTemplate) : Bundle(objectTemplate) {
    updateFlags(OFIsDisabled, 0);
}

const ProjectileTemplate* Projectile::getProjectileTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const ProjectileTemplate*>(t->queryImplementation(CID_ProjectileTemplate))
                        : nullptr;
}

int Projectile::getDamageType() const {
    const ProjectileTemplate* t = getProjectileTemplate();
    return t != nullptr ? t->getDamageType() : 0;
}

void Projectile::init() {
    Bundle::init();
    if (mNetworkableComp != nullptr) mDead = true;
}

void Projectile::destroy() {
    mDead = true;
    Bundle::destroy();
    if (getDamageType() == kScoutCameraDamageType && vosk::qv::game != nullptr) vosk::qv::game->removeScoutCamera(this);
}

void Projectile::handleMessage(TemplateMessage message, IPlayer*) {
    if (message == kProjectileRemoveMessage) {
        resetProjectile();
        return;
    }
    if (mDead) return;
    // Without an on-time effect the end of the life time takes the projectile back.
    if (message == kProjectileLifeTimeMessage) resetProjectile();
}

void Projectile::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_ProjectileNetworkable))
        formatDebug("%s", "Failed to create ProjectileNetworkable");
}

void Projectile::activate() {
    if (mActive) return;
    mActive = true;
    mDead = false;
    mDetonated = false;
    mPlayerId = -1;
    updateFlags(0, OFIsDisabled);
    if (IPhysicsNode* node = getPhysicsNode()) node->reset();
    if (IResponsePhysics* response = getResponsePhysics()) response->reset();
    ++mActivationCounter;
    mActivationWorldTime = WorldPref::mWorldTime;
}

bool Projectile::canTK() const {
    const ProjectileTemplate* t = getProjectileTemplate();
    if (t == nullptr || t->getTimeToRemoveTK() == -1.0f) return true;
    return WorldPref::mWorldTime - mActivationWorldTime < double(t->getTimeToRemoveTK());
}

float Projectile::getForceOnExploaion() const {
    const ProjectileTemplate* t = getProjectileTemplate();
    return t != nullptr ? t->getForceOnExplosion() : 150.0f;
}

float Projectile::getDamage(int material, const Pos3& position) const {
    const float base = materialManager != nullptr ? materialManager->getDamageForMaterial(uint32_t(material)) : 0.0f;
    const ProjectileTemplate* t = getProjectileTemplate();
    if (t == nullptr || !(t->getMinDamage() < 1.0f) || !(t->getDistToStartLoseDamage() > 0.0f)) return base;
    const float d = (Vec3(position) - mStartPos).getMagnitude();
    if (!(d > t->getDistToStartLoseDamage())) return base;
    if (d > t->getDistToMinDamage()) return base * t->getMinDamage();
    return base * ((1.0f - t->getMinDamage()) * (t->getDistToMinDamage() - d) /
                       (t->getDistToMinDamage() - t->getDistToStartLoseDamage()) +
                   t->getMinDamage());
}

void Projectile::detonate() {
    if (mDead) return;
    mDead = true;
    mDetonated = true;
    if (mNetworkableComp != nullptr && objectManager != nullptr)
        objectManager->postMessage(this, kProjectileRemoveMessage, kRemoveDelay);
    else
        resetProjectile();
}

void Projectile::resetProjectile() {
    if (!mActive) return;
    updateFlags(OFIsDisabled, 0);
    mDead = true;
    if (mNetworkableComp == nullptr) {
        destroy();
        return;
    }
    if (objectManager != nullptr) objectManager->removeAllMessagesTo(this);
    if (getDamageType() == kScoutCameraDamageType && vosk::qv::game != nullptr) vosk::qv::game->removeScoutCamera(this);
    mActive = false;
    if (IArmor* armor = findArmor()) armor->clearColObjectList();
}

// ---- Template ---------------------------------------------------------------------------------

IBase* ProjectileTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<ProjectileTemplate>(iid, outer); }

void* ProjectileTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_ProjectileTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* ProjectileTemplate::createObject() const { return new Projectile(this); }

}  // namespace vosk::zarn::world
