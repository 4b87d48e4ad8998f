/*
 * Runs a projectile's flight from activation to its end and holds the template with its settings.
 * activate() clears the last flight's state and posts a life-time message; that message, a
 * collision or the proximity fuse then ends the flight. detonate() plays the end effect and any
 * explosion, and resetProjectile() stops the flight. There, a projectile without a networkable
 * component is destroyed, while one that has it stays inactive and can be activated again. mDead
 * holds off further steps and hits, and mActive guards against a second reset. initMemory() must
 * run before the first projectile is created.
 */
#include "WorldObjTemplQV/Projectile.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "AI/IAICollisionHandler.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Io/System.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/TemplateCommands.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/WorldPref.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "QVMaterialSystem/IArmor.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "RERiruVodOrez/IGame.h"
#include "WorldObjTemplQV/PcoTreeWalks.h"
#include "WorldObjTemplQV/QVSoldier.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::world {

// Shared by all projectiles and null until initMemory() has run. Creation fails with a log line
// until then.
IMemoryPool* Projectile::mMemoryPool = nullptr;

void Projectile::initMemory() {
    constexpr int kBlocksPerChunk = 1024;
    // A second call must not replace the pool, because living projectiles have to go back to the
    // one they came from.
    if (mMemoryPool != nullptr) return;
    // A chunk of whole blocks as the pool lays them out (its blocks are aligned, so a block may be
    // larger than the object).
    const int block = int(alignedBlockSize(sizeof(Projectile), sizeof(void*)));
    // The chunk size is given in bytes and has to be a whole multiple of the block size. With
    // blocks of 512 bytes it would be 512 * 1024 = 524288.
    mMemoryPool = createMemoryPool(int(sizeof(Projectile)), block * kBlocksPerChunk, false, 0);
}

// Since the operator is noexcept, returning null makes the new expression yield null and skip the
// constructor. Without noexcept the constructor would run on a null address.
void* Projectile::operator new(size_t size) noexcept {
    if (mMemoryPool == nullptr) {
        streamError() << "mem err";
        return nullptr;
    }
    return mMemoryPool->alloc(size);
}

void Projectile::operator delete(void* block) {
    if (block == nullptr) return;
    if (mMemoryPool == nullptr) {
        streamError() << "mem err";
        return;
    }
    mMemoryPool->free(block);
}

namespace {

// Delay of the removal after a detonation, in seconds.
constexpr float kRemoveDelay = 0.2f;
// Surface material 1: water.
constexpr int kWaterMaterial = 1;
// The update bit under which projectiles take no step.
constexpr unsigned kNoProjectileStepBit = 0x4;
// The proximity fuse: the reference height above the first height found, the heaviest target
// above water, the lightest one under water, and the least squared speed of a target.
constexpr float kProximityHeightLift = 10.0f;
constexpr float kProximityMaxMass = 100000.0f;
constexpr float kProximityMinUnderWaterMass = 50000.0f;
// This is a speed of 5, as 5 * 5 = 25. It is compared with the squared magnitude, which needs no
// square root.
constexpr float kProximityMinSpeedSqr = 25.0f;
// The tracer's growth per second of flight and speed unit, and its width.
constexpr float kTracerGrowth = 20.0f;
constexpr float kTracerWidth = 10.0f;

// Asks the object alone and not its parents, so the fuse passes over a candidate whose armour sits
// elsewhere in its tree.
IArmor* ownArmorOf(const IObject* object) {
    return static_cast<IArmor*>(object->queryComponent(IID_IArmor, IID_IArmor));
}

void tellAiProjectileEnded(IObject* projectile) {
    if (qv::ai::IAICollisionHandler* handler = qv::ai::IAICollisionHandler::instance)
        handler->handleProjectileTimeout(projectile);
}

// Gives null for an object without geometry or with geometry that cannot be scaled. Such a
// projectile flies without a stretched tracer.
geom::IScaleable* scaleableGeometryOf(const IObject* object) {
    geom::IGeometry* geometry = object->getGeometry();
    return geometry != nullptr ? static_cast<geom::IScaleable*>(geometry->queryInterface(geom::IID_IScaleable))
                               : nullptr;
}

}  // namespace

