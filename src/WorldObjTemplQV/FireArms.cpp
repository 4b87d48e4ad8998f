#include "WorldObjTemplQV/FireArms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/SoldierFace.h"
#include "engine/world-networkable/INetworkable.h"

namespace vosk::zarn::world {

// The world object pool's blocks are made large enough for a firearm.
static const WorldObjectBlockReservation sFireArmsBlock(sizeof(FireArms));

namespace {

// Update flag of a repeated update for an earlier input step.
constexpr unsigned kRepeatedUpdate = 0x4;
// What createProjectile does to a fast projectile: the draw flag turned over, out of the grid.
constexpr float kFastProjectile = 150.0f;
constexpr uint32_t kFastSet = OFIsVisible;
constexpr uint32_t kFastClear = OFIsVisible | OFIsInGrid;
// The keep-alive times of an input and of the ready message.
constexpr float kInputKeepAlive = 15.0f;
constexpr float kReadyKeepAlive = 1.0f;

uint32_t classOfTemplate(const IObject* object) {
    return object != nullptr && object->mTemplate != nullptr ? object->mTemplate->getClassID() : 0;
}

// On the game server, with the game that makes and removes the pooled projectiles.
bool onGameServer() { return serverHost() != nullptr && qv::game != nullptr; }

Projectile* asProjectile(IObject* object) { return dynamic_cast<Projectile*>(object); }

// A float cut toward 0 to an int, the ends of the int range where it lies beyond them, 0 for no
// number.
int truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    if (value <= double(INT32_MIN)) return INT32_MIN;
    return int(value);
}

// The templates being pre-cached, and those whose pool is being made, by the firearms under
// construction: content in which a projectile carries a firearm firing that projectile would
// otherwise make firearms without end. A template already in the list is passed over.
class InProgress {
public:
    InProgress(std::vector<const IObjectTemplate*>& list, const IObjectTemplate* t) : mList(list) {
        mEntered = std::find(list.begin(), list.end(), t) == list.end();
        if (mEntered) list.push_back(t);
    }
    ~InProgress() {
        if (mEntered) mList.pop_back();
    }
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
    bool entered() const { return mEntered; }

private:
    std::vector<const IObjectTemplate*>& mList;
    bool mEntered = false;
};
std::vector<const IObjectTemplate*> sPreCaching;
std::vector<const IObjectTemplate*> sPooling;

const IObjectTemplate* lookUp(const std::string& name) {
    return !name.empty() && objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
}

}  // namespace

// ---- Construction and destruction ---------------------------------------------------------------

FireArms::FireArms(const FireArmsTemplate* objectTemplate) : AnimatedBundle(objectTemplate) {
    if (objectTemplate == nullptr) return;
    const FireArmsTemplate& t = *objectTemplate;
    makeMagazines(t);
    mLastTotalAmmo = getTotalAmmo();
    lookUpTemplates(t);
    initProjectilePool();
    mFireDelayTimer = t.getFireDelay();
    // One fire cycle; a rate of fire that is not above 0 gives no cycle rather than an endless one.
    mInvRoundOfFire = t.getRoundOfFire() > 0.0f ? 1.0f / t.getRoundOfFire() : 0.0f;
    updateDeviation(false);
    drawTracerCountdown();
}

FireArms::~FireArms() { releaseProjectilePool(); }

void FireArms::makeMagazines(const FireArmsTemplate& t) {
    mMags.clear();
    if (t.getWeaponLink() != -1) {
        mMags.push_back(-1);
        return;
    }
    int count = t.getNumOfMag() == -1 ? 1 : std::max(t.getNumOfMag(), 0);
    if (count > kMaxMagazines) {
        formatWarning("%s: %d magazines cut to %d", t.getName().c_str(), count, kMaxMagazines);
        count = kMaxMagazines;
    }
    mMags.assign(size_t(count), t.getMagSize());
}

