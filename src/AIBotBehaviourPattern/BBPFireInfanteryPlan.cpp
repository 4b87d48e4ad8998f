// The soldier's plan entry: gather the situation, let the decision machine pick what the soldier
// does about his target and write the new firing state, and build a plan only when that state
// differs from the one the running plan was built from.
#include <cmath>
#include <limits>

#include "AI/IAIPathfinding.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"
#include "AIBotActionPlan/BAPStatement.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/BBPFireInfanteryPlaces.h"
#include "AIBotBehaviourPattern/WeaponChoice.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Math/Random.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kInfanteryPlanPath = "AIBotBehaviourPattern/BBPFireInfantery";
// All bits set stands for no handle, both for a target without a known sector and for a cleared
// data record.
constexpr unsigned int kNoHandle = 0xFFFFFFFFu;
// A data record older than this starts afresh.
constexpr float kDecisionMemory = 5.0f;

zarn::Vec3 asVec(const zarn::Pos3& p) { return zarn::Vec3(p.x, p.y, p.z); }

zarn::Vec3 scaled(const zarn::Vec3& v, float f) { return zarn::Vec3(v.x * f, v.y * f, v.z * f); }

float squaredBetween(const zarn::Vec3& a, const zarn::Vec3& b) { return (a - b).getMagnitudeSqr(); }

// Decisions are plain numbers: 1 fires, 2 to 4 throw, 5 to 7 move. This test relies on the three
// throws being adjacent.
bool isThrowing(int decision) { return decision >= 2 && decision <= 4; }
}  // namespace

// What one plan call knows of the soldier, his weapons and his target.
struct BBPFireInfantery::Situation {
    Bot* bot = nullptr;
    AIPlayer* player = nullptr;
    Information* equipment = nullptr;
    IPIPhysical* physical = nullptr;
    zarn::Vec3 soldier{0.0f, 0.0f, 0.0f};
    // Two separate signs of mobility: the plug-in gives the vehicle number and the sector, while
    // mobile is what the equipment itself reports. The continuation checks and the move candidates
    // test the flag, the state writers test the plug-in, so one must not be swapped for the other.
    IPIMobile* mobilePlugIn = nullptr;
    bool mobile = false;
    bool aimCheck = false;
    int vehicleNumber = -1;
    Information* ownSector = nullptr;
    IPICover* ownCover = nullptr;
    // Becomes the occupant's handle once createPlan has switched from a unit to the man inside it;
    // the firing state stores and compares this value.
    unsigned int targetHandle = kNoHandle;
    Information* target = nullptr;
    IPIPhysical* targetPhysical = nullptr;
    Bot::SpottedObject* spotted = nullptr;
    bool lowDetail = false;
    zarn::Vec3 targetPosition{0.0f, 0.0f, 0.0f};
    unsigned int targetSectorHandle = kNoHandle;
    Information* targetSector = nullptr;
    IPICover* targetCover = nullptr;
    // Borrowed from the pattern's mIgnore, which must not be altered while the decision runs.
    const std::vector<IAIObject*>* ignore = nullptr;
    float distance = 0.0f;
    // Measured to the position recorded in the spotted object, whereas distance goes to where the
    // target is now.
    float sightingDistance = 0.0f;
    zarn::Vec3 sightingDirection{0.0f, 0.0f, 0.0f};
    int primaryIndex = -1, thrownIndex = -1;
    Weapon* primary = nullptr;
    Weapon* thrown = nullptr;
    // The weapon of the previous firing state. Shot counts and reach tests use this one; primary
    // and thrown are the fresh choice of this call and can differ from it.
    Weapon* current = nullptr;
    Weapon* weapon = nullptr;
    zarn::Vec3 aimPoint{0.0f, 0.0f, 0.0f};
    bool clearShot = false;
    float now = 0.0f;
    // Infinite when the previous state walks to no firing position: no arrival test holds then.
    float distanceToFiringPosition = std::numeric_limits<float>::infinity();
};

// Giving up destroys the running plan, unlike the exits of createPlan that hand bot->getPlan()
// back.
BotScript* BBPFireInfantery::giveUp(Bot* bot) {
    destroyPlan(bot);
    return nullptr;
}

