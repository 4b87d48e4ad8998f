/*
 * Runs a firearm from its magazines to its projectiles. Construction fills the magazines, looks up
 * the templates and, on the game server, makes a ring of replicated projectiles that shots reuse.
 * Fire decides whether a shot may leave, sends it through the barrels and starts the fire timer;
 * handleUpdate counts the timers down, fires delayed shots and closes the cycle through
 * fireFinished, which is where the round is taken. Firearms with a weapon link share magazines,
 * chamber and timers with the one at the end of the link. Rounds of -1 mean endless ammunition
 * throughout.
 */
#include "WorldObjTemplQV/FireArms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "AIKnowledge/IWeapon.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IVectorCollider.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/ObjectMemory.h"
#include "RERiruVodOrez/GameGlobals.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/FireArmsUtils.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "WorldObjTemplQV/IProjectileFireListener.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/Projectile.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::zarn::world {

// The world object pool's blocks are made large enough for a firearm.
static const WorldObjectBlockReservation sFireArmsBlock(sizeof(FireArms));

namespace {

// What createProjectile does to a fast projectile: the draw flag turned over, out of the grid.
constexpr float kFastProjectile = 150.0f;
constexpr uint32_t kFastSet = OFIsVisible;
constexpr uint32_t kFastClear = OFIsVisible | OFIsInGrid;
// A deviation up to this draws nothing; also the charge below which a charged weapon does not fire.
constexpr float kNoDeviation = 0.01f;
// Recoil lasts this many input steps after a shot; the ring of recorded shots.
constexpr int kRecoilSteps = 20;
// The ring is shorter than the recoil lasts, so eleven shots within 20 steps overwrite the oldest
// entry. getRecoilCnt is not harmed by that, since the newest shot gives the largest count.
constexpr int kRecoilRing = 10;

// The player's camera as an object, or null.
IObject* cameraObjectOf(IPlayer* player) { return player != nullptr ? asObject(player->getCamera()) : nullptr; }

// The game's current input index: 0 without a game.
int64_t currentInputIndex() { return qv::game != nullptr ? qv::game->getCurrentInputIndex() : 0; }

// v in the frame of the three rows.
Vec3 along(const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& v) {
    // The components of v weigh the rows: x goes along right, y along up and z along forward. A v
    // of (0, 0, 2) gives a vector two units forward. No translation is added, so a caller turning
    // an offset into a point adds the frame's position itself.
    return Vec3(right.x * v.x + up.x * v.y + forward.x * v.z, right.y * v.x + up.y * v.y + forward.y * v.z,
                right.z * v.x + up.z * v.y + forward.z * v.z);
}

// A float cut toward 0 to an int, the ends of the int range where it lies beyond them, 0 for no
// number.
int truncated(double value) {
    // This test has to come first: a NaN fails both comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) return 0;
    // Casting a double outside the int range is undefined too, so both ends are answered before
    // the cast. 3.9 gives 3, -3.9 gives -3 and 1e12 gives INT32_MAX.
    if (value >= double(INT32_MAX)) return INT32_MAX;
    if (value <= double(INT32_MIN)) return INT32_MIN;
    return int(value);
}

// The templates being pre-cached, and those whose pool is being made, by the firearms under
// construction: content in which a projectile carries a firearm firing that projectile would
// otherwise make firearms without end. A template already in the list is passed over.
class InProgress {
public:
    // Enters t for the lifetime of the guard, unless an outer guard already has it. The caller
    // must ask entered() and skip its work when it is false; the guard itself stops nothing.
    InProgress(std::vector<const IObjectTemplate*>& list, const IObjectTemplate* t) : mList(list) {
        mEntered = std::find(list.begin(), list.end(), t) == list.end();
        if (mEntered) list.push_back(t);
    }
    ~InProgress() {
        // Removes the last entry without looking at it. That is right as long as guards are scoped
        // locals, destroyed in the reverse of their order of construction; a guard that did not
        // enter leaves the outer guard's entry alone.
        if (mEntered) mList.pop_back();
    }
    // A copy would pop the list a second time and take away another guard's entry.
    InProgress(const InProgress&) = delete;
    InProgress& operator=(const InProgress&) = delete;
    bool entered() const { return mEntered; }

private:
    std::vector<const IObjectTemplate*>& mList;
    bool mEntered = false;
};
// Two lists, so that a template being pre-cached can still have its pool made and the other way
// round; each list stops just its own recursion. They are plain vectors without a lock, so
// firearms must not be constructed on two threads at once.
std::vector<const IObjectTemplate*> sPreCaching;
std::vector<const IObjectTemplate*> sPooling;
// The templates whose firearms are making their visible children: a firearm that is its own
// visible barrel (or its barrel's) makes them once, not without end.
std::vector<const IObjectTemplate*> sMakingVisible;

// Null for an empty name, for a name looked up before the template manager exists, and for
// whatever the manager answers with null. A firearm can therefore lack any of its templates, and
// the users of the members test for that.
const IObjectTemplate* lookUp(const std::string& name) {
    return !name.empty() && objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
}

}  // namespace

// ---- Construction and destruction ---------------------------------------------------------------

FireArms::FireArms(const FireArmsTemplate* objectTemplate)
    : AnimatedBundle(objectTemplate), mFireArmsTemplate(objectTemplate) {
    // Without a template the firearm keeps its member defaults, and the methods that read the
    // template return early or answer a neutral value.
    if (objectTemplate == nullptr) return;
    const FireArmsTemplate& t = *objectTemplate;
    // The order matters: the total is read from the magazines just made, and the pool needs the
    // projectile template that lookUpTemplates finds.
    makeMagazines(t);
    mLastTotalAmmo = getTotalAmmo();
    lookUpTemplates(t);
    initProjectilePool();
    // The delay timer starts full, so the first call of Fire with a delay above 0 only marks the
    // shot as pending.
    mFireDelayTimer = t.getFireDelay();
    // One fire cycle; a rate of fire that is not above 0 gives no cycle rather than an endless one.
    mInvRoundOfFire = t.getRoundOfFire() > 0.0f ? 1.0f / t.getRoundOfFire() : 0.0f;
    updateDeviation(false);
    drawTracerCountdown();
}

FireArms::~FireArms() {
    // The AI lets go of the weapon while the object is still whole; the pool's references are
    // given back after that.
    qv::ai::letGoOfWeapon(*this);
    releaseProjectilePool();
}