void FireArms::lookUpTemplates(const FireArmsTemplate& t) {
    mProjectileTemplate = lookUp(t.getProjectileTemplate());
    mProjectile2Template = lookUp(t.getProjectile2Template());
    mTracerTemplate = lookUp(t.getTracerTemplate());
    mVisibleDummyProjectileTemplate = lookUp(t.getVisibleDummyProjectileTemplate());
    mVisibleBarrelTemplate = lookUp(t.getVisibleBarrelTemplate());
    for (const IObjectTemplate* found : {mProjectileTemplate, mProjectile2Template, mTracerTemplate,
                                         mVisibleBarrelTemplate, mVisibleDummyProjectileTemplate}) {
        if (found == nullptr) continue;
        const InProgress caching(sPreCaching, found);
        if (caching.entered()) found->preCache();
    }
}

void FireArms::drawTracerCountdown() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    double value = t->getTracerDistribution().draw();
    if (!t->getBarrelPositions().empty()) value *= double(t->getBarrelPositions().size());
    mTracerCountdown = truncated(value);
}

const FireArmsTemplate* FireArms::getFireArmsTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const FireArmsTemplate*>(t->queryImplementation(CID_FireArmsTemplate)) : nullptr;
}

// ---- Initialisation and the visible children ----------------------------------------------------

void FireArms::init() {
    AnimatedBundle::init();
    if (mVisibleDummyProjectileTemplate != nullptr) createAllDummyProjectiles();
    if (mVisibleBarrelTemplate != nullptr) createAllBarrels();
    if (classOfTemplate(this) != CID_HandFireArmsTemplate) return;
    for (IObject* child = getChild(); child != nullptr; child = child->getNextSibling())
        if (classOfTemplate(child) == CID_FireArmsTemplate) {
            mAltFireArms = dynamic_cast<FireArms*>(child);
            break;
        }
}

IObject* FireArms::addVisibleChild(const IObjectTemplate* childTemplate, int barrel) {
    IObject* child = childTemplate->createObject();
    if (child == nullptr) return nullptr;
    addChild(static_cast<ICompositeObject*>(child));
    Mat4 placement = Mat4::getIdentity();
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (barrel >= 0 && t != nullptr) {
        const Vec3& at = t->getBarrelPositions()[size_t(barrel)];
        placement(3, 0) = at.x;
        placement(3, 1) = at.y;
        placement(3, 2) = at.z;
    }
    child->setRelativeTransformation(placement);
    child->init();
    return child;
}

void FireArms::createAllDummyProjectiles() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (!mDummyProjectiles.empty() || t == nullptr || mVisibleDummyProjectileTemplate == nullptr) return;
    const int barrels = int(t->getBarrelPositions().size());
    for (int barrel = barrels == 0 ? -1 : 0; barrel < std::max(barrels, 0); ++barrel) {
        IObject* dummy = addVisibleChild(mVisibleDummyProjectileTemplate, barrel);
        if (dummy != nullptr) {
            mDummyProjectiles.push_back(dummy);
            dummy->updateFlags(OFIsVisible, 0);
        }
        if (barrels == 0) break;
    }
}

void FireArms::createAllBarrels() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (!mVisibleBarrels.empty() || t == nullptr || mVisibleBarrelTemplate == nullptr) return;
    for (int barrel = 0; barrel < int(t->getBarrelPositions().size()); ++barrel)
        if (IObject* shown = addVisibleChild(mVisibleBarrelTemplate, barrel)) mVisibleBarrels.push_back(shown);
}

void FireArms::initNetworkableComp() {
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_FireArmsNetworkable)) formatError("%s", "Failed to create FireArmsNetworkable");
}

// ---- The projectile pool ------------------------------------------------------------------------