// The decision data keeps its changes whatever the outcome, but the firing state is overwritten
// only when a plan is about to be built, so S goes on describing the plan in use. Shifts too small
// to matter in one call therefore add up against the same base over several calls.
BotScript* BBPFireInfantery::createPlan(Bot* bot) {
    FiringState* previousState = getFiringState(bot);
    Data* data = getData(bot);
    if (dropPlanIfNotInitiated(bot) || previousState == nullptr || data == nullptr) return nullptr;
    // S refers to the stored state itself, so each comparison with it must be finished before that
    // state is assigned from N further down.
    const FiringState& S = *previousState;
    Data& D = *data;

    Situation s;
    s.bot = bot;
    s.equipment =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    // The assertion only reports; the null is carried through the lookups that follow and ends at
    // the joint test of what the soldier needs.
    if (s.equipment == nullptr)
        reportAIAssertion(kInfanteryPlanPath, __LINE__, "botEquipment", "No equipment available");
    auto* armament = s.equipment != nullptr ? static_cast<IPIArmament*>(s.equipment->getPlugIn(IPTArmament)) : nullptr;
    s.physical = s.equipment != nullptr ? static_cast<IPIPhysical*>(s.equipment->getPlugIn(IPTPhysical)) : nullptr;
    const bool controlInfo = s.equipment != nullptr && s.equipment->getPlugIn(IPTControlInfo) != nullptr;
    s.player = bot->getPlayer();
    if (armament == nullptr || s.physical == nullptr || !controlInfo || s.player == nullptr) {
        setInitiated(bot, false);
        return bot->getPlan();
    }

    const zarn::Mat4& camera = s.player->getCameraTransformation();
    // The line of sight starts at the player's camera, while distances are measured from the
    // equipment's position.
    const zarn::Vec3 cameraPosition = zarn::rigidTranslation(camera);
    s.soldier = asVec(s.equipment->getPosition());
    s.mobilePlugIn = static_cast<IPIMobile*>(s.equipment->getPlugIn(IPTMobile));
    s.mobile = s.equipment->isMobile();
    if (s.mobilePlugIn != nullptr) {
        s.vehicleNumber = s.mobilePlugIn->getVehicleNumber();
        AIObject* object = s.equipment->getAIObject();
        const auto* control =
            object != nullptr ? dynamic_cast<const AIObjectControlInfo*>(object->getPlugIn(AOKControlInfo)) : nullptr;
        const auto* controlTemplate =
            control != nullptr ? static_cast<const AITemplateControlInfo*>(control->getTemplate()) : nullptr;
        // True when driving and aiming share no control bit: drive 0011 and aim 1100 have none in
        // common, while 0110 and 1100 overlap in one and give false. Without a template it is
        // false.
        s.aimCheck = controlTemplate != nullptr &&
                     (controlTemplate->getDriveControls() & controlTemplate->getAimControls()) == 0;
        // Sector and cover are reached through the mobile plug-in, so a soldier without one has no
        // cover of his own and decision 7 is not offered to him.
        s.ownSector = informationManager->getInformation(s.mobilePlugIn->getSector());
        s.ownCover = s.ownSector != nullptr ? static_cast<IPICover*>(s.ownSector->getPlugIn(IPTCover)) : nullptr;
    }

    s.targetHandle = getTarget(bot);
    s.target = informationManager->getInformation(s.targetHandle);
    Information* vehicle = nullptr;
    // Those who attack a unit that says so aim at its occupant, once they have seen him.
    if (auto* unit = s.target != nullptr ? static_cast<IPIUnit*>(s.target->getPlugIn(IPTUnit)) : nullptr;
        unit != nullptr && unit->getAlwaysTargetSoldier()) {
        const unsigned int occupant = unit->getOccupier(bot->getSide());
        Information* occupantInfo = informationManager->getInformation(occupant);
        Bot::SpottedObject* occupantRecord =
            occupantInfo != nullptr ? bot->getSpottedObjectFromHandle(occupant) : nullptr;
        // Both the occupant's information and a spotted record are needed; otherwise the unit
        // itself stays the target. The unit is remembered so that it can join the ignore list, as
        // it could otherwise stop the line to the man inside.
        if (occupantRecord != nullptr) {
            vehicle = s.target;
            s.targetHandle = occupant;
            s.target = occupantInfo;
            s.spotted = occupantRecord;
        }
    }
    s.targetPhysical = s.target != nullptr ? static_cast<IPIPhysical*>(s.target->getPlugIn(IPTPhysical)) : nullptr;
    if (s.spotted == nullptr) s.spotted = bot->getSpottedObjectFromHandle(s.targetHandle);
    if (s.target == nullptr || s.targetPhysical == nullptr || s.spotted == nullptr) {
        setInitiated(bot, false);
        return bot->getPlan();
    }

    const Bot* targetBot =
        IBotManager::instance != nullptr ? IBotManager::instance->getBot(s.target->getAIObject()) : nullptr;
    // A target whose bot has a detail level above 0 is treated roughly: the line tests against the
    // world are skipped and count as passed.
    s.lowDetail = targetBot != nullptr && int(targetBot->getLodLevel()) > 0;
    s.targetPosition = asVec(s.target->getPosition());
    if (auto* targetMobile = static_cast<IPIMobile*>(s.target->getPlugIn(IPTMobile))) {
        s.targetSectorHandle = targetMobile->getSector();
        s.targetSector = informationManager->getInformation(s.targetSectorHandle);
        s.targetCover =
            s.targetSector != nullptr ? static_cast<IPICover*>(s.targetSector->getPlugIn(IPTCover)) : nullptr;
    }

    // The flag works as a latch: the counters are cleared by the call that finds it unset, and
    // later calls leave them alone while it stays set.
    if (!s.spotted->engagementBlocked) {
        s.spotted->shotCount = 0;
        s.spotted->blockCounter = 0;
        s.spotted->engagementBlocked = true;
    }

    mIgnore.clear();
    mIgnore.push_back(s.equipment->getAIObject());
    mIgnore.push_back(s.target->getAIObject());
    if (vehicle != nullptr) mIgnore.push_back(vehicle->getAIObject());
    s.ignore = &mIgnore;
    s.distance = (s.targetPosition - s.soldier).getMagnitude();
    const zarn::Vec3 toSighting = s.spotted->worldPosition - s.soldier;
    s.sightingDistance = toSighting.getMagnitude();
    // The zero vector takes the place of a direction when the soldier stands on the sighting
    // position, which avoids a division by zero.
    s.sightingDirection =
        s.sightingDistance > 0.0f ? scaled(toSighting, 1.0f / s.sightingDistance) : zarn::Vec3(0, 0, 0);

    const std::vector<Weapon*>& weapons = armament->getWeapons();
    const int preferred = getPreferredWeapon(bot);
    const int strengthType = s.targetPhysical->getStrengthType();
    s.primaryIndex = choseWeapon(weapons, preferred, s.distance, strengthType, true, false);
    s.thrownIndex = soldier_choseThrownWeapon(weapons, preferred, s.distance, strengthType);
    s.primary = s.primaryIndex != -1 ? armament->getWeapon(s.primaryIndex) : nullptr;
    s.thrown = s.thrownIndex != -1 ? armament->getWeapon(s.thrownIndex) : nullptr;
    s.current = S.weaponIndex != -1 ? armament->getWeapon(S.weaponIndex) : nullptr;
    if (s.primaryIndex == -1 && s.thrownIndex == -1) {
        // With nothing to fire or throw the decision machine is not run and decisionTime is not
        // renewed, so if this lasts longer than kDecisionMemory the record starts afresh.
        s.spotted->blockCounter = -100;
        return bot->getPlan();
    }

    s.weapon = s.primary != nullptr ? s.primary : s.thrown;
    // The offset is kept in the target's own frame, so the aim point follows the target as it
    // moves and turns.
    s.aimPoint = zarn::pointOutOfRigid(s.target->getTransformation(), s.spotted->localOffset);
    IAIEnvironment* environment = IAIEnvironment::instance;
    // Goes from cheap to dear: a lost target is no clear shot, low detail or a missing environment
    // counts as clear, and only then is a line cast.
    s.clearShot = !s.spotted->lost &&
                  (s.lowDetail || environment == nullptr ||
                   !environment->collideLineWithWorld(zarn::Pos3(cameraPosition.x, cameraPosition.y, cameraPosition.z),
                                                      zarn::Pos3(s.aimPoint.x, s.aimPoint.y, s.aimPoint.z), mIgnore,
                                                      false, 0.75f, true));
    const IAITimer* timer = IAITimer::getInstance();
    s.now = timer != nullptr ? timer->getGameTime() : 0.0f;

    // A last decision at time 100 keeps the record at 105 and clears it at 105.5. D.step is not
    // cleared here; decision 0 makes checkContinuation call end, which does it. Zero time and zero
    // delay let the next throw come without a wait.
    if (S.target != s.targetHandle || s.now - D.decisionTime > kDecisionMemory) {
        D.decision = 0;
        D.history.clear();
        D.lastThrowTime = 0.0f;
        D.throwDelay = 0.0f;
        D.targetSector = kNoHandle;
        D.attackPortal = -1;
    }

    // Height is left out, so a difference in level between the soldier and the firing position
    // does not hold up his arrival.
    if (S.goToFiringPosition) {
        const float dx = s.soldier.x - S.firingPosition.x, dz = s.soldier.z - S.firingPosition.z;
        s.distanceToFiringPosition = std::sqrt(dx * dx + dz * dz);
    }

    FiringState N;
    if (!decide(s, D, S, N)) return giveUp(bot);
    if (!needsNewPlan(bot, S, N, s.primary)) return bot->getPlan();

    if (N.goToFiringPosition && s.mobilePlugIn != nullptr) {
        IAIPathfinding* paths = IAIPathfinding::getInstance();
        const zarn::Pos2 ground(N.firingPosition.x, N.firingPosition.z);
        zarn::Pos2 valid = ground;
        // An invalid place is moved to the first valid point on the way to the soldier. Since
        // valid starts as the place itself, a search that writes nothing leaves it where it was.
        // The height is kept.
        if (paths != nullptr && !paths->isValidPosition(s.vehicleNumber, ground)) {
            paths->traceValidPoint(s.vehicleNumber, ground, zarn::Pos2(s.soldier.x, s.soldier.z), valid);
            N.firingPosition.x = valid.x;
            N.firingPosition.z = valid.y;
        }
    }
    // The radius within which later calls count the soldier as arrived: a removal distance of 2
    // and a body radius of 0.5 give 2.5.
    N.firingPositionSize = bot->getMaxPathPosRemovalDistance() + s.physical->getRadius();
    *previousState = N;
    return createPlanInternal(bot, s.lowDetail);
}

