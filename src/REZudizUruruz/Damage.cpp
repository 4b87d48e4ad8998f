// The damage rules: every hit the rules deal goes through giveDamage, the friendly-fire and god-mode
// reduction of calcDamage, and _giveDamage, which records the hit, decides which occupants die,
// credits kills and team kills, shows the victims where the hit came from, turns friendly fire
// back on the attacker and hands the damage to the object.
#include <algorithm>
#include <cmath>

#include "AI/IAICollisionHandler.h"
#include "Engine/WorldObjTemplBase/CameraMath.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "QvMenu/IGameMenu.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/GhostManager.h"
#include "RERiruVodOrez/IGameServerHost.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/RuleHelpers.h"

namespace vosk::qv {

namespace {

using rules::armourOf;
using rules::playerById;

// Hit intensity: the share of the maximum hit points, capped at 0.75.
constexpr float kIntensityCap = 0.75f;
// With the cap of 0.75 the largest intensity sent is 191 (0.75 * 255 = 191.25, cut to a whole
// number).
constexpr float kIntensityScale = 255.0f;
// A hit that leaves no more than this many hit points kills the occupants.
constexpr float kLethalHitPoints = 0.001f;
// Kick-back below this is not turned back on the attacker.
constexpr float kKickBackThreshold = 0.01f;
// The cosines of 22.5 and 67.5 degrees: the borders of the eight sectors.
constexpr float kSectorOuter = 0.9238f;
constexpr float kSectorInner = 0.3826f;

using rules::localHuman;

// Null when no host is set, so callers must test the result.
IGameMenu* hostMenu() { return gameServerHost != nullptr ? gameMenuOf(gameServerHost->getMenu()) : nullptr; }

}  // namespace

// Sector 0 is a hit from the front (row 2 of the matrix), then the numbers run round by the right:
// 2 is right, 4 behind, 6 left. A hit 45 degrees to the front right has a cosine of about 0.707,
// between the two borders, and gives 1; its mirror image on the left gives 7. The borders work as
// cosines only while row 2 has unit length.
uint8_t GameServer::hitSector(const zarn::Mat4& objectTransformation, const zarn::Pos3& hitPos) {
    const zarn::Vec3 at(objectTransformation.m[12], objectTransformation.m[13], objectTransformation.m[14]);
    const zarn::Vec3 dir = zarn::normalisedByEngineRule(zarn::Vec3(hitPos) - at);
    const float f = dir.dot(zarn::world::rowOf(objectTransformation, 2));
    const bool left = dir.dot(zarn::world::rowOf(objectTransformation, 0)) < 0.0f;
    if (f > kSectorOuter) return 0;
    if (f > kSectorInner) return left ? 7 : 1;
    if (f > -kSectorInner) return left ? 6 : 2;
    if (f > -kSectorOuter) return left ? 5 : 3;
    return 4;
}

// The result says whether the hit was indicated to the attacker, not whether damage was done.
bool GameServer::giveDamage(zarn::world::IObject* obj, float damage, int attackerId, int attackerTeam, int templateId,
                            zarn::Pos3 hitPos, int extra, bool kickBackAllowed, bool canTK) {
    if (m_gameStatus != GSPlaying || obj == nullptr) return false;
    zarn::world::IArmor* armour = armourOf(obj);
    if (armour == nullptr) return false;
    bool indicated = false;
    // An attacker of -1 means the hit has no known source, so it is credited to the last recorded
    // one, along with that hit's damage type. The team stays as passed, and this branch gives no
    // hit indication.
    if (attackerId == -1) {
        attackerId = armour->getLastHitPlayer();
        templateId = armour->getLastHitDamageType();
    } else if (gameServerHost != nullptr && gameServerHost->getServerHitIndication() && templateId >= 0) {
        if (QVPlayer* attacker = playerById(attackerId)) {
            zarn::world::IObject* root = zarn::world::getRootParent(obj);
            zarn::IBase* control =
                root != nullptr ? root->queryInterface(zarn::world::IID_IPlayerControlObject) : nullptr;
            // Only a hit on something whose root is a control object with a team other than 0 is
            // indicated.
            if (control != nullptr && static_cast<zarn::world::IPlayerControlObject*>(control)->getTeam() != 0) {
                triggerSpecialGameEvent(1, attacker);
                attacker->addBulletsGivingDamage(uint32_t(templateId));
                indicated = true;
            }
        }
    }
    const float d = calcDamage(obj, damage, attackerTeam, false);
    _giveDamage(obj, d, attackerId, attackerTeam, templateId, hitPos, extra, false, kickBackAllowed, canTK);
    return indicated;
}

float GameServer::calcDamage(zarn::world::IObject* obj, float damage, int attackerTeam, bool splash) {
    if (obj == nullptr) return damage;
    // God mode comes before the team rules, so it also stops hits that have no attacking team.
    if (mGodMode) {
        QVPlayer* local = localHuman();
        if (local != nullptr) {
            zarn::world::IObject* vehicle = local->getVehicle();
            if (obj == local->getDefaultVehicle() || obj == vehicle ||
                (vehicle != nullptr && obj == zarn::world::getRootParent(vehicle)))
                return 0.0f;
        }
    }
    // Other team values, such as the -1 that kick-back passes, skip the friendly-fire ratios and
    // keep the full damage.
    if (attackerTeam != 1 && attackerTeam != 2) return damage;
    zarn::world::IObject* root = zarn::world::getRootParent(obj);
    zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(root);
    if (control == nullptr || control->getTeam() != attackerTeam) return damage;
    // With a ratio of 0.5, a 30-point hit on a soldier of the attacker's own team becomes 15.
    if (rules::isSoldier(root)) return damage * (splash ? mSoldierFFRatioOnSplash : mSoldierFFRatio);
    return damage * (splash ? mVehicleFFRatioOnSplash : mVehicleFFRatio);
}

// Expects damage already reduced by calcDamage. The order matters: the hit is recorded, the
// occupants are judged on the hit points from before it, and only the last step passes the damage
// to the object.
void GameServer::_giveDamage(zarn::world::IObject* obj, float damage, int attackerId, int attackerTeam, int templateId,
                             zarn::Pos3 hitPos, int extra, bool splash, bool kickBackAllowed, bool canTK) {
    (void)attackerTeam;  // the team of the attacker's record decides below
    zarn::world::IArmor* armour = armourOf(obj);
    // Stopping at destroyed armour keeps a further hit from scoring or killing a second time.
    if (armour == nullptr || armour->isDestroyed()) return;
    QVPlayer* attacker = playerById(attackerId);
    // A hit without a known attacker leaves the earlier record in place, which giveDamage uses to
    // credit later hits of unknown source.
    if (attacker != nullptr) {
        armour->setLastHitPlayer(attackerId);
        armour->setLastHitDamageType(templateId);
        armour->setLastHitCanTK(canTK);
    }
    const zarn::world::IObject* root = zarn::world::getRootParent(obj);
    // Stored as an offset from the root's position, along world axes, since no rotation is
    // applied.
    armour->setLastHitPlace(zarn::Vec3(hitPos) - zarn::Vec3(root->getAbsolutePosition()));
    zarn::world::IObjectTemplate* objectTemplate = obj->getTemplate();
    if (objectTemplate == nullptr ||
        objectTemplate->queryImplementation(zarn::world::CID_SimpleObjectTemplate) == nullptr)
        return;

    const float maxHitPoints = armour->getMaxHitPoints();
    // Without maximum hit points there is no share to compute, so any positive damage counts as
    // the cap.
    float r = maxHitPoints != 0.0f ? damage / maxHitPoints : (damage > 0.0f ? kIntensityCap : 0.0f);
    // NaN must go first, because clamp would let it through to the integer conversion. Negative
    // damage gives 0; 30 points out of 100 give 0.3 and an intensity of 76.
    r = std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, kIntensityCap);
    const uint8_t intensity = uint8_t(r * kIntensityScale);

