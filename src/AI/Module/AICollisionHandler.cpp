/*
 * Turns the game's reports of projectiles fired, hit, expired or missed into knowledge for the
 * bots, and tracks one projectile in flight per bot. A report is first traced from the projectile
 * to its player and then to the AI object of the vehicle that player is in; for shots and hits,
 * the chain ends quietly when a link is missing. From there, bots that were hit or are near get a
 * fire object, and the shooting bot's memory of its target collects hits, fired damage and dealt
 * damage. Tracking starts when a bot accepts a shot, and updateBotProjectiles must then run
 * repeatedly to record the positions on both sides of the target distance.
 */
#include "AI/Module/AICollisionHandler.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AI/Module/AITemplateManagers.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/FireObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "WorldObjTemplQV/Projectile.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kHandlerPath = "AI/AICollisionHandler";
// Enemies this close (on the ground) to a line of fire, and this close (in space) to a shooter,
// learn of the fire.
constexpr float kLineOfFireDistance = 10.0f;
constexpr float kShooterDistance = 50.0f;
// The template id that handleProjectileDamage takes to mean that no projectile template is known.
constexpr unsigned int kNoTemplate = 0xFFFFFFFFu;

// Without a timer the clock reads 0, so the fire reported then is stamped with time 0.
float gameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

// The object as a projectile: its template says so by its class id.
zarn::world::Projectile* asProjectile(zarn::world::IObject* object) {
    // The class id test must come before the cast: static_cast checks nothing itself, and an
    // object of another class would be read as a projectile.
    const zarn::world::IObjectTemplate* t = object != nullptr ? object->getTemplate() : nullptr;
    if (t == nullptr || t->getClassID() != zarn::world::CID_ProjectileTemplate) return nullptr;
    return static_cast<zarn::world::Projectile*>(object);
}

zarn::world::IPlayer* playerOfId(int id) {
    return zarn::world::playerManager != nullptr ? zarn::world::playerManager->getPlayerFromId(id) : nullptr;
}

// The AI object of the root of what the player controls; null without either.
IAIObject* shooterObjectOf(zarn::world::IPlayer* shooter) {
    // Climbing to the root makes a player in a sub-part of a vehicle count as the whole vehicle,
    // so the handles looked up later belong to the root's AI object.
    zarn::world::IObject* vehicle = shooter != nullptr ? shooter->getVehicle() : nullptr;
    zarn::world::IObject* root = vehicle != nullptr ? zarn::world::getRootParent(vehicle) : nullptr;
    return root != nullptr ? root->getAIObject() : nullptr;
}

// The game team of a player; the two "no team" values never match each other.
int teamOf(zarn::world::IPlayer* player, int none) {
    // The caller picks the value for a missing player record: -1 for the shooter and -2 for a bot.
    // A shooter and a bot that both lack a record thus compare as different teams, and the bot is
    // still told of the fire.
    const QVPlayer* record = getQVPlayer(player);
    return record != nullptr ? record->getTeam() : none;
}
int teamOf(Bot* bot) {
    AIPlayer* player = bot->getPlayer();
    return teamOf(player != nullptr ? player->getPlayer() : nullptr, -2);
}

// Where the bot's current equipment stands; false when its handle does not resolve.
bool equipmentPosition(Bot* bot, zarn::Pos3& position) {
    // The handle is followed from information to AI object to world object, and any of these may
    // be gone. The position is written only on success, so callers must test the result before
    // using it.
    Information* information = informationOf(bot->getCurrentEquipment());
    AIObject* object = information != nullptr ? information->getAIObject() : nullptr;
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    if (world == nullptr) return false;
    position = world->getAbsolutePosition();
    return true;
}

// Falls back to the world origin when the AI object has no world object, so a caller can't tell
// that case from a real position at the origin.
zarn::Pos3 positionOf(IAIObject* object) {
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr ? world->getAbsolutePosition() : zarn::Pos3(0.0f, 0.0f, 0.0f);
}