// One passed test is enough for a rebuild. Fields that are not compared, such as the pose, can
// differ without one, and their new values are then dropped together with N.
bool BBPFireInfantery::needsNewPlan(Bot* bot, const FiringState& S, const FiringState& N, const Weapon* primary) const {
    BotScript* plan = bot->getPlan();
    if (!bot->hasPlan() || plan == nullptr || plan->getCreatorId() != getId()) return true;
    if (N.target != S.target || N.weaponIndex != S.weaponIndex) return true;
    // Only the step from no shots to some counts, which is how a walk with a count of 0 turns into
    // shooting. A change from 2 to 4 alone keeps the plan.
    if (S.shotCount == 0 && N.shotCount != 0) return true;
    if (N.aimCheck != S.aimCheck) return true;
    // The limit is a square, so the aim point may drift by up to 0.5 before the plan is rebuilt.
    if (N.aimAtPoint && (!S.aimAtPoint || squaredBetween(N.aimPoint, S.aimPoint) > 0.25f)) return true;
    if (N.goToFiringPosition && (!S.goToFiringPosition || squaredBetween(N.firingPosition, S.firingPosition) > 0.25f))
        return true;
    if (N.movingAway != S.movingAway) return true;
    // A squared distance against a length: a soldier whose firing position stays put gets a new
    // plan at every call.
    if (primary != nullptr && primary->getTemplate() != nullptr &&
        squaredBetween(N.firingPosition, S.firingPosition) < 1.55f * primary->getTemplate()->minRange + 1.0f)
        return true;
    return false;
}