// ---- Construction and life cycle -----------------------------------------------------------------

Projectile::Projectile(const ProjectileTemplate* objectTemplate) : Bundle(objectTemplate) {
    // The first argument names the flags to set and the second those to clear. A new projectile is
    // disabled and outside the grid until activate() turns both round.
    updateFlags(OFIsDisabled, OFIsInGrid);
    if (objectTemplate == nullptr) return;
    // Looks up the material and the effects when a projectile is made, so that a hit or a
    // detonation finds the pointers ready.
    objectTemplate->fillReferences();
    if (IPhysicsNode* node = getPhysicsNode()) node->setGravityModifier(objectTemplate->getGravityModifier());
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
    // A projectile with a networkable component waits as dead after creation, so hits and updates
    // pass it by until activate() clears the mark.
    if (mNetworkableComp != nullptr) mDead = true;
}

void Projectile::destroy() {
    mDead = true;
    Bundle::destroy();
    if (getDamageType() == kScoutCameraDamageType && vosk::qv::game != nullptr) vosk::qv::game->removeScoutCamera(this);
}

void Projectile::immediateDestroy() {
    // Going with the object it stuck to: it leaves that object instead and ends its flight.
    if (mStuck && getParent() != nullptr) {
        // A running flight is ended in full, whereas one that is already over only needs to come
        // off its parent.
        if (mActive)
            resetProjectile();
        else
            unstick();
        // Once it is off the parent, the projectile must not go down with it, so the base call is
        // skipped.
        if (getParent() == nullptr) return;
    }
    Bundle::immediateDestroy();
}

void Projectile::handleMessage(TemplateMessage message, IPlayer*) {
    // Handled ahead of the mDead test, because detonate() sets mDead before it posts this message.
    // Tested later, the message would be dropped and the flight never closed.
    if (message == kProjectileRemoveMessage) {
        resetProjectile();
        return;
    }
    // A life-time message that arrives after the projectile has detonated is ignored.
    if (mDead || message != kProjectileLifeTimeMessage) return;
    const ProjectileTemplate* t = getProjectileTemplate();
    if (t != nullptr && t->getHasOnTimeEffect())
        detonate();
    else
        resetProjectile();
}

void Projectile::initNetworkableComp() {
    // A template without networkable info gets no component, and that choice decides in
    // resetProjectile() whether the object is destroyed or kept.
    if (mTemplate == nullptr || mTemplate->getNetworkableInfo().empty()) return;
    if (!setNetworkableComp(this, io::CID_ProjectileNetworkable))
        formatDebug("%s", "Failed to create ProjectileNetworkable");
}

void Projectile::activate() {
    // A second call during a flight changes nothing, so the flight keeps its start time and its
    // life-time message.
    if (mActive) return;
    mActive = true;
    // Two clocks are kept: the exact time drives the growth of the tracer, and the world time
    // measures the flight for getTime() and canTK().
    mActivationExactTime = io::System::getExactTime();
    mActivationWorldTime = WorldPref::mWorldTime;
    mDead = false;
    mDetonated = false;
    mStuck = false;
    mStuckTo = nullptr;
    // The shooter is forgotten here, so the player id of a new flight has to be set after
    // activate() and not before.
    mPlayerId = -1;
    const ProjectileTemplate* t = getProjectileTemplate();
    // An invisible projectile is taken out of the grid as well as out of sight.
    if (t != nullptr && t->getInvisible())
        updateFlags(0, OFIsVisible | OFIsInGrid);
    else
        updateFlags(OFIsInGrid, 0);
    updateFlags(0, OFIsDisabled);
    // A kept projectile has flown before, so its physics is reset before the new flight.
    resetPhysicsTree(this, false);
    // The start effect plays nothing.
    if (t != nullptr) {
        // The life time is drawn once for the flight and handed over as the delay of the message
        // that ends it.
        const float lifeTime = t->getTimeToLive().draw();
        if (objectManager != nullptr) objectManager->postMessage(this, kProjectileLifeTimeMessage, lifeTime);
        if (t->getTracerScaler() > 0.0f) {
            if (geom::IScaleable* tracer = scaleableGeometryOf(this)) {
                tracer->setScale(Vec3(1.0f, 1.0f, 1.0f));
                // Updates are requested only for a tracer or a proximity fuse, the two things
                // handleUpdate() does.
                updateFlags(OFHasUpdate, 0);
            }
        }
        if (t->getExplodeNearEnemyDistance() > 0.0f) {
            // Marks the height as not yet taken. The first check of the fuse fills it in from the
            // position at that moment.
            mReferenceHeight = kProximityHeightUnset;
            updateFlags(OFHasUpdate, 0);
        }
    }
    ++mActivationCounter;
}