// The front entry is the active magazine. A linked firearm gets a single entry of -1 as a
// placeholder, because mags() reads the linked firearm's magazines instead. A magazine count of -1
// makes one magazine, other negative counts make none: 3 magazines of 30 give {30, 30, 30}, and a
// count of -2 gives an empty list.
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
        // Pre-caching can construct further firearms that come back to this same template. The
        // guard makes that inner visit skip the call, while the outer one completes it.
        const InProgress caching(sPreCaching, found);
        if (caching.entered()) found->preCache();
    }
}

// The countdown is in projectiles, not in volleys, hence the factor of the barrel count: a draw of
// 5 with two barrels gives 10. createProjectile then makes 8 ordinary projectiles and 2 tracers,
// so that a two-barrel volley is tracer on both sides.
void FireArms::drawTracerCountdown() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    double value = t->getTracerDistribution().draw();
    if (!t->getBarrelPositions().empty()) value *= double(t->getBarrelPositions().size());
    mTracerCountdown = truncated(value);
}

// ---- Initialisation and the visible children ----------------------------------------------------

void FireArms::init() {
    AnimatedBundle::init();
    // Keyed by the firearm's own template, because init of a visible child can create and
    // initialise another firearm of that template. The inner one is initialised without visible
    // children, which ends the recursion.
    if (const InProgress making(sMakingVisible, mTemplate); making.entered()) {
        if (mVisibleDummyProjectileTemplate != nullptr) createAllDummyProjectiles();
        if (mVisibleBarrelTemplate != nullptr) createAllBarrels();
    }
    // Just a hand firearm looks for an alternate fire, and it takes its first child whose template
    // class is the plain firearm's. Later children of that class are ignored.
    if (templateClassOf(this) != CID_HandFireArmsTemplate) return;
    for (IObject* child = getChild(); child != nullptr; child = child->getNextSibling())
        if (templateClassOf(child) == CID_FireArmsTemplate) {
            mAltFireArms = dynamic_cast<FireArms*>(child);
            break;
        }
}

// Creates a child and places it at a barrel, or at the firearm's origin for a barrel of -1. The
// child is attached and placed before init, so init already finds its parent and its position. A
// barrel of 0 or more must be below the number of barrel positions, as it is not tested here. The
// new object must be a composite object, since the cast is unchecked.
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
    // A filled list means the dummies exist, so a second call adds none.
    if (!mDummyProjectiles.empty() || t == nullptr || mVisibleDummyProjectileTemplate == nullptr) return;
    const int barrels = int(t->getBarrelPositions().size());
    // Without barrel positions the loop runs once with -1 and makes one dummy at the origin; with
    // three positions it runs 0, 1, 2. fireBarrel relies on this order when it hides the dummy
    // with the barrel's index, taking index 0 for barrel -1.
    for (int barrel = barrels == 0 ? -1 : 0; barrel < std::max(barrels, 0); ++barrel) {
        IObject* dummy = addVisibleChild(mVisibleDummyProjectileTemplate, barrel);
        if (dummy != nullptr) {
            mDummyProjectiles.push_back(dummy);
            dummy->updateFlags(OFIsVisible, 0);
        }
        if (barrels == 0) break;
    }
}

// Unlike the dummies, visible barrels need barrel positions: a firearm without them gets none. The
// list is indexed by barrel when fireBarrel passes on the fired message.
void FireArms::createAllBarrels() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (!mVisibleBarrels.empty() || t == nullptr || mVisibleBarrelTemplate == nullptr) return;
    for (int barrel = 0; barrel < int(t->getBarrelPositions().size()); ++barrel)
        if (IObject* shown = addVisibleChild(mVisibleBarrelTemplate, barrel)) mVisibleBarrels.push_back(shown);
}

void FireArms::initNetworkableComp() {
    // A template without networkable info is not replicated, so having no component is the normal
    // case for it and not an error.
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_FireArmsNetworkable))
        formatError("%s", "Failed to create FireArmsNetworkable");
}

// ---- The projectile pool ------------------------------------------------------------------------

int FireArms::poolSizeFor(const FireArmsTemplate& t) const {
    // The scout camera needs one projectile object; the two names below get room for two magazines
    // and one more, so a magazine of 4 gives 9.
    if (t.getType() == kFireArmsScoutCamera) return 1;
    const std::string& name = t.getName();
    if (name == "ExpPack" || name == "Landmine") {
        // Computed in 64 bits because doubling a large magazine size could overflow an int; a
        // negative result is raised to 0.
        const int64_t n = 2 * int64_t(t.getMagSize()) + 1;
        return int(std::clamp<int64_t>(n, 0, INT32_MAX));
    }
    // The rounds of the magazines the firearm makes bound the pool; none below 0.
    const int magazines = t.getNumOfMag() == -1 ? 1 : std::clamp(t.getNumOfMag(), 0, kMaxMagazines);
    // A magazine size of -1 makes the product negative, which becomes a limit of 0 and so a pool
    // of one.
    const double limit = std::max(0.0, double(t.getMagSize()) * magazines);
    double n = limit;
    const auto* shot =
        mProjectileTemplate != nullptr
            ? static_cast<const ProjectileTemplate*>(
                  const_cast<IObjectTemplate*>(mProjectileTemplate)->queryImplementation(CID_ProjectileTemplate))
            : nullptr;
    const RandomDistribution* life = shot != nullptr ? &shot->getTimeToLive() : nullptr;
    if (life != nullptr && (life->getKind() == CRD_NONE || life->getKind() == CRD_UNIFORM)) {
        // A uniform life lasts up to the larger of its two bounds.
        const double seconds =
            life->getKind() == CRD_NONE ? life->getFirst() : std::max(life->getFirst(), life->getSecond());
        // The count is rate of fire over reload time, times the life, plus one, cut to a whole
        // number. A rate of 10, a reload of 2 and a life of 4 seconds give 10 / 2 * 4 + 1 = 21;
        // with a limit of 90 the pool gets 21 + 1 = 22, with a limit of 8 it gets 9.
        const double shots = std::trunc(double(t.getRoundOfFire()) / double(t.getReloadTime()) * seconds + 1.0);
        // An undefined or endless count (a reload time or rate of 0) takes the limit.
        n = std::isfinite(shots) ? std::clamp(shots, 0.0, limit) : limit;
    } else {
        // A missing projectile template or a life of another distribution kind leaves n at the
        // limit, so the pool is still made after the message.
        formatError("%s", "Indefinitive timeToliveParam");
    }
    return int(std::min(n + 1.0, double(INT32_MAX)));
}