// One run of the decision machine over one plan call: what it knows and what it has found so far.
struct BBPFireInfantery::Decision {
    Decision(Situation& situation, Data& data, const FiringState& previous, FiringState& next);

    // Whether the decision under way goes on, and whether its step is complete.
    void checkContinuation();
    // Trims the recent decisions and counts how often each was taken.
    void countRecentDecisions();
    // Perhaps a new decision, weighted down by how often it was taken lately.
    void chooseDecision();
    // The new firing state; false when the soldier gives the target up.
    bool writeFiringState();

    Situation& s;
    Data& D;
    const FiringState& S;
    FiringState& N;
    // Set by the continuation checks, forced to true when a new decision is taken, and read by the
    // state writers to pass from walking to shooting.
    bool complete = false;
    // The range of the previous state's weapon, zero without a template; with zero bounds both
    // reach tests fail.
    float minRange = 0.0f, maxRange = 0.0f;
    bool inReach = false, inRange = false, targetMoved = false;
    int counts[8] = {};

private:
    // Leaves complete alone. Decision 0 makes the soldier idle, so chooseDecision has to find a
    // successor within the same call.
    void end() {
        D.decision = 0;
        D.step = 0;
    }
    // Newest first, which lets chooseDecision read the last decision at index 0. It must run
    // before end, which zeroes the number being recorded.
    void record() { D.history.pushFront(Data::FireDecision{D.decision}); }
    // The shot test of the firing and throwing steps: enough shots, no rounds, or (without a limit)
    // the target dead.
    void shotTest();
    // The first test of the fire and throw decisions: in reach, or at the firing position.
    void arrivalInReach(bool needsClearShot);
    // The sector and cover decision 3 throws into; null (after the assertion) when either is gone.
    IPICover* throwCover(Information*& sector);
    void checkFireContinuation();
    void checkThrowContinuation();
    void checkMoveContinuation();
    // The state each decision writes: fire (decision 1), throw (2, 3, 4), move (5, 6, 7).
    bool writeFireState();
    bool writeThrowState();
    bool writeMoveState();
    // The too-close check of the fire decision: backs off from a target nearer than the weapon's
    // minimum range allows.
    bool backOffWhenTooClose(float primaryMin);
    bool startFiring(float primaryMin);
    // The target's position is kept as the mark from which later calls measure targetMoved.
    void startStep(int step) {
        D.step = step;
        D.lastTargetPosition = s.targetPosition;
    }
};

// For a range of 5 to 50, a target at 3 is not in reach, yet it is in range for a mobile soldier,
// who is excused the minimum. targetMoved compares squares, so 100 means more than 10 away from
// the stored mark.
BBPFireInfantery::Decision::Decision(Situation& situation, Data& data, const FiringState& previous, FiringState& next)
    : s(situation), D(data), S(previous), N(next) {
    const WeaponTemplate* currentTemplate = s.current != nullptr ? s.current->getTemplate() : nullptr;
    minRange = currentTemplate != nullptr ? currentTemplate->minRange : 0.0f;
    maxRange = currentTemplate != nullptr ? currentTemplate->maxRange : 0.0f;
    inReach = minRange < s.distance && s.distance < maxRange;
    inRange = (s.mobile || s.distance > minRange) && s.distance < maxRange;
    targetMoved = squaredBetween(s.targetPosition, D.lastTargetPosition) > 100.0f;
}

// s.current must not be null here; both callers test it first. The player's running total is
// compared with its value when the step began: 12 at the start and 3 wanted shots end the step at
// 15. Decisions enter the history only here and in checkMoveContinuation, so an abandoned one does
// not lower its own weight.
void BBPFireInfantery::Decision::shotTest() {
    if (S.shotCount != -1) {
        const int shots = s.player->getNumShotsFired(s.current) - D.shotsAtStart;
        complete = shots >= S.shotCount || s.current->getAmmo() == 0;
    } else {
        complete = s.targetPhysical->getHealth() <= 0.0f || s.current->getAmmo() == 0;
    }
    if (complete) {
        record();
        end();
    }
}

// The two empty branches leave complete false, so the step goes on: one for a soldier with no
// position to reach, one for a needed clear shot that is missing.
void BBPFireInfantery::Decision::arrivalInReach(bool needsClearShot) {
    if (s.current == nullptr) {
        complete = true;
    } else if (S.approach) {
        complete = inReach;
    } else if (!S.goToFiringPosition) {
    } else if (targetMoved) {
        // The position was chosen for where the target stood, so once the target has moved the
        // decision ends without being recorded.
        complete = true;
        end();
    } else if (needsClearShot && !s.clearShot) {
    } else {
        complete = s.distanceToFiringPosition < S.firingPositionSize || inReach;
    }
}

