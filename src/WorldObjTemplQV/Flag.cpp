/*
 * Moves a team's flag between its base, a carrier and the ground, with the work split by the
 * base's mFlagAtBase. While it is true the base's step acts, letting its team bring in a captured
 * flag and an enemy take the one at rest. Once a pickup clears it, the flag's own step acts,
 * refilling or running down the return time and looking for players who touch it. Pickups and
 * drops found in either step go out through GameObjectHost, which runs the flag's handlePickup or
 * handleDrop. Captures, returns and timeouts end in Flag::reSpawn, which sets mFlagAtBase again.
 * Flag and base point at each other, and each destructor clears the other's pointer.
 */
#include "WorldObjTemplQV/Flag.h"

#include <cmath>
#include <list>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/Rotation.h"
#include "WorldObjTemplQV/GameObjectHost.h"
#include "WorldObjTemplQV/IItemContainerObject.h"
#include "Engine/WorldObject/SoldierFace.h"

namespace vosk::zarn::world {

namespace {

// The update flag that holds every object's step.
constexpr unsigned kHeldStep = 0x4;
// The slot a soldier carries a flag in.
constexpr int kFlagSlot = 7;
// How far above the ground a dropped flag lies.
constexpr float kLyingHeight = 1.5f;

// The player's vehicle when it is a soldier (the player is on foot), else null.
IObject* soldierOnFoot(IPlayer* player) {
    // A player in any other vehicle yields null here, so he can neither take, return nor capture a
    // flag until he gets out.
    IObject* vehicle = player != nullptr ? player->getVehicle() : nullptr;
    const IObjectTemplate* t = vehicle != nullptr ? vehicle->getTemplate() : nullptr;
    return t != nullptr && t->getClassID() == CID_QVSoldierTemplate ? vehicle : nullptr;
}

// The distance from the player's soldier to the position when it is strictly less than the
// radius; a negative number otherwise.
float distanceWithin(const IObject& soldier, const Pos3& at, float radius) {
    const Pos3& own = soldier.getAbsolutePosition();
    const float dx = own.x - at.x, dy = own.y - at.y, dz = own.z - at.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The comparison is strict: a soldier 5 away gives 5 for radius 6 but -1 for radius 5, and a
    // radius of 0 matches nobody. Zero is a valid distance, so callers must test for a negative
    // result.
    return distance < radius ? distance : -1.0f;
}

// The nearest player on foot within the radius of the position whose team is (or, with `same`
// false, is not) the team, living when `living` asks for it; the first of equal ones. Null for
// none.
IPlayer* nearestOnFoot(GameObjectHost& host, const Pos3& at, float radius, int team, bool same, bool living) {
    if (playerManager == nullptr) return nullptr;
    IPlayer* nearest = nullptr;
    float best = 0.0f;
    for (IPlayer* player : playerManager->getPlayers()) {
        // With `same` true this skips players of other teams, with `same` false those of the team
        // itself.
        if ((host.getTeam(player) == team) != same) continue;
        if (living && !host.getIsAlive(player)) continue;
        const IObject* soldier = soldierOnFoot(player);
        const float distance = soldier != nullptr ? distanceWithin(*soldier, at, radius) : -1.0f;
        // A later player replaces the current one only when strictly nearer, so for distances 4,
        // 3, 3 the second player is kept.
        if (distance < 0.0f || (nearest != nullptr && !(distance < best))) continue;
        nearest = player;
        best = distance;
    }
    return nearest;
}

IObject* asObject(IPlayerObject* object) { return object; }

}  // namespace

// ---- Flag -------------------------------------------------------------------------------------

Flag::Flag(const FlagTemplate* objectTemplate) : Item(objectTemplate) {
    updateFlags(OFHasUpdate | OFIsDynamic, 0);
    // Starting from the template's full time keeps the member's default of -1 from sending the
    // flag home on its first step away from the base.
    if (objectTemplate != nullptr) mReturnTimeLeft = objectTemplate->getTimeToReSpawn();
}

Flag::~Flag() {
    // Without this the base would keep a dangling pointer. Once it is null, the base's next step
    // on the server makes another flag.
    if (mFlagBase != nullptr) mFlagBase->flagGone(this);
}

// Null is accepted, so createFlag can pass the result of a failed spawn straight in.
Flag* Flag::of(IObject* object) {
    const IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    if (t == nullptr || t->getClassID() != CID_FlagTemplate) return nullptr;
    return dynamic_cast<Flag*>(object);
}

const FlagTemplate* Flag::getFlagTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const FlagTemplate*>(t->queryImplementation(CID_FlagTemplate)) : nullptr;
}

void Flag::init() {
    SimpleObject::init();
    if (objectManager != nullptr) objectManager->addFlag(this);
}