int FireArms::poolSizeFor(const FireArmsTemplate& t) const {
    if (t.getType() == kFireArmsScoutCamera) return 1;
    const std::string& name = t.getName();
    if (name == "ExpPack" || name == "Landmine") {
        const int64_t n = 2 * int64_t(t.getMagSize()) + 1;
        return int(std::clamp<int64_t>(n, 0, INT32_MAX));
    }
    // The rounds of the magazines the firearm makes bound the pool; none below 0.
    const int magazines = t.getNumOfMag() == -1 ? 1 : std::clamp(t.getNumOfMag(), 0, kMaxMagazines);
    const double limit = std::max(0.0, double(t.getMagSize()) * magazines);
    double n = limit;
    const auto* shot = mProjectileTemplate != nullptr ? static_cast<const ProjectileTemplate*>(
                                                            const_cast<IObjectTemplate*>(mProjectileTemplate)
                                                                ->queryImplementation(CID_ProjectileTemplate))
                                                      : nullptr;
    const RandomDistribution* life = shot != nullptr ? &shot->getTimeToLive() : nullptr;
    if (life != nullptr && (life->getKind() == CRD_NONE || life->getKind() == CRD_UNIFORM)) {
        // A uniform life lasts up to the larger of its two bounds.
        const double seconds = life->getKind() == CRD_NONE ? life->getFirst()
                                                             : std::max(life->getFirst(), life->getSecond());
        const double shots = std::trunc(double(t.getRoundOfFire()) / double(t.getReloadTime()) * seconds + 1.0);
        // An undefined or endless count (a reload time or rate of 0) takes the limit.
        n = std::isfinite(shots) ? std::clamp(shots, 0.0, limit) : limit;
    } else {
        formatError("%s", "Indefinitive timeToliveParam");
    }
    return int(std::min(n + 1.0, double(INT32_MAX)));
}

void FireArms::initProjectilePool() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || mProjectileTemplate == nullptr || mProjectileTemplate->getNetworkableInfo().empty() ||
        !onGameServer() || !mProjectilePool.empty())
        return;
    const InProgress pooling(sPooling, mProjectileTemplate);
    if (!pooling.entered()) return;
    int n = poolSizeFor(*t);
    if (n > kMaxPoolSize) {
        formatWarning("%s: a pool of %d projectiles cut to %d", t->getName().c_str(), n, kMaxPoolSize);
        n = kMaxPoolSize;
    }
    std::vector<IObject*>& made = qv::game->spawnMultipleObjects(mProjectileTemplate, n);
    if (made.empty()) {
        formatError("%s", "Failed to spawn projectile");
        mPoolSize = 0;
        return;
    }
    for (IObject* object : made) {
        if (int(mProjectilePool.size()) >= n) break;
        object->addRef();
        if (Projectile* shot = asProjectile(object)) shot->resetProjectile();
        mProjectilePool.push_back(object);
    }
    mPoolSize = int(mProjectilePool.size());
    mPoolNext = 0;
}

void FireArms::releaseProjectilePool() {
    if (mProjectilePool.empty()) return;
    const bool server = mProjectileTemplate != nullptr && !mProjectileTemplate->getNetworkableInfo().empty() &&
                        onGameServer();
    for (IObject* object : mProjectilePool) {
        if (server) qv::game->destroyObject(object);
        object->release();
    }
    mProjectilePool.clear();
    mPoolSize = 0;
    mPoolNext = 0;
    mPoolLast = 0;
}

void FireArms::detonateProjectiles() {
    if (mProjectileTemplate == nullptr || mProjectileTemplate->getNetworkableInfo().empty() || !onGameServer()) return;
    for (IObject* object : mProjectilePool)
        if (Projectile* shot = asProjectile(object)) shot->detonate();
}

IObject* FireArms::createProjectile(const IObjectTemplate* projectileTemplate) {
    const IObjectTemplate* chosen = projectileTemplate;
    if (mTracerTemplate != nullptr) {
        const FireArmsTemplate* t = getFireArmsTemplate();
        const unsigned barrels = t != nullptr ? unsigned(t->getBarrelPositions().size()) : 0u;
        unsigned countdown = unsigned(mTracerCountdown);
        if (countdown > barrels) {
            mTracerCountdown = int(countdown - 1);
        } else {
            chosen = mTracerTemplate;
            if (countdown > 1)
                mTracerCountdown = int(countdown - 1);
            else
                drawTracerCountdown();
        }
    }
    if (mags().empty() || chosen == nullptr) return nullptr;
    IObject* projectile = nullptr;
    const bool pooled = !chosen->getNetworkableInfo().empty();
    if (!pooled) {
        projectile = chosen->createObject();
        if (projectile == nullptr) return nullptr;
    } else {
        // The pool holds projectiles of the projectile template, whichever template was chosen.
        if (mPoolSize == 0 || !onGameServer()) return nullptr;
        mPoolLast = mPoolNext;
        projectile = mProjectilePool[size_t(mPoolNext)];
        if (++mPoolNext >= mPoolSize) mPoolNext = 0;
    }
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (chosen != mTracerTemplate && t != nullptr && t->getVelocity() > kFastProjectile)
        projectile->updateFlags(kFastSet, kFastClear);
    Projectile* shot = asProjectile(projectile);
    if (pooled) {
        if (shot != nullptr) shot->resetProjectile();
    } else {
        projectile->init();
    }
    if (shot != nullptr) shot->activate();
    return projectile;
}