// Looks up the sector stored when the throw was chosen, since the target may have left it by now.
// The sector is written even when the result is null.
IPICover* BBPFireInfantery::Decision::throwCover(Information*& sector) {
    sector = informationManager->getInformation(D.targetSector);
    IPICover* cover = sector != nullptr ? static_cast<IPICover*>(sector->getPlugIn(IPTCover)) : nullptr;
    if (cover == nullptr) reportAIAssertion(kInfanteryPlanPath, __LINE__, "sector && sectorCover", "");
    return cover;
}

// Leaves one of three results. With complete false the step goes on; with complete true and the
// decision kept, the writer takes the next step; with decision 0 a new one must be chosen.
void BBPFireInfantery::Decision::checkContinuation() {
    switch (D.decision) {
        case 0:
            complete = true;
            end();
            break;
        case 1: checkFireContinuation(); break;
        case 2:
        case 3:
        case 4: checkThrowContinuation(); break;
        case 5:
        case 6:
        case 7: checkMoveContinuation(); break;
        default: break;
    }
}

void BBPFireInfantery::Decision::checkFireContinuation() {
    if (s.primary == nullptr) {
        end();
    } else if (D.step == 2 && s.mobile) {
        if (s.current == nullptr) {
            complete = true;
        } else if (!S.approach) {
            complete = true;
            end();
        } else {
            // Backing off lasts until the target is farther than the minimum range plus 1, the
            // margin at which backOffWhenTooClose begins: with a minimum of 5 that is more than 6.
            complete = minRange + 1.0f < s.distance;
        }
    } else if (D.step == 1 && s.mobile) {
        arrivalInReach(true);
    } else if (D.step == 3) {
        if (s.current == nullptr || s.primary == nullptr || !inRange) {
            complete = true;
            // The patience is drawn anew at each call, between 5 and 20 seconds after lostTime. A
            // target gone for 5 seconds or less is kept, one gone for more than 20 is dropped, and
            // between the two the chance rises.
            end();
        } else if (!s.clearShot && s.now - s.spotted->lostTime > 5.0f + 15.0f * zarn::Rand.getUniform()) {
            complete = true;
            end();
        } else {
            shotTest();
        }
    }
}

void BBPFireInfantery::Decision::checkThrowContinuation() {
    using namespace fire_infantery;
    if (s.thrown == nullptr) {
        end();
    } else if (D.step == 1 && s.mobile) {
        // A thrown weapon is lobbed, so decision 2 asks for reach but not for a clear shot.
        if (D.decision == 2) {
            arrivalInReach(false);
        } else if (D.decision == 4) {
            complete = s.distanceToFiringPosition < S.firingPositionSize;
        } else if (s.current == nullptr) {
            complete = true;
        } else {
            Information* sector = nullptr;
            IPICover* cover = throwCover(sector);
            zarn::Vec3 centre;
            if (cover == nullptr || !getPortalWorldCentre(centre, sector, cover, D.attackPortal)) {
                end();
            } else {
                zarn::Vec3 toPortal = centre - s.soldier;
                const float length = toPortal.getMagnitude();
                if (length > 0.0f) toPortal = scaled(toPortal, 1.0f / length);
                const float beyond = (centre - S.firingPosition).getMagnitude();
                // Arrival is one way to finish. The other is a good enough line: the portal lies
                // within about 20 degrees of the planned direction (cosine 0.94), and the target
                // is beyond the minimum range but nearer than the planned position is to the
                // portal.
                complete = s.distanceToFiringPosition < S.firingPositionSize ||
                           (toPortal.dot(D.portalDirection) > 0.94f && minRange < s.distance && s.distance < beyond);
            }
        }
    } else if (D.step == 3) {
        // Range matters to decision 2 alone, which aims at the target itself; 3 and 4 throw at a
        // fixed point.
        if (s.current == nullptr || (D.decision != 4 && s.thrown == nullptr) || (D.decision == 2 && !inRange)) {
            complete = true;
            end();
        } else {
            shotTest();
        }
    }
}

void BBPFireInfantery::Decision::checkMoveContinuation() {
    if (D.step != 1) return;
    if (D.decision == 5)
        complete = s.distanceToFiringPosition < (s.clearShot ? 1.0f : 2.0f) * S.firingPositionSize;
    else
        complete = s.distanceToFiringPosition < S.firingPositionSize;
    if (complete) {
        record();
        end();
    }
}

// Runs after checkContinuation, so a decision recorded in this call is already counted. The bounds
// test keeps an unexpected number from writing outside the eight slots.
void BBPFireInfantery::Decision::countRecentDecisions() {
    D.history.trim();
    for (int i = 0; i < D.history.size(); ++i) {
        const int d = D.history[i].decision;
        if (d >= 0 && d < 8) ++counts[d];
    }
}