// Height is ignored and the root is not taken, so the result may only be compared with other
// squared distances. Points at (0, 0) and (3, 4) give 25, not 5.
float groundDistanceSqr(const zarn::Vec3& a, const zarn::Vec3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Whether the object is still the world's object of that id.
bool isRegistered(uint32_t id, const zarn::world::IObject* object) {
    // The pointer is compared but not followed, which allows the test on a pointer whose object
    // may already be destroyed. Comparing it as well as the id also rejects a new object that has
    // taken over the old id.
    if (zarn::world::objectManager == nullptr) return false;
    const auto& objects = zarn::world::objectManager->getAllRegisteredObjects();
    const auto found = objects.find(id);
    return found != objects.end() && found->second == object;
}

// The bot count is read once before the loop, and indices that answer null are skipped, so the
// visitor can rely on a bot that is not null.
template <class Visit>
void forEachBot(Visit visit) {
    IBotManager* bots = IBotManager::instance;
    if (bots == nullptr) return;
    const unsigned int count = bots->getBotCount();
    for (unsigned int i = 0; i < count; ++i)
        if (Bot* bot = bots->getBot(i)) visit(bot);
}

// Deactivated bots are treated like no bot at all, so callers need just one null test before they
// send an event.
Bot* activeBotOfPlayer(int playerId) {
    Bot* bot = IBotManager::instance != nullptr ? IBotManager::instance->getBotFromPlayerId(playerId) : nullptr;
    return bot != nullptr && !bot->isDeactivated() ? bot : nullptr;
}

// Weapon ids index the eight damage sums of a memory record.
bool legalWeaponId(int weaponId) {
    // An id outside the range is reported as an assert and answers false; callers must then leave
    // the damage sums alone, since the id would index past them.
    if (weaponId >= 0 && weaponId < Bot::SpottedObject::kWeaponIds) return true;
    zarn::Debug::constdebug(zarn::DTAssert, kHandlerPath, __LINE__, "0 <= weaponId && weaponId < 8")
        << "Illegal weaponId! " << weaponId;
    return false;
}

// The damage a weapon fires at a target of the strength type: its strengths against that type
// and every weaker ground type, the anti-aircraft strength alone, or for type 5 the strengths
// against types 2, 3 and 5.
float firedDamageAgainst(const WeaponTemplate& weapon, int strengthType) {
    // For strengths 10, 20, 30 and 40 against types 0 to 3, a target of type 2 gives 30 + 40 = 70
    // and one of type 0 gives 100. A type outside 0 to 5 leaves the sum at 0, so nothing is added
    // to the fired damage.
    float sum = 0.0f;
    if (strengthType >= 0 && strengthType <= 3) {
        for (int k = strengthType; k <= 3; ++k) sum += float(weapon.getStrength(k));
    } else if (strengthType == 4) {
        sum = float(weapon.getStrength(4));
    } else if (strengthType == 5) {
        sum = float(weapon.getStrength(2) + weapon.getStrength(3) + weapon.getStrength(5));
    }
    return sum;
}

}  // namespace

// Makes one record per possible bot, indexed by bot id. Without settings there are no slots and
// tracking does nothing. A slot whose allocation failed stays null, which is why the code that
// walks the slots tests each one.
AICollisionHandler::AICollisionHandler() {
    const int slots = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    mRecords.resize(size_t(std::max(0, slots)));
    for (auto& slot : mRecords) {
        slot.reset(new (std::nothrow) Record());
        if (slot == nullptr) zarn::streamError() << "AI::Allocation failed";
    }
}

AICollisionHandler::~AICollisionHandler() = default;

// The bounds and null test for access by bot id: a negative id, one past the slots and a slot
// without a record all answer null, and the callers treat that as nothing being tracked.
AICollisionHandler::Record* AICollisionHandler::record(int botId) const {
    return botId >= 0 && size_t(botId) < mRecords.size() ? mRecords[size_t(botId)].get() : nullptr;
}