// ---- Shared ammunition and timers ---------------------------------------------------------------

FireArms& FireArms::linkEnd() {
    FireArms* end = this;
    // A chain that comes back on itself ends where it would repeat.
    for (int hops = 0; end->mLinkedFireArms != nullptr && end->mLinkedFireArms != this && hops < 64; ++hops)
        end = end->mLinkedFireArms;
    return *end;
}

const FireArms& FireArms::linkEnd() const { return const_cast<FireArms*>(this)->linkEnd(); }

std::vector<int>& FireArms::mags() { return linkEnd().mMags; }
const std::vector<int>& FireArms::mags() const { return linkEnd().mMags; }
bool& FireArms::bulletInChamber() { return linkEnd().mBulletInChamber; }
float& FireArms::timeToReloadFinished() { return linkEnd().mTimeToReloadFinished; }
float& FireArms::timeToFireFinished() { return linkEnd().mTimeToFireFinished; }
float& FireArms::timeToOverHeatFinished() { return linkEnd().mTimeToOverHeatFinished; }
float FireArms::getTimeToReloadFinished() const { return linkEnd().mTimeToReloadFinished; }
float FireArms::getTimeToFireFinished() const { return linkEnd().mTimeToFireFinished; }
float FireArms::getTimeToOverHeatFinished() const { return linkEnd().mTimeToOverHeatFinished; }

int FireArms::getAmmoInActiveMag() {
    const std::vector<int>& m = mags();
    return m.empty() ? 0 : m.front();
}

int FireArms::getTotalAmmo() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    const std::vector<int>& m = mags();
    if ((t != nullptr && t->getNumOfMag() == -1) || (!m.empty() && m.front() == -1)) return -1;
    int64_t total = 0;
    for (int rounds : m) total += rounds;
    return int(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// ---- Readiness and deviation --------------------------------------------------------------------

bool FireArms::isReadyToUseFire() {
    const float fire = getTimeToFireFinished();
    const bool cycleFree = fire <= 0.0f || fire >= mInvRoundOfFire;
    const std::vector<int>& m = mags();
    const bool loaded = m.empty() || m.front() >= 1 || m.front() == -1;
    return !mWaitForReady && !mFireHeld && getTimeToReloadFinished() <= 0.0f && getTimeToOverHeatFinished() <= 0.0f &&
           cycleFree && !mFirePending && loaded;
}

bool FireArms::isReadyToUse() {
    if (!isReadyToUseFire() || mInhibitAltFire) return false;
    return mAltFireArms == nullptr || mAltFireArms == this || mAltFireArms->isReadyToUse();
}

void FireArms::updateDeviation(bool) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    mFireDeviation = std::max(mFireDeviation - t->getFireDeviationRecovery(), 0.0f);
    mDeviation = t->getMinDev() + mFireDeviation + mAIDeviation;
    mAIDeviation = 0.0f;
}

void FireArms::setInhibtAltFire(bool on) {
    mAltFireInputTime = on ? mTime : 0.0f;
    mInhibitAltFire = on;
}

// ---- Least forms of the shot, its cycle, reload, heat and zoom ----------------------------------

void FireArms::Fire(IPlayer*) { mCharging = false; }

void FireArms::fireFinished() {
    bulletInChamber() = true;
    timeToFireFinished() = 0.0f;
}

void FireArms::Reload() {}

void FireArms::ReloadFinished() {}

void FireArms::setZoom(bool) {}