// Asks the candidates in the fixed order 1, 2, 3, 4, 7, 6, 5, and the first whose draw succeeds
// wins, so a later one gets its turn only after the earlier ones have failed. If none succeeds, a
// running decision goes on, while an idle soldier takes the first candidate that was asked.
void BBPFireInfantery::Decision::chooseDecision() {
    const bool tooSoonToThrow = s.now - D.lastThrowTime < D.throwDelay;
    const bool throwing = isThrowing(D.decision);
    const bool moving = D.decision >= 5 && D.decision <= 7 && s.mobile;
    const bool idle = D.decision == 0;
    const int throws = counts[2] + counts[3] + counts[4];
    // A history of 1, 2, 1, newest first, allows a throw; 2, 1, 1 does not, because the last act
    // was a throw, and two throws anywhere forbid it. A throw count above 0 also proves that the
    // history is not empty before index 0 is read.
    const bool historyAllowsThrow = throws <= 1 && !(throws > 0 && isThrowing(D.history[0].decision));
    const bool mayThrow =
        s.thrown != nullptr && !tooSoonToThrow && (moving || idle) && (historyAllowsThrow || s.primary == nullptr);
    IAIEnvironment* environment = IAIEnvironment::instance;
    // Dereferences s.thrown, so it may be called only behind mayThrow, which holds the null test.
    auto lobbable = [&](const zarn::Vec3& to) {
        return s.lowDetail ||
               (environment != nullptr && environment->hasIndirectLineOfFire(s.thrown, s.thrown->getPosition(),
                                                                             zarn::Pos3(to.x, to.y, to.z), *s.ignore));
    };
    int accepted = 0, fallback = 0;
    // The fallback is noted before the draw, so even a candidate with weight 0 can become it.
    auto consider = [&](int candidate, float p) {
        if (fallback == 0) fallback = candidate;
        if (zarn::Rand.getUniform() < p) accepted = candidate;
        return accepted != 0;
    };
    // A lambda called on the spot, so that return leaves the list of candidates without leaving
    // the function.
    [&] {
        if (s.primary != nullptr && D.decision != 1) {
            float p = 1.0f;
            if (counts[1] > 0) p = 1.0f / (float(counts[1]) * 0.1f);
            if (moving) p /= 5.0f;
            if (throwing && D.step == 3) p = 0.0f;
            if (consider(1, p)) return;
        }
        if (mayThrow && consider(2, lobbable(s.aimPoint) ? 0.5f : 0.05f)) return;
        if (mayThrow && s.targetCover != nullptr) {
            const float n = float(s.targetCover->getPortalCount());
            // More openings make this throw likelier: no portal gives 0, one gives 1 - 1/3, about
            // 0.67, and two give 1 - 1/9, about 0.89.
            if (consider(3, 1.0f - 1.0f / (2.0f * n * n + 1.0f))) return;
        }
        if (mayThrow && lobbable(s.spotted->worldPosition - scaled(s.sightingDirection, 5.0f)) && consider(4, 0.5f))
            return;
        if (s.mobile && s.ownCover != nullptr && idle) {
            const float v = s.ownCover->getCoverValue();
            // A cover value of 2 gives 1 - 1/5 = 0.8, and two recent moves of this kind halve it
            // to 0.4.
            float p = 1.0f - 1.0f / (v * v + 1.0f);
            if (counts[7] > 0) p /= float(counts[7]);
            if (consider(7, p)) return;
        }
        if (s.mobile && s.targetCover != nullptr && idle && consider(6, counts[6] > 0 ? 0.4f / float(counts[6]) : 0.4f))
            return;
        if (s.mobile && !s.clearShot && idle && s.sightingDistance > 1.0f)
            consider(5, counts[5] > 0 ? 0.3f / float(counts[5]) : 0.3f);
    }();
    // Step 0 tells the writer to set the new decision up. With no candidate at all the fallback is
    // 0 as well, and the writer then gives the target up.
    if (accepted != 0 || D.decision == 0) {
        D.decision = accepted != 0 ? accepted : fallback;
        D.step = 0;
        complete = true;
    }
    // Renewed on each run even if the decision stays, so kDecisionMemory counts from the last run
    // and not from the choice.
    D.decisionTime = s.now;
}

bool BBPFireInfantery::Decision::writeFiringState() {
    // Starting from a copy carries over what a decision does not write, such as an aim point set
    // on an earlier call.
    N = S;
    N.target = s.targetHandle;
    N.firingPosition = s.soldier;
    switch (D.decision) {
        case 0:
            N.goToFiringPosition = false;
            N.lineOfFireCheck = false;
            N.weaponIndex = -1;
            // Decision 0 gets here only after chooseDecision has set complete, so the result is
            // false and createPlan destroys the plan.
            return !complete;
        case 1: return writeFireState();
        case 2:
        case 3:
        case 4: return writeThrowState();
        case 5:
        case 6:
        case 7: return writeMoveState();
        default: return !complete;
    }
}

// With a minimum range of 5 the target is too close under 6, compared as 36 in squares, and
// calculateAwayPosition is asked for a distance of 15. Step 2 marks the back-off, so that
// checkFireContinuation watches for its end on later calls.
bool BBPFireInfantery::Decision::backOffWhenTooClose(float primaryMin) {
    const bool hasMobile = s.mobilePlugIn != nullptr;
    const float near = primaryMin + 1.0f;
    if (hasMobile && squaredBetween(s.soldier, s.targetPosition) < near * near) {
        const float away = 2.0f * primaryMin + 5.0f;
        if (D.step == 2 && squaredBetween(s.targetPosition, S.aimPoint) > 0.75f * away) {
            N.firingPosition = S.firingPosition;
        } else {
            calculateAwayPosition(zarn::Pos3(s.soldier.x, s.soldier.y, s.soldier.z),
                                  zarn::Pos3(s.targetPosition.x, s.targetPosition.y, s.targetPosition.z),
                                  s.vehicleNumber, N.firingPosition, away);
            N.movingAway = true;
            D.step = 2;
        }
        N.aimAtPoint = true;
        return true;
    }
    if (D.step == 2) {
        // The target is far enough off again. Returning false drops the plan, but the decision
        // stays 1 with step 0, so firing can be set up anew on a later call.
        D.step = 0;
        N.movingAway = false;
        return false;
    }
    return !complete;
}