void Flag::handleUpdate(float frameTime, unsigned int flags) {
    // At home the base's step is in charge, so the return time does not run and nobody is searched
    // for here.
    if ((flags & kHeldStep) != 0 || mFlagBase == nullptr || mFlagBase->getFlagAtBase()) return;
    const FlagTemplate* t = getFlagTemplate();
    const float full = t != nullptr ? t->getTimeToReSpawn() : -1.0f;
    // A parent means the flag is being carried. Refilling the time at each such step gives a
    // dropped flag the whole wait again, however long it was held.
    if (getParent() != nullptr) {
        mReturnTimeLeft = full;
        return;
    }
    mReturnTimeLeft -= frameTime;
    // The flag stays for a step that lands exactly on 0. With a template time of -1 the first step
    // on the ground already goes below 0 and sends it home.
    if (mReturnTimeLeft < 0.0f) {
        reSpawn();
        return;
    }
    GameObjectHost* host = GameObjectHost::get();
    if (host == nullptr || t == nullptr) return;
    const Pos3 at = getAbsolutePosition();
    // Defenders are looked for first, so one within the radius returns the flag even when an
    // attacker stands nearer.
    if (IPlayer* defender = nearestOnFoot(*host, at, t->getRadius(), getTeam(), true, true)) {
        reSpawn();
        host->handleScore(defender, FlagReturned);
        return;
    }
    if (IPlayer* attacker = nearestOnFoot(*host, at, t->getRadius(), getTeam(), false, true))
        host->handlePickup(this, attacker, attacker->getVehicle());
}

void Flag::handlePickup(IPlayer* player, IPlayerObject* soldier) {
    GameObjectHost* host = GameObjectHost::get();
    // This test must come before anything is changed: a refused pickup leaves the item, the base
    // and the holder mark as they were.
    if (host == nullptr || !host->getIsAlive(player)) return;
    Item::handlePickup(player, soldier);
    // From here the base no longer offers the flag or moves it along, and the flag's own step
    // begins to act.
    if (mFlagBase != nullptr) mFlagBase->setFlagAtBase(false);
    host->setFlagHolder(player, true);
    host->handleScore(player, FlagTaken);
}

void Flag::handleDrop(IPlayer* player, IPlayerObject* soldier) {
    Item::handleDrop(player, soldier);
    GameObjectHost* host = GameObjectHost::get();
    if (host != nullptr) host->setFlagHolder(player, false);
    enable();
    // Any drop by a living player counts as a capture, with no look at where he stands.
    // FlagBase::handleUpdate has checked team, radius and the home flag before it asks for the
    // drop.
    if (host != nullptr && host->getIsAlive(player)) {
        host->handleScore(player, FlagCaptured);
        reSpawn();
        return;
    }
    // Where the carrier fell: his vehicle, else the soldier that let the flag go.
    IObject* fell = player != nullptr && player->getVehicle() != nullptr ? player->getVehicle() : asObject(soldier);
    // With neither a vehicle nor a soldier to go by, the flag stays where it is, already shown
    // again.
    if (fell == nullptr) return;
    Mat4 m = fell->getAbsoluteTransformation();
    if (geom::terrainBase != nullptr) {
        Vec3 n(0.0f, 1.0f, 0.0f);
        const float height = geom::terrainBase->getHeightAndNormal(m(3, 0), m(3, 2), n);
        // Row 3 of the matrix holds the position, so ground at height 20 puts the flag at 21.5.
        m(3, 1) = height + kLyingHeight;
        const Vec3 right(m(0, 0), m(0, 1), m(0, 2));
        // Rows 0 to 2 become right, up and forward, with the ground normal as up. The carrier's
        // right axis keeps the flag's heading: right (1,0,0) and normal (0,1,0) give forward
        // (0,0,1), and the second product gives (1,0,0) back, so flat ground leaves an upright
        // carrier's axes unchanged.
        const Vec3 forward = crossProduct(right, n);
        const Vec3 newRight = crossProduct(n, forward);
        for (int c = 0; c < 3; ++c) {
            m(0, c) = newRight[c];
            m(1, c) = n[c];
            m(2, c) = forward[c];
        }
    }
    setAbsoluteTransformation(m);
}

void Flag::reSpawn() {
    // The base marks the flag as home and places it; the time and visibility are reset here, so
    // callers should use this rather than reSpawnFlag alone.
    if (mFlagBase != nullptr) mFlagBase->reSpawnFlag();
    const FlagTemplate* t = getFlagTemplate();
    mReturnTimeLeft = t != nullptr ? t->getTimeToReSpawn() : -1.0f;
    enable();
}

IObject* FlagTemplate::createObject() const { return new Flag(this); }

// ---- Flag base --------------------------------------------------------------------------------

FlagBase::FlagBase(const FlagBaseTemplate* objectTemplate) : SimpleObject(objectTemplate) {
    updateFlags(OFHasUpdate, 0);
}