// Replicated projectiles are made ahead on the game server and then reused; others are created
// shot by shot. A pool that already exists is left alone. When nothing can be spawned the size
// stays 0, and createProjectile then answers null for replicated projectiles.
void FireArms::initProjectilePool() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || mProjectileTemplate == nullptr || mProjectileTemplate->getNetworkableInfo().empty() ||
        !onGameServer() || !mProjectilePool.empty())
        return;
    // Making the projectiles can construct firearms that fire the same template. Those go without
    // a pool instead of spawning another set.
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
        // The pool holds its own reference, given back in releaseProjectilePool, so its pointers
        // stay valid even if the game destroys a projectile earlier.
        object->addRef();
        if (Projectile* shot = asProjectile(object)) shot->resetProjectile();
        mProjectilePool.push_back(object);
    }
    mPoolSize = int(mProjectilePool.size());
    mPoolNext = 0;
}

void FireArms::releaseProjectilePool() {
    if (mProjectilePool.empty()) return;
    const bool server =
        mProjectileTemplate != nullptr && !mProjectileTemplate->getNetworkableInfo().empty() && onGameServer();
    // Destruction by the game comes first and the pool's own reference goes last, so the object is
    // still there during destroyObject. Away from the server the reference is simply dropped.
    for (IObject* object : mProjectilePool) {
        if (server) qv::game->destroyObject(object);
        object->release();
    }
    mProjectilePool.clear();
    mPoolSize = 0;
    mPoolNext = 0;
    mPoolLast = 0;
}

// Goes through the whole pool, not just the projectiles in flight, so detonate is also called on
// those waiting for use.
void FireArms::detonateProjectiles() {
    if (mProjectileTemplate == nullptr || mProjectileTemplate->getNetworkableInfo().empty() || !onGameServer()) return;
    for (IObject* object : mProjectilePool)
        if (Projectile* shot = asProjectile(object)) shot->detonate();
}

// Chooses between the given template and the tracer, then takes a projectile from the pool or
// creates one, and hands it out reset or initialised and activated. Null means no projectile and
// the caller must expect it. The tracer countdown moves before those checks, so a call that ends
// in null still counts.
IObject* FireArms::createProjectile(const IObjectTemplate* projectileTemplate) {
    const IObjectTemplate* chosen = projectileTemplate;
    if (mTracerTemplate != nullptr) {
        const FireArmsTemplate* t = getFireArmsTemplate();
        const unsigned barrels = t != nullptr ? unsigned(t->getBarrelPositions().size()) : 0u;
        // With B barrels the tracers come at the counts B down to 1. From 5 with one barrel, 5 to
        // 2 are ordinary and 1 is the tracer, after which a new count is drawn; without barrels 5
        // to 1 are ordinary and 0 is the tracer. A negative count turns into a huge unsigned one
        // and puts the tracer off practically for good.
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
        // The index handed out is remembered because hiding during fire acts on that projectile.
        // The next index wraps, so with a pool of 3 the fourth shot takes the first projectile
        // again, even if it is still in flight.
        mPoolLast = mPoolNext;
        projectile = mProjectilePool[size_t(mPoolNext)];
        if (++mPoolNext >= mPoolSize) mPoolNext = 0;
    }
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (chosen != mTracerTemplate && t != nullptr && t->getVelocity() > kFastProjectile)
        projectile->updateFlags(kFastSet, kFastClear);
    Projectile* shot = asProjectile(projectile);
    if (pooled) {
        // A pooled projectile was initialised when it was spawned and may carry the state of an
        // earlier shot, so it is reset; a new one needs init instead.
        if (shot != nullptr) shot->resetProjectile();
    } else {
        projectile->init();
    }
    if (shot != nullptr) shot->activate();
    return projectile;
}

// ---- Shared ammunition and timers ---------------------------------------------------------------

FireArms& FireArms::chainEnd() {
    // Follows the links to the last firearm. For links this, A, B and back to this it ends at B. A
    // loop further along that never reaches this firearm is stopped by the limit of 64 hops.
    FireArms* end = this;
    // A chain that comes back on itself ends where it would repeat.
    for (int hops = 0; end->mLinkedFireArms != nullptr && end->mLinkedFireArms != this && hops < 64; ++hops)
        end = end->mLinkedFireArms;
    return *end;
}

// The magazines that count for this firearm: its own without a weapon link, else those of the
// firearm at the end of the link. It answers a reference, so a change made through it is seen by
// every firearm sharing them. Code here should go through mags() rather than mMags, which is a
// placeholder on a linked firearm.
std::vector<int>& FireArms::mags() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getWeaponLink() == -1) return mMags;
    // The linked firearm is looked for in the holder's item slot until it is found, then kept.
    if (mLinkedFireArms == nullptr) mLinkedFireArms = findWeaponLink();
    return linkEnd().mMags;
}
const std::vector<int>& FireArms::mags() const { return const_cast<FireArms*>(this)->mags(); }
// The chamber and the three timers follow the link as the magazines do. A shot or reload by one
// linked firearm therefore keeps the others waiting as well.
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

// -1 means endless, either by the template's magazine count or by an active magazine of -1.
// Otherwise the magazines are summed in 64 bits and clamped: {12, 30, 30} gives 72, and no
// magazines give 0.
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
    // The timer runs from mInvRoundOfFire down to 0, and its full value also counts as free: with
    // a cycle of 0.1 the firearm is ready at 0.1, not at 0.07, and ready again at 0. The shot thus
    // blocks from the first update that counts the timer down.
    const bool cycleFree = fire <= 0.0f || fire >= mInvRoundOfFire;
    const std::vector<int>& m = mags();
    const bool loaded = m.empty() || m.front() >= 1 || m.front() == -1;
    return !mWaitForReady && !mFireHeld && getTimeToReloadFinished() <= 0.0f && getTimeToOverHeatFinished() <= 0.0f &&
           cycleFree && !mFirePending && loaded;
}

// Adds the alternate fire to the test: a hand firearm is ready when neither its inhibit flag nor
// its alternate firearm stands in the way. A firearm that is its own alternate is not asked again.
bool FireArms::isReadyToUse() {
    if (!isReadyToUseFire() || mInhibitAltFire) return false;
    return mAltFireArms == nullptr || mAltFireArms == this || mAltFireArms->isReadyToUse();
}

// One step of recovery and the new sum. With a minimum of 0.5, a fire deviation of 2, a recovery
// of 0.25 and an AI part of 1, the fire part falls to 1.75 and the deviation is 3.25. The AI part
// is spent by this call, so it has to be set again to last. The recovery is per call, not per
// second.
void FireArms::updateDeviation(bool) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    mFireDeviation = std::max(mFireDeviation - t->getFireDeviationRecovery(), 0.0f);
    mDeviation = t->getMinDev() + mFireDeviation + mAIDeviation;
    mAIDeviation = 0.0f;
}