void FireArms::toggleZoom() {}

void FireArms::updateHideDuringFire(float) {}

void FireArms::updateKickBack(float) {}

void FireArms::updateHeat() {}

// The server's objects have no sound component to drive.
void FireArms::updateFireArmsSound(float) {}

void FireArms::handleFrameUpdate(float) {}

// The soldier's recoil is not built yet: nothing is repeated.
void FireArms::repeatSoldierRecoil() {}

// ---- Update ---------------------------------------------------------------------------------------

void FireArms::keepAlive(float seconds) {
    if ((getFlags() & OFHasUpdate) == 0) updateFlags(OFHasUpdate, 0);
    mKeepAliveTimer = seconds;
}

void FireArms::askForReload(IPlayer* player) {
    IObject* target = player != nullptr ? player->getVehicle() : nullptr;
    if (target == nullptr) target = getParent();
    if (target == nullptr) target = this;
    target->handleMessage(kReloadMessage, player);
}

void FireArms::handleUpdate(float deltaTime, unsigned int flags) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    // 1. An empty chamber outside a fire cycle makes the soldier carrying the firearm reload it.
    IObject* root = getRootParent(this);
    if (!bulletInChamber() && getTimeToFireFinished() == 0.0f && root != this &&
        classOfTemplate(root) == CID_QVSoldierTemplate) {
        mWaitForReady = false;
        root->handleMessage(kReloadMessage, nullptr);
    }
    const bool repeated = (flags & kRepeatedUpdate) != 0;
    // 2. Soldier recoil again for a repeated input step.
    if (repeated && t->getHasRecoilForce()) repeatSoldierRecoil();
    // 3. Fire once: the input counts as held while fire messages keep coming.
    if (t->getFireOnce() && !repeated) {
        if (mFireInputTime == mTime) {
            mFireHeld = true;
        } else {
            if (mFireHeld && mSavedFov > 0.0f && t->getUnZoomBetweenFireTimeValue() > 0.0f) setZoom(false);
            mFireHeld = false;
        }
    }
    // 4. Alternate fire once.
    if (t->getAltFireOnce()) mInhibitAltFire = mAltFireInputTime == mTime;
    // 5.
    if (repeated) return;
    bool busy = false;
    // 6-8. The timers.
    float& reload = timeToReloadFinished();
    if (reload > 0.0f) {
        reload -= deltaTime;
        if (reload <= 0.0f) ReloadFinished();
        busy = true;
    }
    float& fire = timeToFireFinished();
    if (fire > 0.0f) {
        fire -= deltaTime;
        if (fire <= 0.0f && getAmmoInActiveMag() > 0) fireFinished();
    }
    float& overheat = timeToOverHeatFinished();
    if (overheat > 0.0f) overheat -= deltaTime;
    // 9.
    mTime += deltaTime;
    // 10. Automatic reload of an empty magazine.
    if (t->getAutoReload() && getTimeToReloadFinished() <= 0.0f && getTimeToFireFinished() <= 0.0f &&
        !mags().empty() && mags().front() == 0 && mags().size() > 1) {
        IObject* target = getParent() != nullptr ? static_cast<IObject*>(getParent()) : this;
        target->handleMessage(kReloadMessage, nullptr);
    }
    // 11. Delayed fire.
    if (mFirePending && mFireDelayTimer > 0.0f) {
        mFireDelayTimer -= deltaTime;
        if (mFireDelayTimer <= 0.0f) {
            Fire(mPendingFirePlayer);
            mFirePending = false;
        }
    }
    // 12.
    updateHideDuringFire(deltaTime);
    // 13. Automatic fire.
    if (t->getAutoFire() && getTimeToReloadFinished() <= 0.0f && getTimeToOverHeatFinished() <= 0.0f) {
        if (getTimeToFireFinished() <= 0.0f) Fire(nullptr);
        mCharging = true;
    }
    // 14. A refilling magazine.
    if (t->getType() == kFireArmsRefills && !mags().empty()) {
        int& active = mags().front();
        const int64_t filled = int64_t(active) + truncated(t->getReloadTime());
        if (filled > t->getMagSize()) {
            active = t->getMagSize();
        } else {
            active = int(std::max<int64_t>(filled, INT32_MIN));
            busy = true;
        }
    }
    // 15-17.
    updateKickBack(deltaTime);
    updateHeat();
    updateFireArmsSound(deltaTime);
    // 18. Without input for the keep-alive time the firearm leaves the update and frame lists.
    if (!busy) {
        mKeepAliveTimer -= deltaTime;
        if (mKeepAliveTimer <= 0.0f) updateFlags(0, OFHasUpdate | OFHasFrameUpdate);
    }
}