float Projectile::getTime() const {
    const ProjectileTemplate* t = getProjectileTemplate();
    const float lifeTime = t != nullptr ? t->getTimeToLive().draw() : 0.0f;
    return lifeTime - float(WorldPref::mWorldTime - mActivationWorldTime);
}

void Projectile::detonate() {
    if (mDead) return;
    // Set before the effect starts, so that a call to detonate() or a hit arriving during the
    // explosion returns at once.
    mDead = true;
    mDetonated = true;
    startEndEffect();
    // With a networkable component the object stays active for the delay, and the remove message
    // then calls resetProjectile(). Without one the flight is closed here.
    if (mNetworkableComp != nullptr && objectManager != nullptr)
        objectManager->postMessage(this, kProjectileRemoveMessage, kRemoveDelay);
    else
        resetProjectile();
    tellAiProjectileEnded(this);
}

void Projectile::resetProjectile() {
    // Makes repeated calls harmless: a collision, a message and the parent's removal can all end
    // up here for the same flight.
    if (!mActive) return;
    // The armour holder is found up the parents while it still rides on what it stuck to; then it
    // leaves that object, so that the grid calls below see it as a root.
    IArmor* holder = findArmor();
    if (mStuck) unstick();
    updateFlags(OFIsDisabled, OFIsInGrid | OFHasUpdate);
    mDead = true;
    tellAiProjectileEnded(this);
    // Without a networkable component the object is not used again, so it is destroyed and the
    // steps that prepare it for another flight are left out.
    if (mNetworkableComp == nullptr) {
        destroy();
        return;
    }
    // A life-time message still waiting from this flight would otherwise arrive during the next
    // one and end it early.
    if (objectManager != nullptr) objectManager->removeAllMessagesTo(this);
    // This path does not pass through destroy(), which takes the scout camera out for the other
    // kind, so it is done here as well.
    if (getDamageType() == kScoutCameraDamageType && vosk::qv::game != nullptr) vosk::qv::game->removeScoutCamera(this);
    // From here on activate() accepts the object again.
    mActive = false;
    if (holder != nullptr) holder->clearColObjectList();
}

// ---- What a hit asks ------------------------------------------------------------------------------

bool Projectile::canTK() const {
    const ProjectileTemplate* t = getProjectileTemplate();
    // A limit of -1 means there is none. With a limit of 3 the answer is true at 2.9 seconds of
    // flight and false from 3 on.
    if (t == nullptr || t->getTimeToRemoveTK() == -1.0f) return true;
    return WorldPref::mWorldTime - mActivationWorldTime < double(t->getTimeToRemoveTK());
}

float Projectile::getForceOnExploaion() const {
    const ProjectileTemplate* t = getProjectileTemplate();
    return t != nullptr ? t->getForceOnExplosion() : 150.0f;
}