void FireArms::setInhibtAltFire(bool on) {
    // The stamp is the weapon's clock, which handleUpdate advances after comparing the two. An
    // inhibit set at 3.2 survives the next update, where the clock still reads 3.2, and is dropped
    // by the one after unless it was set anew.
    mAltFireInputTime = on ? mTime : 0.0f;
    mInhibitAltFire = on;
}

// ---- Deviation, readiness and the values the holder reads ---------------------------------------

const std::array<int, kDeviationSeedCount>& deviationSeeds() {
    // Built once on first use by a linear congruential generator from the start value 1, so the
    // table comes out the same on every machine. The unsigned product wraps by definition. The
    // first step gives 2745024, whose upper half is 41, the first value; all values lie between 0
    // and 32767.
    static const std::array<int, kDeviationSeedCount> table = [] {
        std::array<int, kDeviationSeedCount> values{};
        uint32_t x = 1;
        for (int& value : values) {
            x = 214013u * x + 2531011u;
            value = int((x >> 16) & 0x7fffu);
        }
        return values;
    }();
    return table;
}

void FireArms::setAIDeviation(float deviation) {
    // The value is set twice because updateDeviation clears it: the first makes it count at once,
    // the second keeps it for the next update of the deviation. Each call also takes one recovery
    // step off the fire deviation.
    mAIDeviation = deviation;
    updateDeviation(false);
    mAIDeviation = deviation;
}

bool FireArms::isAnimationReadyToUse() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getInputFire() != kFireInput || mWaitForReady || mFireHeld ||
        getTimeToReloadFinished() > 0.0f || getTimeToOverHeatFinished() > 0.0f)
        return false;
    if (t->getFireOnce()) {
        const float fire = getTimeToFireFinished();
        if (mFirePending && mFireDelayTimer < t->getFireDelay()) return false;
        // The exact comparison works because Fire assigns this very value to the timer; it holds
        // until the first update subtracts from it. A shot fired in this step thus still counts as
        // ready for its animation, while the rest of the cycle does not.
        if (fire == mInvRoundOfFire) return true;
        if (fire > 0.0f && fire < mInvRoundOfFire) return false;
    }
    const std::vector<int>& m = mags();
    return m.empty() || m.front() >= 1 || m.front() == -1;
}

bool FireArms::isAltFireAnimationReadyToUse() {
    // Judges the last firearm of the chain of alternates, or this one if it has none. Here the
    // cycle's full value counts as firing, so the answer is true from the moment of the shot until
    // the timer reaches 0.
    FireArms* last = this;
    for (int hops = 0; last->mAltFireArms != nullptr && last->mAltFireArms != this && hops < 64; ++hops)
        last = last->mAltFireArms;
    const float fire = last->getTimeToFireFinished();
    return last->mFirePending || (fire > 0.0f && fire <= last->mInvRoundOfFire);
}

bool FireArms::startedReloading() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    // Equal just between the start of the reload and the first update that counts it down,
    // provided the timer was set to the template's reload time.
    return t != nullptr && getTimeToReloadFinished() == t->getReloadTime();
}

int FireArms::getRecoilCnt() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || !t->getHasRecoilForce()) return 0;
    const int64_t now = currentInputIndex();
    int64_t most = 0;
    // The steps of recoil still left, by the latest shot. At input 100 with shots at 92 and 97 the
    // shots leave 12 and 17, so the answer is 17. Entries later than the current input are passed
    // over, and older than 20 steps they add nothing.
    for (int recorded : mRecoilInputs) {
        const int64_t since = now - recorded;
        if (since >= 0) most = std::max<int64_t>(most, kRecoilSteps - since);
    }
    return int(most);
}

float FireArms::getTimeToNotAllowChange() const {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getTimeToNotAllowChange() == -1.0f) return -1.0f;
    // A value on the fire timer's scale, which counts down. With a cycle of 1.5 and a setting of
    // 0.5 the result is 1.0, what the timer reads half a second after the shot. A setting of -1 is
    // passed through unchanged.
    return mInvRoundOfFire - t->getTimeToNotAllowChange();
}

int FireArms::getAmmoType() const {
    const FireArmsTemplate* t = getFireArmsTemplate();
    return t != nullptr ? t->getAmmoType() : 0;
}

bool FireArms::getHasHeat() const {
    const FireArmsTemplate* t = getFireArmsTemplate();
    // Heat can build up only if one shot adds more than one step of cooling removes.
    return t != nullptr && t->getCoolDownPerStep() < t->getHeatAddWhenFire();
}

IObject* FireArms::holderObject() {
    // The search starts at the firearm itself, so the answer can be this object; callers that want
    // a holder above it must compare.
    for (IObject* above = this; above != nullptr; above = getParentObject(above))
        if (above->queryInterface(IID_IPlayerControlObject) != nullptr) return above;
    return nullptr;
}

Mat4 FireArms::getFireArmsTransformation() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t != nullptr && t->getFireInCameraDof())
        if (IObject* holder = holderObject()) {
            auto* control = static_cast<IPlayerControlObject*>(holder->queryInterface(IID_IPlayerControlObject));
            if (IObject* camera = cameraObjectOf(control->getOccupingPlayer()))
                return camera->getAbsoluteTransformation();
        }
    return getAbsoluteTransformation();
}

Pos3 FireArms::getFireArmsPosition() {
    const Mat4 m = getFireArmsTransformation();
    return Pos3(m(3, 0), m(3, 1), m(3, 2));
}

// The frame a shot leaves from. It differs from getFireArmsTransformation in its choice of camera:
// the given player's first, and without a player the active camera of the holder. If no camera is
// found the shot leaves from the firearm itself. Rows 0 to 2 are right, up and forward, row 3 is
// the position.
Mat4 FireArms::firingFrame(IPlayer* player) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t != nullptr && t->getFireInCameraDof()) {
        IObject* camera = nullptr;
        if (player != nullptr) {
            camera = cameraObjectOf(player);
        } else if (IObject* holder = holderObject()) {
            auto* control = static_cast<IPlayerControlObject*>(holder->queryInterface(IID_IPlayerControlObject));
            camera = asObject(control->getActiveCamera());
        }
        if (camera != nullptr) return camera->getAbsoluteTransformation();
    }
    return getAbsoluteTransformation();
}