// Distance on the ground from the point to the segment from a to b, with heights set to 0. For a
// at (0, 0), b at (10, 0) and a point at (4, 3), the cross product has length 30, so the result is
// sqrt(900 / 100) = 3.
float AICollisionHandler::objFireLineDist(const zarn::Pos3& point, const zarn::Pos3& a, const zarn::Pos3& b) {
    const zarn::Vec3 p(point.x, 0.0f, point.z);
    const zarn::Vec3 start(a.x, 0.0f, a.z);
    const zarn::Vec3 end(b.x, 0.0f, b.z);
    const zarn::Vec3 d = end - start;
    const zarn::Vec3 fromStart = p - start;
    const float lengthSqr = d.getMagnitudeSqr();
    // A segment of no length would divide by zero below, so it is measured as a point. A negative
    // dot product means the point lies behind a: (-3, 4) gives -30 and thus the distance to a, 5.
    if (lengthSqr <= 0.0f || fromStart.dot(d) < 0.0f) return fromStart.getMagnitude();
    const zarn::Vec3 fromEnd = p - end;
    // The same test from the other end: a point beyond b is measured to b itself, so (13, 4) gives
    // 5 and not the 4 it lies from the endless line.
    if (fromEnd.dot(start - end) < 0.0f) return fromEnd.getMagnitude();
    return std::sqrt(crossProduct(fromStart, d).getMagnitudeSqr() / lengthSqr);
}