// Starts from a base damage and lowers it with the distance flown from mStartPos. Up to the start
// distance it stays whole, then it falls in a straight line, and beyond the far distance it stays
// at the minimum share.
float Projectile::getDamage(int material, const Pos3& position) const {
    const ProjectileTemplate* t = getProjectileTemplate();
    float base = 0.0f;
    // The template's own material decides the base, and the material passed in counts only when
    // the template has none.
    if (t != nullptr && t->getMaterialRef() != nullptr)
        base = t->getMaterialRef()->damage;
    else if (materialManager != nullptr)
        base = materialManager->getDamageForMaterial(uint32_t(material));
    // Loss over distance needs a minimum share below 1 and a start distance above 0. Otherwise the
    // base applies at any range.
    if (t == nullptr || !(t->getMinDamage() < 1.0f) || !(t->getDistToStartLoseDamage() > 0.0f)) return base;
    const float d = (Vec3(position) - Vec3(mStartPos)).getMagnitude();
    if (!(d > t->getDistToStartLoseDamage())) return base;
    // Returning here also protects the division below: if both distances are equal, any d beyond
    // the start is beyond the far one too, so a divisor of zero is never reached.
    if (d > t->getDistToMinDamage()) return base * t->getMinDamage();
    // With base 40, minimum share 0.25, start 100 and far distance 300, a d of 200 gives 0.75 *
    // 100 / 200 + 0.25 = 0.625, so 25. The line meets the full base at 100 and the minimum at 300,
    // without a jump.
    return base * ((1.0f - t->getMinDamage()) * (t->getDistToMinDamage() - d) /
                       (t->getDistToMinDamage() - t->getDistToStartLoseDamage()) +
                   t->getMinDamage());
}

// ---- The update step ------------------------------------------------------------------------------

void Projectile::handleUpdate(float, unsigned int updateMask) {
    if ((updateMask & kNoProjectileStepBit) != 0 || mDead) return;
    const ProjectileTemplate* t = getProjectileTemplate();
    if (t == nullptr) return;
    if (t->getTracerScaler() > 0.0f) stretchTracer(*t);
    // The fuse comes last, because a detonation can end in destroy() and nothing may touch the
    // projectile after that.
    if (t->getExplodeNearEnemyDistance() > 0.0f && proximityFuseFires(*t)) detonate();
}

// Lengthens the tracer with the time flown, up to the speed divided by the scaler. At speed 100
// and scaler 2 the limit is 50: after 0.01 seconds the length is 0.01 * 100 * 20 = 20, and at
// 0.025 seconds it reaches 50.
void Projectile::stretchTracer(const ProjectileTemplate& t) {
    geom::IScaleable* tracer = scaleableGeometryOf(this);
    if (tracer == nullptr) return;
    const IPhysicsNode* node = getPhysicsNode();
    const float speed = node != nullptr ? node->getPositionalSpeed().getMagnitude() : 0.0f;
    float length = float(io::System::getExactTime() - mActivationExactTime) * speed * kTracerGrowth;
    const float limit = speed / t.getTracerScaler();
    if (limit < length) {
        updateFlags(0, OFHasUpdate);
        length = limit;
    }
    tracer->setScale(Vec3(kTracerWidth, kTracerWidth, length));
}