// ---- The shot -----------------------------------------------------------------------------------

void FireArms::Fire(IPlayer* player) {
    mCharging = false;
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    // A hot weapon starts its overheat instead of firing.
    if (mHeat >= 1.0f && !t->getVelocityDependentOnHeat()) {
        // A running overheat is not started again, so pulling the trigger on a hot weapon does not
        // lengthen the wait. Where heat sets the velocity, full heat is a full charge and never
        // blocks.
        if (timeToOverHeatFinished() <= 0.0f) timeToOverHeatFinished() = t->getTimeDelayOnOverHeat();
        return;
    }
    // The fire delay: the update fires the waiting shot when it has passed.
    if (mFireDelayTimer > 0.0f) {
        // Leaves without touching ammunition or timers. handleUpdate counts the delay down and
        // calls Fire again with the kept player; the timer is then 0 or less and the shot passes.
        mFirePending = true;
        mPendingFirePlayer = player;
        return;
    }
    // Refilled for the next shot. Clearing the kept player does not affect this one, whose pointer
    // came in as an argument.
    mFireDelayTimer = t->getFireDelay();
    mPendingFirePlayer = nullptr;
    std::vector<int>& m = mags();
    // A refilling magazine (a flame thrower, say) only loses rounds.
    if (t->getType() == kFireArmsRefills) {
        if (m.empty() || m.front() < 1) return;
        // For this type the rate of fire is the number of rounds taken per call, cut to a whole
        // number: 50 rounds at a rate of 3.7 leave 47. The fire cycle is not started; handleUpdate
        // gives rounds back.
        m.front() = std::max(0, int(std::max<int64_t>(int64_t(m.front()) - truncated(t->getRoundOfFire()), INT32_MIN)));
        return;
    }
    // Binoculars place a scout camera.
    if (t->getType() == kFireArmsScoutCamera) {
        if (player != nullptr) placeScoutCamera(player);
        return;
    }
    if (mProjectileTemplate == nullptr) return;
    const Mat4 frame = firingFrame(player);
    // An empty list counts as an empty magazine here, although isReadyToUseFire takes it as
    // loaded.
    const int active = m.empty() ? 0 : m.front();
    if (active < 1 && active != -1) {
        // Empty: no shot, and a reload asked for.
        if (t->getAutoReload()) askForReload(player);
    } else {
        // The kick-back lasts half a sine wave.
        if (t->getRecoilSpeed() > 0.0f) mRecoilTimer = 3.14f / t->getRecoilSpeed();
        // The barrels; a client's shot of a replicated projectile comes from the server.
        const bool clientOnly =
            !mProjectileTemplate->getNetworkableInfo().empty() && qv::game != nullptr && !onGameServer();
        // A fake or client-side shot skips just the projectiles. The fire cycle, the messages, the
        // force, the spread, the heat and the recoil below still happen, so the firearm behaves as
        // if it had fired.
        if (!mFakeFire && !clientOnly) {
            const int barrels = int(t->getBarrelPositions().size());
            if (barrels == 0) {
                fireBarrel(player, frame, -1);
            } else if (barrels == 1) {
                fireBarrel(player, frame, 0);
            } else if (!t->getAsynchronyFire()) {
                // Barrels firing together need a round each: four barrels with 3 rounds fire
                // barrels 0 to 2, and endless ammunition fires all four.
                const int firing = active == -1 || active >= barrels ? barrels : active;
                for (int barrel = 0; barrel < firing; ++barrel) fireBarrel(player, frame, barrel);
            } else {
                // Barrels firing in turn use one per shot. The index is wrapped before use, so two
                // barrels go 0, 1, 0, 1.
                if (mNextBarrel >= barrels) mNextBarrel = 0;
                fireBarrel(player, frame, mNextBarrel);
                ++mNextBarrel;
            }
        }
        // The round of fire starts its time.
        timeToFireFinished() = mInvRoundOfFire;
        // The children hear of the shot.
        for (IObject* child = asObject(getChild()); child != nullptr; child = asObject(child->getNextSibling()))
            child->handleMessage(kFiredMessage, player);
        // The fire callbacks.
        for (FireArmsCallback* callback : mFireCallbacks) callback->fire();
        // The firing force pushes the root back.
        IObject* root = getRootParent(this);
        if (t->getFireingForce() > 0.0f && root != nullptr)
            if (IPhysicsNode* node = root->getPhysicsNode()) {
                // The push runs against the firearm's own forward row, not the camera frame the
                // shot may have used, and acts at the firearm's position instead of the root's.
                node->setIsAwake();
                const Mat4& own = getAbsoluteTransformation();
                const float force = t->getFireingForce();
                node->addAccelerationAtAbsolutePosition(
                    getAbsolutePosition(), Vec3(-own(2, 0) * force, -own(2, 1) * force, -own(2, 2) * force));
            }
        // Each shot spreads the next.
        mFireDeviation = std::min(mFireDeviation + t->getFireDeviationPerShot(), t->getMaxFireDeviation());
        // The heat the shot adds.
        mHeat = t->getVelocityDependentOnHeat() ? 0.0f : mHeat + t->getHeatAddWhenFire();
        // The soldier's recoil, with the input step it belongs to.
        if (t->getHasRecoilForce() && templateClassOf(root) == CID_QVSoldierTemplate) {
            if (auto* soldier = dynamic_cast<QVSoldier*>(root)) soldier->calcRecoil();
            // Kept so that a repeated update of the same input step can give the soldier the same
            // recoil again, and so that getRecoilCnt can tell how long it lasts.
            mRecoilInputs[mRecoilIndex] = int(currentInputIndex());
            mRecoilIndex = (mRecoilIndex + 1) % kRecoilRing;
        }
    }
    // Hiding during a throw.
    mHideTimer = t->getHideDuringFireTime();
    // The child stays disabled until updateHideDuringFire sees the timer run out and endHiding
    // enables it again.
    if (mHideTimer > 0.0f) {
        if (!mProjectilePool.empty() && mPoolLast >= 0 && mPoolLast < int(mProjectilePool.size()))
            mProjectilePool[size_t(mPoolLast)]->updateFlags(OFIsVisible, 0);
        if (IObject* child = asObject(getChild())) child->updateFlags(OFIsDisabled, 0);
    }
}