FlagBase::~FlagBase() {
    if (mFlag != nullptr) mFlag->setFlagBase(nullptr);
}

const FlagBaseTemplate* FlagBase::getFlagBaseTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const FlagBaseTemplate*>(t->queryImplementation(CID_FlagBaseTemplate)) : nullptr;
}

// The step calls this again while there is no flag, so a wrong template name is reported at each
// attempt. The two objects are linked only after the spawned object has proved to be a Flag.
bool FlagBase::createFlag(const FlagBaseTemplate& t) {
    const IObjectTemplate* flagTemplate =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(t.getFlagTemplate()) : nullptr;
    IObject* made = nullptr;
    if (flagTemplate != nullptr && flagTemplate->getClassID() == CID_FlagTemplate)
        if (GameObjectHost* host = serverHost()) {
            // The offset is added along the world's axes, whichever way the base is turned: a base
            // at (100,20,50) with offset (0,2,0) gets its flag at (100,22,50).
            const Pos3& own = getAbsolutePosition();
            const Vec3& offset = t.getFlagOffset();
            made = host->spawnObject(flagTemplate, Pos3(own.x + offset.x, own.y + offset.y, own.z + offset.z),
                                     t.getFlagRotation());
        }
    Flag* flag = Flag::of(made);
    if (flag == nullptr) {
        streamError() << "Unable to create FLAG!";
        return false;
    }
    mFlag = flag;
    flag->setFlagBase(this);
    // The flag keeps its own copy of the team, which its step uses to tell defenders from
    // attackers.
    flag->setTeam(t.getTeam());
    return true;
}

void FlagBase::handleUpdate(float, unsigned int flags) {
    const FlagBaseTemplate* t = getFlagBaseTemplate();
    if ((flags & kHeldStep) != 0 || t == nullptr) return;
    // Off the server createFlag is never reached, and a base without a flag ends its step here.
    if (mFlag == nullptr && (serverHost() == nullptr || !createFlag(*t))) return;
    if (!mFlagAtBase || playerManager == nullptr) return;
    GameObjectHost* host = GameObjectHost::get();
    if (host == nullptr) return;
    const Pos3 at = getAbsolutePosition();
    // Carriers of the base's team capture the flag they bring while their own is home.
    for (IPlayer* player : playerManager->getPlayers()) {
        if (host->getTeam(player) != t->getTeam() || !host->getFlagHolder(player)) continue;
        IObject* soldier = soldierOnFoot(player);
        if (soldier == nullptr || distanceWithin(*soldier, at, t->getRadius()) < 0.0f) continue;
        auto* container = static_cast<IItemContainerObject*>(soldier->queryInterface(IID_IItemContainerObject));
        IPlayerObject* carried = container != nullptr ? container->getItem(kFlagSlot) : nullptr;
        // The host leads back to the carried flag's handleDrop, which scores a living carrier and
        // sends that flag to its own base, not to this one.
        if (carried != nullptr) host->handleDrop(carried, player, soldier);
    }
    // Tested again because the drops above run game code that may have changed the flag or its
    // state.
    if (mFlag == nullptr || !mFlagAtBase) return;
    if (IPlayer* taker = nearestOnFoot(*host, at, t->getRadius(), t->getTeam(), false, false))
        host->handlePickup(mFlag, taker, taker->getVehicle());
}

void FlagBase::setAbsolutePosition(const Pos3& position) {
    // The base has to move first, since placeFlag reads the base's new position.
    SimpleObject::setAbsolutePosition(position);
    if (mFlag != nullptr && mFlagAtBase) placeFlag();
}

void FlagBase::reSpawnFlag() {
    mFlagAtBase = true;
    placeFlag();
}

void FlagBase::placeFlag() {
    const FlagBaseTemplate* t = getFlagBaseTemplate();
    if (mFlag == nullptr || t == nullptr) return;
    const Pos3& own = getAbsolutePosition();
    const Vec3& offset = t->getFlagOffset();
    mFlag->setAbsolutePosition(Pos3(own.x + offset.x, own.y + offset.y, own.z + offset.z));
    const bool relative = mFlag->getParent() != nullptr;
    // Read after the position is set, so that writing the matrix back keeps the new place. A flag
    // with a parent is turned relative to it, one without in world space.
    Mat4 m = relative ? mFlag->getRelativeTransformation() : mFlag->getAbsoluteTransformation();
    const Vec3& r = t->getFlagRotation();
    setRotationFromYawPitchRoll(m, r.x, r.y, r.z);
    if (relative)
        mFlag->setRelativeTransformation(m);
    else
        mFlag->setAbsoluteTransformation(m);
}

IObject* FlagBaseTemplate::createObject() const { return new FlagBase(this); }

}  // namespace vosk::zarn::world