// Tells whether a target close by should set the projectile off. Above water it looks for a moving
// object that is not drawing away, under water for a heavy one at about the same height.
bool Projectile::proximityFuseFires(const ProjectileTemplate& t) {
    const float distance = t.getExplodeNearEnemyDistance();
    const Vec3 here(getAbsolutePosition());
    // Taken once per flight, at the first check. It matters only for a projectile with a mass of
    // exactly 1, whose targets must be at least this high.
    if (mReferenceHeight == kProximityHeightUnset) mReferenceHeight = here.y + kProximityHeightLift;
    const IPhysicsNode* ownNode = getPhysicsNode();
    const float ownMass = ownNode != nullptr ? ownNode->getMass() : 0.0f;
    if (objectManager == nullptr) return false;
    std::vector<IObject*> candidates;
    // Only the roots of object trees are gathered, so a vehicle is weighed as one candidate and
    // not once for each part.
    ObjectFlagPredicator roots(OFIsRootParent);
    objectManager->getObjectsFromGrid(getAbsolutePosition(), distance, candidates, &roots);
    // Stays null when the shooter is unknown or has no vehicle, and then the under-water test
    // excludes nobody.
    IObject* shooterRoot = nullptr;
    if (playerManager != nullptr)
        if (IPlayer* shooter = playerManager->getPlayerFromId(mPlayerId))
            if (IObject* vehicle = shooter->getVehicle()) shooterRoot = getRootParent(vehicle);
    const bool underWater = ownNode != nullptr && ownNode->getUnderWater() != 0.0f;
    for (IObject* candidate : candidates) {
        if (candidate == this || ownArmorOf(candidate) == nullptr) continue;
        const IPhysicsNode* node = candidate->getPhysicsNode();
        if (node == nullptr) {
            streamError() << "No physicsNodeComp!";
            continue;
        }
        const Vec3 there(candidate->getAbsolutePosition());
        const Vec3 offset = there - here;
        const float mass = node->getMass();
        if (!underWater) {
            const Vec3& speed = node->getPositionalSpeed();
            // The offset points from the projectile to the target, so a positive product with the
            // target's speed means it is drawing away. At offset (10, 0, 0) a speed of (-6, 0, 0)
            // gives -60 and passes, while (6, 0, 0) gives 60 and does not.
            if (ownMass < mass && mass <= kProximityMaxMass && offset.getMagnitudeSqr() <= distance * distance &&
                (ownMass != 1.0f || there.y >= mReferenceHeight) && speed.getMagnitudeSqr() >= kProximityMinSpeedSqr &&
                offset.dot(speed) <= 0.5f)
                return true;
        } else if (getRootParent(candidate) != shooterRoot && mass >= kProximityMinUnderWaterMass &&
                   std::fabs(there.y - here.y) <= distance) {
            // Under water the speed plays no part, and only the height is compared with the
            // distance here: a mass of 60000 lying 3 higher passes at a distance of 5. The
            // shooter's own vehicle is left out.
            return true;
        }
    }
    return false;
}

// ---- The collision step ---------------------------------------------------------------------------

bool Projectile::handleCollision(IObject* other, const Vec3& speed, const Vec3& secondVector,
                                 const Vec3& relativePosition, int ownMaterial, int otherMaterial) {
    if (mDead) return true;
    const ProjectileTemplate* t = getProjectileTemplate();
    // Water is reported without an object. A projectile that does not detonate on water flies on,
    // and the base class never hears of the contact.
    if (other == nullptr && otherMaterial == kWaterMaterial && t != nullptr && !t->getDetonateOnWaterCollision())
        return false;
    // The template's material replaces the one reported for the contact, unless it is -1.
    if (t != nullptr && t->getMaterial() != -1) ownMaterial = t->getMaterial();
    Bundle::handleCollision(other, speed, secondVector, relativePosition, ownMaterial, otherMaterial);
    // Worked out ahead of the branches because it applies to a hit on an object and to one
    // without.
    const bool collisionEnds = t != nullptr && (t->getDieAfterColl() || t->getHasCollisionEffect());
    const bool soldierHit = other != nullptr && templateClassOf(other) == CID_QVSoldierTemplate;
    if (other == nullptr) {
        if (collisionEnds && !mDead) resetProjectile();
    } else {
        // Sticking comes before the ways of ending, so a sticky projectile survives its first hit
        // on an object even if it would die after a collision. Once stuck, a further hit goes on
        // to the other branches.
        if (t != nullptr && t->getIsSticky() && !mStuck) {
            stickTo(other, relativePosition);
        } else if (t != nullptr && t->getDieAtObjectHit()) {
            if (!mDead) resetProjectile();
        } else if (collisionEnds && !mDead) {
            resetProjectile();
        }
        // The soldier is told the projectile's team, unless the template turns this off.
        if (soldierHit && t != nullptr && !t->getNoFFSound())
            if (auto* soldier = dynamic_cast<QVSoldier*>(other)) soldier->projectileHit(mTeam);
    }
    // A hit on a soldier gives false whatever became of the projectile.
    if (soldierHit) return false;
    // A solid surface gives true. Water gives false while the projectile lives and true once it is
    // dead.
    return otherMaterial != kWaterMaterial || mDead;
}