bool BBPFireInfantery::Decision::startFiring(float primaryMin) {
    using namespace fire_infantery;
    N.weaponIndex = s.primaryIndex;
    const WeaponTemplate& t = *s.primary->getTemplate();
    if (!t.burst) {
        // A draw of 0.5 gives int(3.5) = 3.
        N.shotCount = int(2.0f + 3.0f * zarn::Rand.getUniform());
    } else {
        const float m = float(t.ammunition);
        // The count is drawn up to the ammunition, capped at 10, and a value below 1 is treated as
        // 10. With 30 rounds and a draw of 0.5 it is int(1 + 9 * 0.5) = 5, with 4 rounds int(2.5)
        // = 2.
        const float v = m < 1.0f ? 10.0f : std::fmin(m, 10.0f);
        N.shotCount = int(1.0f + (v - 1.0f) * zarn::Rand.getUniform());
    }
    N.goToFiringPosition = false;
    N.aimAtPoint = false;
    N.movingAway = false;
    N.approach = s.mobilePlugIn != nullptr;
    N.aimCheck = s.aimCheck;
    N.lineOfFireCheck = true;
    // setPose receives the found flag: when the line is blocked from each pose it is false, and
    // N.pose keeps the value copied from S.
    getFiringPose(N.setPose, N.pose, s.equipment, s.target, s.aimPoint, s.lowDetail);
    startStep(3);
    // Read for the weapon that N names, because shotTest counts the shots of that weapon once N is
    // stored.
    D.shotsAtStart = s.player->getNumShotsFired(s.primary);
    complete = false;
    N.movingAway = false;
    // Comes last, so that a target standing too close can turn the step just begun into a
    // back-off.
    return backOffWhenTooClose(primaryMin);
}

bool BBPFireInfantery::Decision::writeFireState() {
    // Covers startFiring as well, which dereferences the template without a test.
    if (s.primary == nullptr || s.primary->getTemplate() == nullptr) return false;
    const float primaryMin = s.primary->getTemplate()->minRange;
    switch (D.step) {
        case 0:
            complete = true;
            if (s.mobilePlugIn != nullptr) {
                N.weaponIndex = s.primaryIndex;
                N.shotCount = 0;
                N.aimAtPoint = false;
                N.lineOfFireCheck = true;
                N.movingAway = false;
                N.approach = true;
                N.goToFiringPosition = false;
                N.aimCheck = s.aimCheck;
                startStep(1);
            }
            return startFiring(primaryMin);
        case 1:
            if (complete) return startFiring(primaryMin);
            N.movingAway = false;
            return backOffWhenTooClose(primaryMin);
        case 2: return backOffWhenTooClose(primaryMin);
        case 3:
            if (complete)
                D.step = 0;
            else
                N.movingAway = false;
            return backOffWhenTooClose(primaryMin);
        default: return !complete;
    }
}

// A throw has up to two phases: step 1 walks with a shot count of 0, step 3 throws once. Step 0
// prepares the walk and, where none is needed, runs on into the throw within the same call.
bool BBPFireInfantery::Decision::writeThrowState() {
    using namespace fire_infantery;
    const int decision = D.decision;
    const bool hasMobile = s.mobilePlugIn != nullptr;
    if (D.step == 0) {
        complete = true;
        if (decision == 3) {
            // Sector and portal are kept in the data, so a throw on a later call goes for the same
            // opening even if the target has changed sector.
            D.targetSector = s.targetSectorHandle;
            D.attackPortal =
                getAttackPortal(s.equipment, s.thrown, nullptr, nullptr, s.target, s.targetSector, s.targetCover);
            zarn::Vec3 centre;
            // A portal the cover does not have gives the decision up as an unplaceable position does.
            if (!getPortalWorldCentre(centre, s.targetSector, s.targetCover, D.attackPortal)) {
                D.step = 0;
                return false;
            }
        }
        // Without a mobile plug-in complete stays true, and the throw follows at once from where
        // the soldier stands.
        if (hasMobile) {
            N.weaponIndex = s.thrownIndex;
            N.shotCount = 0;
            N.aimAtPoint = false;
            N.lineOfFireCheck = false;
            if (decision == 2) {
                N.aimCheck = s.aimCheck;
                startStep(1);
            } else if (decision == 3) {
                N.goToFiringPosition = true;
                N.approach = false;
                N.aimCheck = false;
                if (!getPortalFiringPosition(N.firingPosition, D.portalDirection, s.equipment, s.mobilePlugIn, s.thrown,
                                             s.target, s.targetSector, s.targetCover, D.attackPortal)) {
                    D.step = 0;
                    return false;
                }
                startStep(1);
                complete = false;
            } else {
                N.approach = false;
                N.aimCheck = false;
                // True means that he has to walk first, which is why complete becomes the
                // opposite.
                N.goToFiringPosition =
                    getIndirectWeaponCloseToFiringPositions(N.firingPosition, N.aimPoint, s.equipment, s.mobilePlugIn,
                                                            s.thrown, s.target, s.spotted->worldPosition);
                startStep(1);
                complete = !N.goToFiringPosition;
            }
        }
    } else if (D.step != 1) {
        if (D.step == 3 && complete) D.step = 0;
        return !complete;
    }
    if (!complete) return true;
    N.weaponIndex = s.thrownIndex;
    // After a walk the count goes from 0 to 1, which makes needsNewPlan ask for a new plan.
    N.shotCount = 1;
    N.lineOfFireCheck = false;
    if (decision == 2) {
        N.goToFiringPosition = false;
        N.aimAtPoint = false;
        N.approach = hasMobile;
        N.aimCheck = s.aimCheck;
    } else if (decision == 3) {
        Information* sector = nullptr;
        IPICover* cover = throwCover(sector);
        zarn::Vec3 centre;
        // Asked again because the walk may have taken several calls, and the cover can be gone by
        // the time he arrives.
        if (cover == nullptr || !getPortalWorldCentre(centre, sector, cover, D.attackPortal)) {
            end();
            return false;
        }
        // writeFiringState has already put the soldier's present place into firingPosition, so
        // this holds him where he is.
        N.goToFiringPosition = true;
        N.aimAtPoint = true;
        N.aimPoint = centre;
        N.aimCheck = false;
        N.approach = false;
    } else {
        // N.aimPoint is left as it stands: written by step 0 in this call or copied from S.
        N.aimAtPoint = true;
        N.approach = false;
        N.aimCheck = false;
    }
    // The throw: its books.
    D.step = 3;
    D.lastTargetPosition = s.targetPosition;
    D.shotsAtStart = s.player->getNumShotsFired(s.thrown);
    D.lastThrowTime = s.now;
    // For a throw at time 100 and a draw of 0.4 the delay is 7, so no other throw is considered
    // before 107 unless the record is cleared.
    D.throwDelay = 5.0f + 5.0f * zarn::Rand.getUniform();
    complete = false;
    return true;
}