// Builds a fire object from what the bot's side knows of the shooter and hands it to the bot. A
// side without information on the shooter, or without its unit part, ends the call with no event.
void AICollisionHandler::tellOfFire(Bot* bot, IAIObject* shooterObject, const zarn::Pos3& from, const zarn::Pos3& to,
                                    bool direct) {
    // Handles differ by side, so the shooter must be looked up with the side of the bot being
    // told, not with the shooter's own.
    const unsigned int handle = shooterObject->getInformation(bot->getSide());
    Information* information = informationOf(handle);
    if (information == nullptr) return;
    const float now = gameTime();
    // The time is renewed before the unit part is checked, so the side's information on the
    // shooter counts as fresh even when no fire object follows.
    information->setTime(now);
    InformationPlugIn* plugIn = information->getPlugIn(IPTUnit);
    if (plugIn == nullptr || plugIn->getType() != IPTUnit) return;
    std::vector<float> strengths = static_cast<IPIUnit*>(plugIn)->getBattleStrengths();
    // FireObject is given a bare pointer without a length, so the list is brought to exactly
    // strengthCount() entries, with zeros for those missing.
    strengths.resize(size_t(FireObject::strengthCount()), 0.0f);
    auto* fire = new (std::nothrow) FireObject(from, to, strengths.data(), direct, now, 1.0f);
    if (fire == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    // The pointer passes to the bot and is not deleted here. Direct fire carries the shooter's
    // handle; a near miss carries 0xFFFFFFFF in its place, so the event does not name the shooter.
    bot->event_projectile(fire, direct ? handle : 0xFFFFFFFFu);
}

// ---- What the game reports ---------------------------------------------------------------------

void AICollisionHandler::handleCollision(zarn::world::IObject* projectileObject, zarn::world::IObject* target,
                                         const zarn::Vec3& position) {
    // The projectile and the object its shooter is in; nothing without both.
    zarn::world::Projectile* projectile = asProjectile(projectileObject);
    if (projectile == nullptr) return;
    zarn::world::IPlayer* shooter = playerOfId(projectile->getPlayerId());
    zarn::world::IObject* vehicle = shooter != nullptr ? shooter->getVehicle() : nullptr;
    IAIObject* shooterObject = shooterObjectOf(shooter);
    // Passing this test also proves that shooter and vehicle are not null, since the AI object was
    // reached through both; the code below uses vehicle without another check.
    if (shooterObject == nullptr) return;
    // A shot that hit no object is a near miss for whoever it passed.
    if (target == nullptr) {
        handleIndirectProjectileHit(shooter, shooterObject, projectile, -1);
        return;
    }
    // The hit object is the root of a composite (a vehicle's part counts as the vehicle).
    zarn::world::IObject* hit = target->queryInterface(zarn::world::IID_ICompositeObject) != nullptr
                                    ? zarn::world::getRootParent(target)
                                    : target;
    IAIObject* hitObject = hit != nullptr ? hit->getAIObject() : nullptr;
    // The bot that fired, if a bot did.
    Bot* shootingBot = activeBotOfPlayer(projectile->getPlayerId());
    // A bot that was hit learns of the fire; the shooter counts the hit on what it remembers.
    int victimPlayerId = -1;
    // A struck bot is told whatever its team, unlike the near-miss pass below, which skips the
    // shooter's team. A hit object without an AI object skips this block, but the shooter still
    // gets its hit event.
    if (hitObject != nullptr) {
        Bot* victim = IBotManager::instance != nullptr ? IBotManager::instance->getBot(hitObject) : nullptr;
        if (victim != nullptr && !victim->isDeactivated()) {
            tellOfFire(victim, shooterObject, vehicle->getAbsolutePosition(), projectile->getAbsolutePosition(), true);
            victimPlayerId = victim->getPlayerId();
        }
        // The hit object is looked up under the handle of the shooting bot's side, and the count
        // grows only if the bot already remembers it; no new memory is made here.
        if (shootingBot != nullptr)
            if (Bot::SpottedObject* remembered =
                    shootingBot->getSpottedObjectFromHandle(hitObject->getInformation(shootingBot->getSide())))
                ++remembered->hitCount;
    }
    // The shooting bot learns its shot hit.
    if (shootingBot != nullptr) shootingBot->event_shotHit(int(projectile->getId()), target, position);
    // The bots near the shot's line learn of it as a near miss.
    handleIndirectProjectileHit(shooter, shooterObject, projectile, victimPlayerId);
}

// Takes the projectile's present position as the point of impact, so it must be called while the
// projectile still stands where it ended.
void AICollisionHandler::handleIndirectProjectileHit(zarn::world::IPlayer* shooter, IAIObject* shooterObject,
                                                     zarn::world::Projectile* projectile, int playerId) {
    if (projectile != nullptr)
        handleIndirectProjectileHit(shooter, shooterObject, projectile->getAbsolutePosition(), playerId);
}

void AICollisionHandler::handleIndirectProjectileHit(zarn::world::IPlayer* shooter, IAIObject* shooterObject,
                                                     const zarn::Pos3& impact, int) {
    // The line of fire runs from the shooter's root object to the impact. Each active bot of
    // another team whose equipment lies within the distance of that line is told of indirect fire;
    // a bot whose equipment does not resolve is passed over.
    if (shooterObject == nullptr) return;
    const zarn::Pos3 from = positionOf(shooterObject);
    const int shooterTeam = teamOf(shooter, -1);
    forEachBot([&](Bot* bot) {
        if (bot->isDeactivated() || teamOf(bot) == shooterTeam) return;
        zarn::Pos3 at;
        if (!equipmentPosition(bot, at)) return;
        if (objFireLineDist(at, from, impact) < kLineOfFireDistance)
            tellOfFire(bot, shooterObject, from, impact, false);
    });
}

void AICollisionHandler::handleProjectileFire(zarn::world::IObject* projectileObject) {
    zarn::world::Projectile* projectile = asProjectile(projectileObject);
    if (projectile == nullptr) return;
    if (zarn::world::IPlayer* shooter = playerOfId(projectile->getPlayerId()))
        handleProjectileFire(projectile->getAbsolutePosition(), projectile, shooter);
}

void AICollisionHandler::handleProjectileFire(const zarn::Pos3& position, zarn::world::Projectile* projectile,
                                              zarn::world::IPlayer* shooter) {
    // The object the shooter is in; nothing without one.
    IAIObject* shooterObject = shooterObjectOf(shooter);
    if (shooterObject == nullptr) return;
    // A shooting bot follows its projectile and counts the damage fired at its target.
    if (Bot* bot = activeBotOfPlayer(shooter->getId())) {
        // The projectile may be null here: tracking is then skipped, but the damage fired is still
        // counted and nearby enemies still hear the shot.
        if (projectile != nullptr) {
            bool accepted = false;
            // The bot decides through accepted whether this shot is to be followed, and returns
            // the point it aims at. That point sets the distance at which the tracked projectile
            // counts as having passed.
            const zarn::Vec3& aim = bot->event_firing(accepted, int(projectile->getId()), zarn::Vec3(position));
            if (accepted) addBotProjectile(int(bot->getBotId()), projectile, aim);
        }
        // The damage fired at the bot's target with its active weapon.
        Information* equipment = informationOf(bot->getCurrentEquipment());
        InformationPlugIn* plugIn = equipment != nullptr ? equipment->getPlugIn(IPTArmament) : nullptr;
        if (plugIn != nullptr && plugIn->getType() == IPTArmament) {
            const auto* armament = static_cast<IPIArmament*>(plugIn);
            const int weaponId = armament->getActiveWeapon();
            const Weapon* weapon = armament->getWeapon(weaponId);
            unsigned int targetHandle = bot->getFiringTarget();
            Information* target = informationOf(targetHandle);
            // The target may be a secondary object, such as one belonging to a larger one. Damage
            // is booked on its primary object, so the handle is swapped for the primary's handle
            // on the bot's side before the memory is searched.
            if (target != nullptr && target->getAIObject() != nullptr && !target->getAIObject()->isPrimary()) {
                AIObject* primary = target->getAIObject()->getPrimaryObject();
                targetHandle = primary != nullptr ? primary->getInformation(bot->getSide()) : kNoInformation;
                target = informationOf(targetHandle);
            }
            InformationPlugIn* physical = target != nullptr ? target->getPlugIn(IPTPhysical) : nullptr;
            Bot::SpottedObject* remembered =
                target != nullptr ? bot->getSpottedObjectFromHandle(targetHandle) : nullptr;
            // A negative weapon id is sorted out before legalWeaponId, which would report it as an
            // assert. The target's physical part is needed as well, because its strength type
            // selects which weapon strengths are summed.
            if (physical != nullptr && physical->getType() == IPTPhysical && remembered != nullptr && weaponId >= 0 &&
                legalWeaponId(weaponId) && weapon != nullptr && weapon->getTemplate() != nullptr)
                remembered->firedDamage[weaponId] +=
                    firedDamageAgainst(*weapon->getTemplate(), static_cast<IPIPhysical*>(physical)->getStrengthType());
        }
    }
    // The enemy bots near the shooter hear the shot.
    const zarn::Pos3 from = positionOf(shooterObject);
    const int shooterTeam = teamOf(shooter, -1);
    forEachBot([&](Bot* bot) {
        if (bot->isDeactivated() || teamOf(bot) == shooterTeam) return;
        zarn::Pos3 at;
        if (!equipmentPosition(bot, at)) return;
        // The fire told of here runs from the shooter to the position given for the shot, and is
        // marked as indirect because nothing has been hit yet.
        if ((zarn::Vec3(from) - zarn::Vec3(at)).getMagnitude() < kShooterDistance)
            tellOfFire(bot, shooterObject, from, position, false);
    });
}

void AICollisionHandler::handleProjectileDamage(zarn::world::IObject* damaged, float, int attackerPlayerId,
                                                unsigned int projectileTemplateId, zarn::Vec3) {
    // Only a projectile of a known template damaging an object counts.
    if (projectileTemplateId == kNoTemplate || damaged == nullptr) return;
    // The projectile's weapon template.
    auto* objectTemplate = const_cast<zarn::world::IObjectTemplate*>(
        zarn::world::objectTemplateManager != nullptr
            ? zarn::world::objectTemplateManager->getTemplate(projectileTemplateId)
            : nullptr);
    // The template is asked for its SimpleObjectTemplate implementation by class id, and the cast
    // relies on that answer; a template without one gives null and the damage is not counted.
    auto* simple = objectTemplate != nullptr
                       ? static_cast<zarn::world::SimpleObjectTemplate*>(
                             objectTemplate->queryImplementation(zarn::world::CID_SimpleObjectTemplate))
                       : nullptr;
    WeaponTemplate* weaponTemplate = simple != nullptr && WeaponTemplateManager::m_instance != nullptr
                                         ? WeaponTemplateManager::m_instance->getTemplate(simple->getAITemplate())
                                         : nullptr;
    if (weaponTemplate == nullptr) return;
    // The bot whose armed vehicle the attacker is in.
    zarn::world::IPlayer* attacker = playerOfId(attackerPlayerId);
    zarn::world::IObject* vehicle = attacker != nullptr ? attacker->getVehicle() : nullptr;
    auto* attackerObject = vehicle != nullptr ? dynamic_cast<AIObject*>(vehicle->getAIObject()) : nullptr;
    auto* armament =
        attackerObject != nullptr ? dynamic_cast<AIObjectArmament*>(attackerObject->getPlugIn(AOKArmament)) : nullptr;
    // The bot is found by the vehicle's AI object rather than by the attacker's player id, and
    // only if that vehicle carries an armament, which is needed below to identify the weapon.
    Bot* bot = armament != nullptr && IBotManager::instance != nullptr ? IBotManager::instance->getBot(attackerObject)
                                                                       : nullptr;
    if (bot == nullptr || bot->isDeactivated()) return;
    // What the bot remembers of the damaged object, with its strength type.
    auto* damagedObject = dynamic_cast<AIObject*>(damaged->getAIObject());
    AIObjectPlugIn* physical = damagedObject != nullptr ? damagedObject->getPlugIn(AOKPhysical) : nullptr;
    const auto* physicalTemplate =
        physical != nullptr ? dynamic_cast<const AITemplatePhysical*>(physical->getTemplate()) : nullptr;
    if (physicalTemplate == nullptr) return;
    // Damage is credited only to an object the bot already remembers under its own side's handle.
    Bot::SpottedObject* remembered = bot->getSpottedObjectFromHandle(damagedObject->getInformation(bot->getSide()));
    if (remembered == nullptr) return;
    // The attacker's weapon that fired this projectile.
    const int weaponId =
        armament->getWeaponIdFromActivationId(weaponTemplate->weaponActivate, weaponTemplate->weaponFire);
    // -1 means that no weapon of the vehicle matches the template's activation and fire ids. It is
    // tested first so that this ordinary case raises no assert.
    if (weaponId == -1 || !legalWeaponId(weaponId)) return;
    // What was dealt never passes what was fired.
    const auto s = float(weaponTemplate->getStrength(physicalTemplate->strengthType));
    // A hit that would pass the fired sum is dropped whole, not cut to fit. With 30 fired and 20
    // dealt, a strength of 10 brings dealt to 30; another 10 would make 40 and is ignored.
    if (remembered->dealtDamage[weaponId] + s <= remembered->firedDamage[weaponId])
        remembered->dealtDamage[weaponId] += s;
}

void AICollisionHandler::handleProjectileTimeout(zarn::world::IObject* projectileObject) {
    // No record follows a projectile that has ended: its object goes back to its pool or away.
    for (auto& slot : mRecords)
        if (slot != nullptr && slot->projectile != nullptr &&
            static_cast<zarn::world::IObject*>(slot->projectile) == projectileObject) {
            // The pointer is cleared in every matching record before the bot hears of the timeout,
            // so no later update follows a projectile that is gone.
            slot->active = slot->passed = false;
            slot->projectile = nullptr;
        }
    zarn::world::Projectile* projectile = asProjectile(projectileObject);
    if (projectile == nullptr) return;
    if (Bot* bot = activeBotOfPlayer(projectile->getPlayerId())) bot->event_shotTimeOut(int(projectile->getId()));
}

// Works from ids alone, so no projectile object has to exist when a miss is reported.
void AICollisionHandler::handleProjectileMiss(int playerId, int projectileId, const zarn::Vec3& position) {
    if (Bot* bot = activeBotOfPlayer(playerId)) bot->event_shotMissed(projectileId, position);
}

// ---- Tracking ----------------------------------------------------------------------------------

void AICollisionHandler::addBotProjectile(int botId, zarn::world::Projectile* projectile, const zarn::Vec3& target) {
    // A bot has a single record, so a new shot replaces the one being followed, even if that one
    // is still in flight.
    Record* r = record(botId);
    if (r == nullptr || projectile == nullptr) return;
    r->projectile = projectile;
    r->projectileId = projectile->getId();
    r->active = true;
    r->passed = false;
    r->targetPoint = target;
    r->startPosition = projectile->getAbsolutePosition();
    // The point before the target starts at the launch position, so it holds a usable value even
    // if the very first update finds the target distance already reached.
    r->prePoint = r->startPosition;
    // Stored squared and on the ground, to match the comparison in updateBotProjectiles.
    r->targetDistance = groundDistanceSqr(r->startPosition, target);
    r->maxHeight = r->startPosition.y;
}

// Moves each record on by one step until its projectile is as far from the start as the target.
// With the target 100 away, the limit is 10000: a step at 96 (9216) updates prePoint, and the next
// at 104 (10816) becomes postPoint and ends the tracking.
void AICollisionHandler::updateBotProjectiles() {
    for (auto& slot : mRecords) {
        Record* r = slot.get();
        if (r == nullptr || !r->active || r->passed) continue;
        // A record whose projectile no longer exists under its id stops following it.
        if (!isRegistered(r->projectileId, r->projectile)) {
            // This check must stay ahead of the position read below, which follows the stored
            // pointer.
            r->active = false;
            r->projectile = nullptr;
            continue;
        }
        const zarn::Vec3 at(r->projectile->getAbsolutePosition());
        // The height is taken before the distance test, so the step that passes the target counts
        // towards the maximum too.
        r->maxHeight = std::max(r->maxHeight, at.y);
        if (groundDistanceSqr(r->startPosition, at) < r->targetDistance) {
            r->prePoint = at;
        } else {
            // The record stays active after passing, but later updates skip it, so both points and
            // the maximum height keep their values until the next shot or a fresh record.
            r->passed = true;
            r->postPoint = at;
        }
    }
}

// Clears the flags and the pointer but keeps the points and the height, which can still be read
// afterwards.
void AICollisionHandler::removeBotProjectile(int botId) {
    if (Record* r = record(botId)) {
        r->active = r->passed = false;
        r->projectile = nullptr;
    }
}

bool AICollisionHandler::reset() {
    for (int id = 0; id < int(mRecords.size()); ++id) removeBotProjectile(id);
    return true;
}

// Unlike reset, this also discards the stored points and heights. If an allocation fails, the old
// record is set back to its defaults in place, so its tracking still ends, and the result is
// false; a slot that was null gets another chance at a record.
bool AICollisionHandler::removeAllProjectiles() {
    bool made = true;
    for (auto& slot : mRecords) {
        auto* fresh = new (std::nothrow) Record();
        if (fresh == nullptr) {
            zarn::streamError() << "AI::Allocation failed";
            made = false;
            if (slot != nullptr) *slot = Record();
            continue;
        }
        slot.reset(fresh);
    }
    return made;
}

// Stays true after the target distance has been passed; it turns false on a timeout, on removal,
// or when an update before passing finds the projectile gone.
bool AICollisionHandler::isBotProjectileActive(int botId) const {
    const Record* r = record(botId);
    return r != nullptr && r->active;
}

bool AICollisionHandler::botProjectilePassedPoint(int botId) const {
    const Record* r = record(botId);
    return r != nullptr && r->passed;
}

// Without a record both outputs keep what the caller put in them. The second point is meaningful
// only once botProjectilePassedPoint is true.
void AICollisionHandler::botProjectilePrePostPoints(int botId, zarn::Vec3& pre, zarn::Vec3& post) const {
    if (const Record* r = record(botId)) {
        pre = r->prePoint;
        post = r->postPoint;
    }
}

// The reference points into the record itself, so its value changes with later updates and it
// dangles after removeAllProjectiles replaces the record; copy the point to keep it. Without a
// record the member mNoPoint gives the reference something lasting to refer to.
const zarn::Vec3& AICollisionHandler::botProjectilePrePoint(int botId) {
    const Record* r = record(botId);
    return r != nullptr ? r->prePoint : mNoPoint;
}

const zarn::Vec3& AICollisionHandler::botProjectilePostPoint(int botId) {
    const Record* r = record(botId);
    return r != nullptr ? r->postPoint : mNoPoint;
}

const zarn::Vec3& AICollisionHandler::botProjectileTargetPoint(int botId) {
    const Record* r = record(botId);
    return r != nullptr ? r->targetPoint : mNoPoint;
}

// The greatest height seen at the launch and at each update, as a world height and not a climb
// above the start; 0 without a record.
float AICollisionHandler::botProjectileMaxHeight(int botId) {
    const Record* r = record(botId);
    return r != nullptr ? r->maxHeight : 0.0f;
}

}  // namespace vosk::qv::ai