void Projectile::stickTo(IObject* other, const Vec3& relativePosition) {
    // The hit point is worked out in world space before addChild(), because from then on the
    // projectile's position depends on its new parent.
    const Vec3 hit = Vec3(getAbsolutePosition()) + relativePosition;
    const Vec3 r = hit - Vec3(other->getAbsolutePosition());
    setChildId(0);
    other->addChild(this);
    // r in the other object's frame: multiplied by the transpose of its rotation.
    const Mat4& frame = other->getAbsoluteTransformation();
    // The rotation stays the identity, so the projectile takes on the orientation of the object it
    // sticks to. Only the offset in row 3 is filled in.
    Mat4 relative = Mat4::getIdentity();
    // Each row of the frame is one axis of the other object, and the product with r gives the
    // share along it. If r is (3, 0, 0) and the third axis points along world x, the offset
    // becomes 3 on the third axis.
    for (int row = 0; row < 3; ++row)
        relative(3, row) = r.x * frame(row, 0) + r.y * frame(row, 1) + r.z * frame(row, 2);
    setRelativeTransformation(relative);
    // Riding on an object whose physics is stepped apart, it is stepped apart too, with all below it.
    if (isPhysicsApart(other)) setPhysicsApart(this, true, true);
    mStuck = true;
    mStuckTo = other;
}

void Projectile::unstick() {
    if (IObject* parent = getParent()) parent->removeChild(this);
    // Asks the projectile itself, as it has already left the parent. This takes back what
    // stickTo() switched on for it and all below it.
    if (isPhysicsApart(this)) setPhysicsApart(this, true, false);
    mStuck = false;
    mStuckTo = nullptr;
}

// ---- The end effect -------------------------------------------------------------------------------

void Projectile::startEndEffect() {
    const ProjectileTemplate* t = getProjectileTemplate();
    if (t == nullptr) return;
    const IObjectTemplate* effect = t->getEndEffectTemplateRef();
    IArmor* holder = findArmor();
    // The effect is chosen by the pair of materials that met, and contact with water goes before
    // the last material hit. The result replaces the template's effect even when it is null.
    if (t->getUseMMOnEndEffect() && holder != nullptr) {
        const int surface = holder->getCollisionWithWater() ? kWaterMaterial : holder->getLastHitMaterialIndex();
        effect = materialManager != nullptr
                     ? materialManager->getEffectTemplate(uint32_t(t->getMaterial2()), uint32_t(surface), 1.0f)
                     : nullptr;
    }
    if (effect != nullptr && vosk::qv::game != nullptr)
        vosk::qv::game->playEffect(getAbsolutePosition(), effect, Vec3(0.0f, 1.0f, 0.0f));
    if (t->getDamageType() != kExplosiveDamageType || vosk::qv::game == nullptr) return;
    // The explosion takes its damage from the second material, so the loss over distance in
    // getDamage() does not enter here.
    const float damage =
        materialManager != nullptr ? materialManager->getDamageForMaterial(uint32_t(t->getMaterial2())) : 0.0f;
    vosk::qv::game->handleExplosion(getAbsolutePosition(), float(t->getRadius()), t->getMaterial2(), damage, mPlayerId,
                                    nullptr, mTeam, mFireArmsId, t->getForceOnExplosion(), this,
                                    t->getYModOnExplosion(), canTK(), false);
}

// ---- Template -------------------------------------------------------------------------------------

ProjectileTemplate::ProjectileTemplate() {
    setDrag(0.0f);
    // makeScript() writes a line for each of these switches that is off. If a default changes
    // here, the matching line there has to change with it.
    setHasMobilePhysics(true);
    setHasCollisionPhysics(true);
    setHasResponsePhysics(true);
    setHasPointPhysics(true);
    addToCollisionGroup(8);
    updateFlags(OTFCreateNotInGrid | OTFPreCacheObject, 0);
}

IBase* ProjectileTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<ProjectileTemplate>(iid, outer);
}