// A move fires nothing: step 0 picks the place and step 1 walks, with checkMoveContinuation
// judging when it is over.
bool BBPFireInfantery::Decision::writeMoveState() {
    using namespace fire_infantery;
    const int decision = D.decision;
    if (D.step == 0) {
        complete = true;
        if (decision != 5) {
            D.targetSector = s.targetSectorHandle;
            // Decision 6 passes no shooter sector and gets the best scored portal of the target's
            // cover. Decision 7 passes its own sector without a target cover and gets portal 0,
            // which the lookup below rejects if that cover has no portals.
            D.attackPortal =
                decision == 6
                    ? getAttackPortal(s.equipment, s.weapon, nullptr, nullptr, s.target, s.targetSector, s.targetCover)
                    : getAttackPortal(s.equipment, s.weapon, s.ownSector, s.ownCover, s.target, nullptr, nullptr);
            zarn::Vec3 centre;
            Information* sector = decision == 6 ? s.targetSector : s.ownSector;
            IPICover* cover = decision == 6 ? s.targetCover : s.ownCover;
            if (!getPortalWorldCentre(centre, sector, cover, D.attackPortal)) {
                D.step = 0;
                return false;
            }
        }
        if (s.mobilePlugIn != nullptr) {
            N.shotCount = 0;
            N.aimAtPoint = false;
            N.lineOfFireCheck = decision == 5;
            if (decision == 5) {
                N.weaponIndex = s.primary != nullptr ? s.primaryIndex : s.thrownIndex;
                N.goToFiringPosition = false;
                N.approach = true;
                N.aimCheck = s.aimCheck;
            } else {
                N.weaponIndex = s.thrown != nullptr ? s.thrownIndex : s.primaryIndex;
                N.approach = false;
                N.aimCheck = false;
                if (decision == 6) {
                    N.goToFiringPosition = true;
                    if (!getPortalFiringPosition(N.firingPosition, D.portalDirection, s.equipment, s.mobilePlugIn,
                                                 s.weapon, s.target, s.targetSector, s.targetCover, D.attackPortal)) {
                        D.step = 0;
                        return false;
                    }
                } else {
                    // The look-at point inside his own cover serves here as the place to walk to.
                    N.goToFiringPosition =
                        getPortalLookAtPosition(N.firingPosition, s.equipment, s.mobilePlugIn, s.ownSector, s.ownCover,
                                                s.weapon, s.target, D.attackPortal);
                }
            }
            startStep(1);
            complete = false;
        }
    } else if (D.step != 1) {
        return !complete;
    }
    // complete is still true only without a mobile plug-in: a walk sets it to false, and a
    // finished move has already been replaced by a new choice. As he cannot walk, the target is
    // given up.
    if (complete) {
        D.step = 0;
        return false;
    }
    return true;
}

// The order is fixed: a decision is ended before the count so that it is included, the weights of
// the choice need the counts, and the state is written last from what was chosen. The run object
// lives for one call; what must last goes into D, which keeps its changes even when the result is
// false.
bool BBPFireInfantery::decide(Situation& s, Data& D, const FiringState& S, FiringState& N) {
    Decision run(s, D, S, N);
    run.checkContinuation();
    run.countRecentDecisions();
    run.chooseDecision();
    return run.writeFiringState();
}

}  // namespace vosk::qv::ai