// ---- Messages -------------------------------------------------------------------------------------

void FireArms::handleMessage(TemplateMessage message, IPlayer* player) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) {
        AnimatedBundle::handleMessage(message, player);
        return;
    }
    if (mWaitForReady) {
        if (message != kReadyMessage) return;
        mWaitForReady = false;
        if (t->getAltFireOnce()) {
            mAltFireInputTime = mTime;
            mInhibitAltFire = true;
        } else {
            mInhibitAltFire = false;
        }
        if (t->getFireOnce()) {
            mFireInputTime = mTime;
            mFireHeld = true;
        } else {
            mFireHeld = false;
        }
        keepAlive(kReadyKeepAlive);
        if (t->getAutoReload() && getAmmoInActiveMag() == 0 && !mags().empty()) askForReload(player);
        return;
    }
    const bool running = getTimeToReloadFinished() > 0.0f || getTimeToOverHeatFinished() > 0.0f;
    if (message == kFireMessage) {
        mFireInputTime = mTime;
        const bool altBlocks = mAltFireArms != nullptr && mAltFireArms != this && !mAltFireArms->isReadyToUseFire();
        if (!mFireHeld && t->getInputFire() == kFireInput && !altBlocks && !running) {
            if (t->getVelocityDependentOnHeat()) mHeat = 1.0f;
            mCharging = true;
            if (getTimeToFireFinished() <= 0.0f && !t->getAutoFire()) Fire(player);
        }
    } else if (message == kAltFireMessage) {
        mAltFireInputTime = mTime;
        if (!mInhibitAltFire) {
            if (t->getVelocityDependentOnHeat()) {
                mCharging = true;
                mPendingFirePlayer = player;
            } else {
                toggleZoom();
                if (t->getInputFire() == kAltFireInput) {
                    auto* parent = dynamic_cast<FireArms*>(static_cast<IObject*>(getParent()));
                    const bool parentBusy =
                        parent != nullptr && classOfTemplate(parent) == CID_HandFireArmsTemplate &&
                        (parent->getTimeToReloadFinished() > 0.0f || parent->getTimeToOverHeatFinished() > 0.0f ||
                         (parent->getTimeToFireFinished() > 0.0f &&
                          parent->getTimeToFireFinished() <= parent->getInvRoundOfFire()));
                    if (!parentBusy && !running) {
                        mCharging = true;
                        if (getTimeToFireFinished() <= 0.0f && !t->getAutoFire()) Fire(player);
                    }
                }
            }
        }
    } else if (message == kReloadMessage) {
        const bool altReady = mAltFireArms == nullptr || mAltFireArms == this || mAltFireArms->isReadyToUse();
        if (t->getInputReload() == kReloadInput && altReady && getTimeToReloadFinished() <= 0.0f &&
            getTimeToFireFinished() <= 0.0f) {
            const std::vector<int>& m = mags();
            const bool notFull = !m.empty() && m.front() != t->getMagSize();
            if (!bulletInChamber() || (notFull && m.size() > 1 && getTotalAmmo() != 0)) Reload();
        }
    }
    if (message == kFireMessage || message == kAltFireMessage || message == kReloadMessage) keepAlive(kInputKeepAlive);
    // A running cycle keeps the message from the bundle.
    const float fire = getTimeToFireFinished();
    if (getTimeToReloadFinished() > 0.0f || getTimeToOverHeatFinished() > 0.0f ||
        (fire > 0.0f && fire <= mInvRoundOfFire) || mFirePending)
        return;
    AnimatedBundle::handleMessage(message, player);
}

}  // namespace vosk::zarn::world