// Answers for this class and leaves other ids to the base, which is how the projectile gets from
// its plain template pointer to this type.
void* ProjectileTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_ProjectileTemplate ? this : BundleTemplate::queryImplementation(classId);
}

IObject* ProjectileTemplate::createObject() const {
    if (Projectile::mMemoryPool == nullptr) {
        streamError() << "mem err";
        return nullptr;
    }
    return new Projectile(this);
}

// The explosion and makeScript() both use this whole number, so a radius behaves the same after it
// has been written and read back.
int ProjectileTemplate::getRadius() const { return wholeNumberOf(mRadius); }

void ProjectileTemplate::setGeometry(const std::string& name) {
    BundleTemplate::setGeometry(name);
    if (geom::geometryTemplateManager != nullptr) geom::geometryTemplateManager->getTemplate(name);
}

void ProjectileTemplate::fillReferences() const {
    // Looked up only while it is still null, so later projectiles of the same template reuse the
    // pointer.
    if (mMaterialRef == nullptr && materialManager != nullptr)
        mMaterialRef = materialManager->getMaterialPtr(uint32_t(getMaterial()));
    if (mStartEffectTemplate == nullptr && objectTemplateManager != nullptr) {
        mStartEffectTemplate = objectTemplateManager->getTemplate(mStartEffectTemplateName);
        mEndEffectTemplate = objectTemplateManager->getTemplate(mEndEffectTemplateName);
    }
}

bool ProjectileTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    // The base lines name the switches that are on; this kind starts with them on, so those that
    // are off are named here, or the text would read back with them on.
    if (!getHasMobilePhysics()) out << "ObjectTemplate.hasMobilePhysics 0\n";
    if (!getHasCollisionPhysics()) out << "ObjectTemplate.hasCollisionPhysics 0\n";
    if (!getHasResponsePhysics()) out << "ObjectTemplate.hasResponsePhysics 0\n";
    if (!getHasPointPhysics()) out << "ObjectTemplate.hasPointPhysics 0\n";
    if ((getFlags() & OTFCreateNotInGrid) == 0) out << "ObjectTemplate.createNotInGrid 0\n";
    if ((getFlags() & OTFPreCacheObject) == 0) out << "ObjectTemplate.preCacheObject 0\n";
    out << "ObjectTemplate.timeToLive " << mTimeToLive << "\n";
    if (!mEndEffectTemplateName.empty()) out << "ObjectTemplate.endEffectTemplate " << mEndEffectTemplateName << "\n";
    // A line is left out when the value equals the one it is compared with. These constants have
    // to match the starting values of the members, or a text read back would give other settings.
    if (mGravityModifier != 1.0f) out << "ObjectTemplate.gravityModifier " << mGravityModifier << "\n";
    if (mDamageType != 0) out << "ObjectTemplate.damageType " << mDamageType << "\n";
    out << "ObjectTemplate.material " << getMaterial() << "\n";
    out << "ObjectTemplate.material2 " << mMaterial2 << "\n";
    // The command takes a whole number: the radius is written as one, never in exponent form.
    if (mRadius != 10.0f) out << "ObjectTemplate.radius " << wholeNumberOf(mRadius) << "\n";
    if (mInvisible) out << "ObjectTemplate.invisible 1\n";
    if (mStopAtEndEffect) out << "ObjectTemplate.stopAtEndEffect 1\n";
    if (!mDieAfterColl) out << "ObjectTemplate.dieAfterColl 0\n";
    if (mHasOnTimeEffect) out << "ObjectTemplate.hasOnTimeEffect 1\n";
    if (mHasCollisionEffect) out << "ObjectTemplate.hasCollisionEffect 1\n";
    if (!mDetonateOnWaterCollision) out << "ObjectTemplate.detonateOnWaterCollision 0\n";
    if (mExplodeNearEnemyDistance >= 0.0f)
        out << "ObjectTemplate.explodeNearEnemyDistance " << mExplodeNearEnemyDistance << "\n";
    return writeScriptText(stream, out.str());
}

}  // namespace vosk::zarn::world