    bool friendly = false;
    if (zarn::world::IPlayerControlObject* control = zarn::world::findPlayerControlObject(obj)) {
        // With 20 hit points left, a hit of 19.9995 is lethal and one of 19.5 is not.
        const bool lethal = armour->getHitPoints() - damage <= kLethalHitPoints;
        const QVPlayer* local = localHuman();
        // Copied: a death takes its occupant out of the seat and so out of the map being walked.
        std::vector<QVPlayer*> occupants;
        for (const auto& [key, seat] : control->getPcos())
            if (seat != nullptr)
                if (QVPlayer* occupant = getQVPlayer(seat->getOccupingPlayer())) occupants.push_back(occupant);
        // Taken once, before any death, from the hit object's own axes, so all occupants are shown
        // the same direction.
        const uint8_t sector = hitSector(obj->getAbsoluteTransformation(), hitPos);
        for (QVPlayer* occupant : occupants) {
            if (lethal && occupant->getIsAlive()) {
                if (attacker == nullptr) {
                    killPlayer(occupant, false);
                } else if (attacker->getTeam() == occupant->getTeam()) {
                    // The teams also match when the attacker is the occupant. Without canTK the
                    // occupant still dies below, but no team kill is scored or punished.
                    if (canTK) {
                        handleScore(attacker, zarn::world::SMTeamKill, occupant, templateId, extra);
                        // Punishment is only for one human player killing another, and never for
                        // the local player as attacker.
                        if (!attacker->getIsAIPlayer() && !occupant->getIsAIPlayer() && attacker != occupant &&
                            attacker != local) {
                            // The id is stored with 256 added: attacker 5 becomes 261.
                            occupant->setTKPlayerId(attackerId + 256);
                            if (!mTeamKillRules.getTKPunishMode()) {
                                attacker->addTKPending(1);
                                attacker->addTKPunishTaken(1);
                                const float limit = mTeamKillRules.getNrOfTKToKick();
                                // A limit of 0 turns this off. With a limit of 3, the attacker is
                                // killed once his count of punishments taken reaches 3.
                                if (limit != 0.0f && float(attacker->getTKPunishTaken()) >= limit)
                                    killPlayer(attacker, false);
                            }
                        }
                    }
                    killPlayer(occupant, false);
                } else {
                    handleScore(attacker, zarn::world::SMKill, occupant, templateId, extra);
                    killPlayer(occupant, true);
                }
                if (attacker != nullptr) {
                    zarn::world::IObject* camera = occupant->getDefaultCamera();
                    zarn::world::IObject* attackerIn = attacker->getVehicle();
                    auto* view = camera != nullptr ? static_cast<zarn::world::ICameraObject*>(
                                                         camera->queryInterface(zarn::world::IID_ICameraObject))
                                                   : nullptr;
                    // Points the victim's camera at whatever the attacker occupies; an attacker
                    // without a vehicle leaves it unchanged.
                    if (view != nullptr && attackerIn != nullptr) view->setTraceObjectId(attackerIn->getId());
                }
            } else if (lethal) {
                // An occupant who was already dead only leaves the seat, with no score and no
                // second death.
                exitVehicle(occupant);
            }
            if (occupant == local) {
                // The menu takes sectors 1 to 8 and the share as a float, while the event for
                // remote players carries 0 to 7 and the scaled byte. Players with neither get no
                // indication.
                if (IGameMenu* m = hostMenu()) m->hitFromPos(uint8_t(sector + 1), r);
            } else if (ClientConnection* connection = getClient(occupant->getId())) {
                if (GameEventManager* events = connection->getGameEventManager())
                    events->addEvent(HitFromPosEvent(sector, intensity));
            }
            // One teammate aboard is enough, even if the hit was not lethal; the attacker himself
            // does not count.
            if (attacker != nullptr && occupant != attacker && attacker->getTeam() == occupant->getTeam())
                friendly = true;
        }
    }

    if (attacker != nullptr) {
        // The test for a negative id must precede the cast to unsigned, which would turn -1 into a
        // huge number.
        if (templateId >= 0 && ai::IAICollisionHandler::instance != nullptr)
            ai::IAICollisionHandler::instance->handleProjectileDamage(obj, damage, attackerId, unsigned(templateId),
                                                                      hitPos);
        if (friendly && kickBackAllowed) {
            // Based on the damage after the friendly-fire ratio: 40 points at a factor of 0.25
            // return 10. The call below passes false for kickBackAllowed, so returned damage
            // cannot be returned again.
            const float k = damage * (splash ? mKickBackOnSplash : mKickBack);
            if (k > kKickBackThreshold)
                giveDamage(attacker->getDefaultVehicle(), k, -1, -1, -1, zarn::Pos3(0, 0, 0), -1, false, canTK);
        }
    }
    // Objects of another class take no damage here, though the steps above have already run for
    // them.
    if (auto* simple = dynamic_cast<zarn::world::SimpleObject*>(obj)) simple->handleDamage(damage);
}

}  // namespace vosk::qv