// Sends one projectile on its way; a barrel of -1 means a firearm without barrel positions.
// Direction, deviation and spin are worked out first, then the visible parts react, then the
// projectile is made and given its owner and its motion. A null projectile leaves out the last
// part, but the chamber is emptied all the same.
void FireArms::fireBarrel(IPlayer* player, const Mat4& frame, int barrel) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || mProjectileTemplate == nullptr) {
        bulletInChamber() = false;
        return;
    }
    const bool onBarrel = barrel >= 0 && size_t(barrel) < t->getBarrelPositions().size();
    // The barrel's own turn of the frame.
    Mat4 f = frame;
    if (onBarrel && size_t(barrel) < t->getBarrelRotations().size()) {
        const Vec3& angles = t->getBarrelRotations()[size_t(barrel)];
        Mat4 turn = Mat4::getIdentity();
        setRotationFromYawPitchRoll(turn, angles.x, angles.y, angles.z);
        affineProduct(turn, frame, f);
    }
    const Vec3 right(f(0, 0), f(0, 1), f(0, 2));
    const Vec3 up(f(1, 0), f(1, 1), f(1, 2));
    const Vec3 forward(f(2, 0), f(2, 1), f(2, 2));
    const float speed = t->getVelocity();
    // The projectile's velocity, by the heat where the template says so.
    Vec3 velocity = forward;
    // Where heat sets the velocity it acts as a factor: a speed of 100 at a heat of 0.3 leaves at
    // 30.
    velocity *= speed;
    if (t->getVelocityDependentOnHeat()) velocity *= mHeat;
    // The deviation, the same on every machine for the same input step.
    if (mDeviation > kNoDeviation) {
        // The draw depends on the input step and the deviation alone, so the barrels of one volley
        // draw the same pair, each applied in its own barrel's frame.
        const Vec2 drawn = drawDeviation(currentInputIndex());
        Vec3 side = up;
        side *= drawn.x;
        Vec3 across = right;
        across *= drawn.y;
        side += across;
        // The deviation is in hundredths of the speed. A draw of 1 at a speed of 200 adds 2
        // sideways, a little over half a degree off the axis. The first drawn number goes along
        // up, the second along right.
        side *= speed / 100.0f;
        velocity += side;
    }
    // The spin in the frame.
    const Vec3& w = t->getRotationalSpeed();
    const Vec3 spin = along(right, up, forward, w);
    // The start point.
    Vec3 offset = t->getProjectilePosition();
    if (onBarrel) offset += t->getBarrelPositions()[size_t(barrel)];
    Vec3 start = along(right, up, forward, offset);
    start += Vec3(f(3, 0), f(3, 1), f(3, 2));
    // The visible barrel recoils.
    if (barrel >= 0 && size_t(barrel) < mVisibleBarrels.size())
        mVisibleBarrels[size_t(barrel)]->handleMessage(kFiredMessage, player);
    // The dummy in the barrel goes.
    if (!mDummyProjectiles.empty()) {
        const size_t dummy = barrel < 0 ? 0 : size_t(barrel);
        if (dummy < mDummyProjectiles.size()) mDummyProjectiles[dummy]->updateFlags(0, OFIsVisible);
    }
    // The projectile.
    IObject* projectile = createProjectile(mProjectileTemplate);
    if (projectile != nullptr) {
        projectile->setAbsoluteTransformation(f);
        // Owner, team, start and the template the hits are credited to.
        Projectile* shot = asProjectile(projectile);
        // A shot without a player, such as automatic fire, gets no owner, team or credit and is
        // not counted as a fired bullet. With several barrels the count rises once per projectile.
        if (shot != nullptr && templateClassOf(projectile) == CID_ProjectileTemplate && player != nullptr) {
            shot->setPlayerId(player->getId());
            GameObjectHost* host = GameObjectHost::get();
            shot->setTeam(host != nullptr ? host->getTeam(player) : 0);
            shot->setStartPos(Pos3(start));
            shot->setVelocity(speed);
            const uint32_t credited = creditedTemplateId(player);
            shot->setFireArmsToProjectile(int(credited));
            if (host != nullptr) host->addBulletsFired(player, credited);
        }
        // The vehicle's cameras may follow the projectile.
        if (IObject* holder = holderObject(); holder != nullptr && holder != this)
            for (ICameraObject* camera :
                 static_cast<IPlayerControlObject*>(holder->queryInterface(IID_IPlayerControlObject))->getCameras())
                if (camera != nullptr) camera->setTraceObjectId(projectile->getId());
        // Physics.
        IPhysicsNode* node = projectile->getPhysicsNode();
        if (node == nullptr) {
            formatError("%s", "No physicsNodeComp!");
        } else {
            IObject* root = getRootParent(this);
            IPhysicsNode* rootNode = root != nullptr ? root->getPhysicsNode() : nullptr;
            if (t->getAddRootSpeed() && rootNode != nullptr) {
                velocity += rootNode->getPositionalSpeed();
                // Gravity points down (it is negative): the shot leaves lowered by two steps of it.
                const float gravity = basicPhysicsSystem != nullptr ? basicPhysicsSystem->getGravity() : 0.0f;
                // At 30 steps per second and a gravity of -9.8 this adds 2 / 30 * -9.8, about
                // -0.65, to the upward speed.
                velocity.y += 2.0f / qv::g_simulationFps * gravity;
            }
            // All three are set, not added to, so nothing of the motion of an earlier flight
            // remains on a reused projectile.
            node->setPositionalSpeed(velocity);
            node->setPositionalAcceleration(Vec3(0.0f, 0.0f, 0.0f));
            node->setRotationalSpeed(spin);
        }
        // The bots learn of it.
        if (IProjectileFireListener* listener = IProjectileFireListener::instance)
            listener->projectileFired(projectile);
    }
    // The chamber is empty after the shot.
    bulletInChamber() = false;
}

// Decides what a hit is credited to. In a vehicle it is the template of the vehicle's root, so a
// gun mounted on a larger vehicle counts for the whole; on foot it is the firearm's own template.
// An object without a template gives 0.
uint32_t FireArms::creditedTemplateId(IPlayer* player) const {
    IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    // A player without a vehicle has his hits credited to the firearm itself.
    if (vehicle == nullptr || templateClassOf(vehicle) == CID_QVSoldierTemplate)
        return mTemplate != nullptr ? mTemplate->getId() : 0;
    IObject* root = getRootParent(vehicle);
    if (root == nullptr) root = vehicle;
    return root->mTemplate != nullptr ? root->mTemplate->getId() : 0;
}

Vec2 FireArms::drawDeviation(int64_t inputIndex) {
    const std::array<int, kDeviationSeedCount>& seeds = deviationSeeds();
    const float d = mDeviation;
    // The mask acts as a remainder just as long as the seed count is a power of two.
    const int i = int(inputIndex & (kDeviationSeedCount - 1));
    mRandom.setSeed(uint32_t(i + seeds[size_t(i)]) & 0x7fffffffu);
    // Maps a uniform number onto the range around 0: with a deviation of 2, a draw of 0.25 gives
    // -1 and 0.5 gives 0.
    const float a = -d + 2.0f * d * mRandom.getUniform();
    // The second number takes its seed half a table further on, wrapped at the end, so the two
    // directions do not share one draw.
    int i2 = i + kDeviationSeedCount / 2;
    if (i2 >= kDeviationSeedCount) i2 -= kDeviationSeedCount;
    mRandom.setSeed(uint32_t(i2 + seeds[size_t(i2)]) & 0x7fffffffu);
    const float c = -d + 2.0f * d * mRandom.getUniform();
    return Vec2(a, c);
}

// Closes a fire cycle: chambers a round, takes the rounds fired and sets the timer to exactly 0,
// which keeps the update from closing the same cycle again. Until this call the magazine still
// counts the round in flight.
void FireArms::fireFinished() {
    bulletInChamber() = true;
    const FireArmsTemplate* t = getFireArmsTemplate();
    std::vector<int>& m = mags();
    const int barrels = t != nullptr ? int(t->getBarrelPositions().size()) : 0;
    if (!m.empty() && m.front() != -1) {
        // Barrels firing together cost a round each, whatever number fired: two barrels with 1
        // round left fire once, and the floor of 0 absorbs the missing round. Barrels firing in
        // turn cost one.
        const int taken = t != nullptr && !t->getAsynchronyFire() && barrels > 1 ? barrels : 1;
        m.front() = std::max(m.front() - taken, 0);
        mLastTotalAmmo = std::max(mLastTotalAmmo - taken, 0);
    }
    timeToFireFinished() = 0.0f;
    if (barrels < 2)
        for (IObject* dummy : mDummyProjectiles) dummy->updateFlags(OFIsVisible, 0);
    if (t != nullptr && t->getVelocityDependentOnHeat()) {
        mHeat = 0.0f;
        mCharging = false;
    }
}

// ---- The update's steps of hiding, kick-back and heat ----------------------------------------------

void FireArms::endHiding() {
    if (IObject* child = asObject(getChild())) child->updateFlags(0, OFIsDisabled);
    const FireArmsTemplate* t = getFireArmsTemplate();
    // The last round of a delayed weapon ends its cycle here instead of waiting for the timer.
    // fireFinished comes first so that the count is already 0 when the soldier picks a loaded
    // weapon.
    if (t != nullptr && t->getFireDelay() > 0.0f && getAmmoInActiveMag() == 1) {
        fireFinished();
        IObject* parent = getParentObject(this);
        if (templateClassOf(parent) == CID_QVSoldierTemplate)
            if (auto* soldier = dynamic_cast<QVSoldier*>(parent)) soldier->selectBestLoadedWeapon();
    }
}

// While the timer runs the last pooled projectile is kept undrawn, and it is shown again in the
// update in which the timer ends. The index is checked because the pool may be empty, as it is
// away from the server.
void FireArms::updateHideDuringFire(float deltaTime) {
    if (mHideTimer <= 0.0f) return;
    mHideTimer -= deltaTime;
    IObject* shown = !mProjectilePool.empty() && mPoolLast >= 0 && mPoolLast < int(mProjectilePool.size())
                         ? mProjectilePool[size_t(mPoolLast)]
                         : nullptr;
    if (mHideTimer > 0.0f) {
        if (shown != nullptr) shown->updateFlags(0, OFIsVisible);
        return;
    }
    if (shown != nullptr) shown->updateFlags(OFIsVisible, 0);
    mHideTimer = 0.0f;
    endHiding();
}

void FireArms::updateKickBack(float deltaTime) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr || t->getRecoilSpeed() <= 0.0f) {
        mRecoilTimer = 0.0f;
        return;
    }
    Mat4 r = getRelativeTransformation();
    // The rest position is taken once, on the first update that gets here. A later move of the
    // firearm relative to its parent is undone by the last branch, which puts it back there.
    if (mFirstRecoil) {
        mRestPosition = Vec3(r(3, 0), r(3, 1), r(3, 2));
        mFirstRecoil = false;
    }
    // Fire sets the timer to 3.14 over the recoil speed, so the sine runs through one hump. With a
    // speed of 10 it lasts 0.314 seconds; halfway the angle is 1.57 and the firearm stands 0.025
    // times the recoil size behind its rest position.
    if (mRecoilTimer > 0.0f) {
        const float back =
            0.025f * t->getRecoilSize() * std::sin(std::clamp(mRecoilTimer * t->getRecoilSpeed(), -1000.0f, 1000.0f));
        r(3, 0) = mRestPosition.x - back * r(2, 0);
        r(3, 1) = mRestPosition.y - back * r(2, 1);
        r(3, 2) = mRestPosition.z - back * r(2, 2);
        setRelativeTransformation(r);
        mRecoilTimer -= deltaTime;
    } else if (r(3, 0) != mRestPosition.x || r(3, 1) != mRestPosition.y || r(3, 2) != mRestPosition.z) {
        r(3, 0) = mRestPosition.x;
        r(3, 1) = mRestPosition.y;
        r(3, 2) = mRestPosition.z;
        setRelativeTransformation(r);
    }
}

void FireArms::updateHeat() {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    // An ordinary weapon cools by a fixed amount per update, and just between shots and outside an
    // overheat, so the heat holds still while either timer runs.
    if (!t->getVelocityDependentOnHeat()) {
        if (getTimeToFireFinished() <= 0.0f && getTimeToOverHeatFinished() <= 0.0f)
            mHeat = std::max(mHeat - t->getCoolDownPerStep(), 0.0f);
        return;
    }
    if (mFirePending || getTimeToFireFinished() > 0.0f || getTimeToReloadFinished() > 0.0f) return;
    // Charging has to be renewed for every update. The first update without it releases the shot:
    // at 0.1 per step, three charging updates reach 0.3 and the fourth fires with 0.3 of the
    // velocity. Fire clears the heat for the next charge.
    if (mCharging) {
        mHeat = std::min(mHeat + t->getHeatAddWhenFire(), 1.0f);
        mCharging = false;
    } else if (mHeat > kNoDeviation) {
        Fire(mPendingFirePlayer);
        IObject* root = getRootParent(this);
        if (templateClassOf(root) == CID_QVSoldierTemplate)
            if (auto* soldier = dynamic_cast<QVSoldier*>(root)) soldier->triggerFireAnimation();
    }
}

// The server's objects have no sound component to drive.
void FireArms::updateFireArmsSound(float) {}

// Calls for the recoil again once for each recorded shot of the current input step. This looks at
// the direct parent, so it applies to a firearm the soldier holds himself.
void FireArms::repeatSoldierRecoil() {
    IObject* parent = getParentObject(this);
    auto* soldier = templateClassOf(parent) == CID_QVSoldierTemplate ? dynamic_cast<QVSoldier*>(parent) : nullptr;
    if (soldier == nullptr) return;
    const int64_t now = currentInputIndex();
    for (int recorded : mRecoilInputs)
        if (recorded == now) soldier->calcRecoil();
}

// ---- Update ---------------------------------------------------------------------------------------

void FireArms::keepAlive(float seconds) {
    if ((getFlags() & OFHasUpdate) == 0) updateFlags(OFHasUpdate, 0);
    mKeepAliveTimer = seconds;
}

void FireArms::askForReload(IPlayer* player) {
    // The request goes to the player's vehicle, then to the firearm's parent, and to the firearm
    // itself as a last resort, so the holder can decide on the reload.
    IObject* target = player != nullptr ? player->getVehicle() : nullptr;
    if (target == nullptr) target = getParent();
    if (target == nullptr) target = this;
    target->handleMessage(kReloadMessage, player);
}

void FireArms::handleUpdate(float deltaTime, unsigned int flags) {
    const FireArmsTemplate* t = getFireArmsTemplate();
    if (t == nullptr) return;
    // An empty chamber outside a fire cycle makes the soldier carrying the firearm reload it.
    IObject* root = getRootParent(this);
    // The timer is compared with exactly 0, the value fireFinished leaves, so a cycle that is
    // still running does not count.
    if (!bulletInChamber() && getTimeToFireFinished() == 0.0f && root != this &&
        templateClassOf(root) == CID_QVSoldierTemplate) {
        mWaitForReady = false;
        root->handleMessage(kReloadMessage, nullptr);
    }
    const bool repeated = (flags & kRepeatedUpdate) != 0;
    // Soldier recoil again for a repeated input step.
    if (repeated && t->getHasRecoilForce()) repeatSoldierRecoil();
    // Fire once: the input counts as held while fire messages keep coming.
    if (t->getFireOnce() && !repeated) {
        // Equal stamps mean that fire input arrived since the last update, as the clock moves
        // further down. The first update without input ends the hold and, where the template asks
        // for it, the zoom.
        if (mFireInputTime == mTime) {
            mFireHeld = true;
        } else {
            if (mFireHeld && mSavedFov > 0.0f && t->getUnZoomBetweenFireTimeValue() > 0.0f) setZoom(false);
            mFireHeld = false;
        }
    }
    // Alternate fire once.
    if (t->getAltFireOnce()) mInhibitAltFire = mAltFireInputTime == mTime;
    // A repeated input step changes no timer.
    if (repeated) return;
    bool busy = false;
    // The timers.
    float& reload = timeToReloadFinished();
    // These are references into the firearm at the end of the link, so counting down here changes
    // the shared timer.
    if (reload > 0.0f) {
        reload -= deltaTime;
        if (reload <= 0.0f) ReloadFinished();
        busy = true;
    }
    float& fire = timeToFireFinished();
    if (fire > 0.0f) {
        fire -= deltaTime;
        // The round is taken at the end of the cycle, not at the shot. An empty or endless
        // magazine has no round to take and just lets the timer run out.
        if (fire <= 0.0f && getAmmoInActiveMag() > 0) fireFinished();
    }
    float& overheat = timeToOverHeatFinished();
    if (overheat > 0.0f) overheat -= deltaTime;
    // The weapon's clock.
    mTime += deltaTime;
    // Automatic reload of an empty magazine.
    if (t->getAutoReload() && getTimeToReloadFinished() <= 0.0f && getTimeToFireFinished() <= 0.0f && !mags().empty() &&
        mags().front() == 0 && mags().size() > 1) {
        // Asked for only when another magazine exists beside the empty one, and outside a reload
        // or a fire cycle.
        IObject* target = getParent() != nullptr ? static_cast<IObject*>(getParent()) : this;
        target->handleMessage(kReloadMessage, nullptr);
    }
    // Delayed fire.
    if (mFirePending && mFireDelayTimer > 0.0f) {
        // With a delay of 0.25 and updates of 0.1 the timer goes 0.15, 0.05, -0.05 and the third
        // update fires. The pending mark falls after Fire, so the firearm does not count as ready
        // during the shot.
        mFireDelayTimer -= deltaTime;
        if (mFireDelayTimer <= 0.0f) {
            Fire(mPendingFirePlayer);
            mFirePending = false;
        }
    }
    // Hiding during a fire.
    updateHideDuringFire(deltaTime);
    // Automatic fire.
    if (t->getAutoFire() && getTimeToReloadFinished() <= 0.0f && getTimeToOverHeatFinished() <= 0.0f) {
        // Charging is set after the shot because Fire clears it. The shot has no player, so its
        // projectile gets no owner.
        if (getTimeToFireFinished() <= 0.0f) Fire(nullptr);
        mCharging = true;
    }
    // A refilling magazine.
    if (t->getType() == kFireArmsRefills && !mags().empty()) {
        int& active = mags().front();
        // For this type the reload time is the number of rounds given back per update, cut to a
        // whole number: 98 rounds of 100 with a value of 3.5 make 101, cut to 100. Until it is
        // full the firearm stays busy.
        const int64_t filled = int64_t(active) + truncated(t->getReloadTime());
        if (filled > t->getMagSize()) {
            active = t->getMagSize();
        } else {
            active = int(std::max<int64_t>(filled, INT32_MIN));
            busy = true;
        }
    }
    // Kick-back, heat and sound. -17.
    updateKickBack(deltaTime);
    // Runs after the timers and the shots of this update, so a shot just fired keeps the weapon
    // from cooling in the same step.
    updateHeat();
    updateFireArmsSound(deltaTime);
    // Without input for the keep-alive time the firearm leaves the update and frame lists.
    if (!busy) {
        // A reload or a refill holds this countdown still; a fire cycle does not. Once the flags
        // are cleared no timer moves until keepAlive sets the update flag again.
        mKeepAliveTimer -= deltaTime;
        if (mKeepAliveTimer <= 0.0f) updateFlags(0, OFHasUpdate | OFHasFrameUpdate);
    }
}

}  // namespace vosk::zarn::world
