/*
 * Builds the plan that takes a bot from what it occupies now to a target unit or seat. A target is
 * stored per bot slot by init; createPlan then keeps a running plan for the same target, or checks
 * the records, drops the old plan and lets build choose a way: a soldier walks up and enters, a
 * seat change presses a select key, an immobile unit is left at once and a vehicle is first driven
 * towards the target. The chosen part runs in parallel with a vehicle-change node, inside a
 * wrapper that carries the target, by which the next createPlan call recognises it. Nodes stay in
 * pending holders until a parent has taken them, so a failed step can return null at any point.
 */
#include "AIBotBehaviourPattern/BBPChange.h"

#include <cmath>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Wrappers/BAPIWChange.h"
#include "AIBotActionPlan/Wrappers/BAPInfoWrapper.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObjectFinding.h"
#include "AIBotActionPlan/Actions/BAPATrigger.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConObjectBehind.h"
#include "AIBotActionPlan/Conditions/BAPConObjectDistance.h"
#include "AIBotActionPlan/Conditions/BAPConObjectEnemyOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConObjectMoved.h"
#include "AIBotActionPlan/Conditions/BAPConObjectOccupied.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Interrupts/BAPICChangeVehicle.h"
#include "AIBotActionPlan/Interrupts/BAPICTurnLock.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/PendingNode.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace change_plan {

using namespace place;
using namespace plan_nodes;

constexpr const char* kPath = "AIBotBehaviourPattern/BBPChange";
constexpr float kRadius = 12.5f;
constexpr float kHalfRadius = 6.25f;
// Use is pressed a little inside the radius, at 12.5 * 0.99 = 12.375.
constexpr float kEntryFactor = 0.99f;
constexpr float kReachedMargin = 5.0f;
constexpr float kWalkRepath = 5.0f;
constexpr float kDriveRepath = 10.0f;
constexpr float kMinAltitude = 25.0f;
constexpr float kVehicleMinDistance = 0.5f;
constexpr float kBehind = 12.0f;
constexpr float kDriveBehindLimit = -0.95f;
constexpr float kWalkBehindLimit = -0.8f;
// Bit 10 alone, handed over together with PIUse wherever this plan presses use.
constexpr unsigned long long kUseMask = 0x400;
constexpr int kInputs = 52;  // the player inputs a plan may press: 0 .. 51
// The float epsilon, 2 to the power -23: a squared length this close to 1 counts as unit length.
constexpr float kEpsilon = 1.1920929e-7f;
// Compared with a squared length. It is the square of kEpsilon, so it stands for a length of about
// 1.2e-7.
constexpr float kZeroLength = 1.4210855e-14f;

// The condition that either the target is occupied or an enemy occupies it.
PendingCondition takenCondition(unsigned int target) {
    auto any = make<BAPConOr>();
    auto mine = make<BAPConObjectOccupied>(target);
    auto enemy = make<BAPConObjectEnemyOccupied>(target);
    // All three nodes are tested before the first release; an early return leaves each with its
    // own holder, and the caller sees an empty condition.
    if (!any || !mine || !enemy) return PendingCondition();
    any.as<BAPConOr>()->addCondition(mine.release<BAPCondition>());
    any.as<BAPConOr>()->addCondition(enemy.release<BAPCondition>());
    return any;
}

}  // namespace change_plan

// Until init is called, a slot holds no target and counts as a change to another vehicle.
BBPChange::BBPChange(int id)
    : BBPPattern(id), mTargets(slots().table(kNoInformation)), mSameVehicle(slots().table(false)) {}

// Has to run before createPlan, which makes no plan for a bot that is not initiated. A bot without
// a slot is ignored. Calling it again with another handle makes the next createPlan replace the
// running plan, as the targets no longer match.
void BBPChange::init(unsigned int handle, bool sameVehicle, Bot* bot) {
    using namespace change_plan;
    const int i = slots().index(bot);
    if (i < 0) return;
    setInitiated(bot, true);
    mSameVehicle[size_t(i)] = sameVehicle;
    mTargets[size_t(i)] = handle;
}

// A bot without a slot gets kNoInformation, the same answer as one whose target was never set.
unsigned int BBPChange::getTarget(Bot* bot) const {
    using namespace change_plan;
    const int i = slots().index(bot);
    return i >= 0 ? mTargets[size_t(i)] : kNoInformation;
}

bool BBPChange::getSameVehicle(Bot* bot) const {
    using namespace change_plan;
    const int i = slots().index(bot);
    return i >= 0 && mSameVehicle[size_t(i)];
}

// On failure the mask is left untouched and a warning names the seat, so the caller must test the
// result before using it.
bool BBPChange::selectKeyMask(int key, const std::string& seatType, unsigned long long& mask) {
    using namespace change_plan;
    if (key < 0 || key >= kInputs) {
        zarn::streamWarning() << "Select key " << key << " of " << seatType << " is no player input: no seat change";
        return false;
    }
    // The shift has to be done in 64 bits, since keys go up to 51: key 40 would not fit a 32-bit
    // mask.
    mask = 1ull << unsigned(key);
    return true;
}

// Finds a reachable point on the line between the vehicle and the place 12 behind it. The flag
// sets the end the trace starts from: walkAndEnter starts behind the vehicle, driveAndLeave at the
// vehicle itself.
zarn::Pos3 BBPChange::behindPoint(Information* vehicle, int vehicleNumber, bool fromBehind, const char* expression) {
    using namespace change_plan;
    const zarn::Pos3& at = vehicle->getPosition();
    const zarn::Pos2 p(at.x, at.z);
    const zarn::Vec3 forward = vehicle->getFaceing();
    zarn::Vec2 f(forward.x, forward.z);
    const float s = f.x * f.x + f.y * f.y;
    // Dropping the height shortens the facing of a tilted vehicle, so it is brought back to unit
    // length unless it has that already.
    if (!(std::fabs(s - 1.0f) < kEpsilon)) {
        // A facing that points straight up or down has no direction on the ground. It becomes zero
        // instead of being divided by almost nothing, and the point behind then falls on the
        // vehicle's own place.
        if (s < kZeroLength) {
            f = zarn::Vec2(0.0f, 0.0f);
        } else {
            const float length = std::sqrt(s);
            f = zarn::Vec2(f.x / length, f.y / length);
        }
    }
    // A vehicle at (100, 50) facing (0, 1) gives (100, 38).
    const zarn::Pos2 behind(p.x - kBehind * f.x, p.y - kBehind * f.y);
    const zarn::Pos2& from = fromBehind ? behind : p;
    const zarn::Pos2& to = fromBehind ? p : behind;
    // Starts at the trace's first end, so there is a defined point to return even without a
    // path-finding instance.
    zarn::Pos2 q = from;
    const bool traced =
        IAIPathfinding::instance != nullptr && IAIPathfinding::instance->traceValidPoint(vehicleNumber, from, to, q);
    // A failed trace is reported but does not stop the plan: the caller still gets q and builds
    // its move towards it.
    if (!traced) {
        std::ostringstream text;
        text << "Cannot get to " << typeNameOf(vehicle) << " at " << p.x << "/" << p.y;
        reportAIAssertion(kPath, __LINE__, expression, text.str().c_str());
    }
    return zarn::pos2ToPos3XZ(q);
}

// Returns the running plan, a new one or null. The order matters: the running plan is looked at
// first so that repeated calls do not restart a change under way, and the old plan is dropped
// before build makes its successor.
BotScript* BBPChange::createPlan(Bot* bot) {
    using namespace change_plan;
    if (bot == nullptr) return nullptr;
    const unsigned int target = getTarget(bot);
    if (isInitiated(bot)) {
        // A script with this generator's id is one of its statements.
        BotScript* running = bot->getPlan();
        if (running != nullptr && running->getCreatorId() == getId()) {
            auto* root = static_cast<BAPStatement*>(running);
            // Each test allows the next cast: the statement id shows an info wrapper, and its info
            // type shows the change wrapper whose target can be read. A plan for another target
            // fails the last test and is replaced.
            if (root->getId() == BAPSTInfoWrapper && static_cast<BAPInfoWrapper*>(root)->getInfoType() == 7 &&
                static_cast<BAPIWChange*>(root)->getTarget() == target)
                return running;
        }
    }
    if (dropPlanIfNotInitiated(bot)) return nullptr;

    checkBotKind(bot, kPath);
    bot->resetAllControls(true, true, true);
    Information* equipment = vehicleOf(bot);
    // Without a record of what the bot occupies no way can be chosen, so the old plan goes as
    // well.
    if (equipment == nullptr) {
        reportAIAssertion(kPath, __LINE__, "botInfo", "Bot information missing");
        freshContext(bot);
        destroyPlan(bot);
        return nullptr;
    }
    const AIObject* own = equipment->getAIObject();
    // A soldier walks with its own inputs; a vehicle is driven through its control information.
    if (!equipment->isOfType(ITSoldier) && (own == nullptr || own->getPlugIn(AOKControlInfo) == nullptr))
        reportAIAssertion(kPath, __LINE__, "pControls", ("Bot plugins missing " + typeNameOf(equipment)).c_str());
    // Missing plug-ins of the bot's own equipment are reported only; unlike gaps in the target's
    // records, they do not clear the complete flag.
    if (!hasPlugIn(equipment, IPTPhysical))
        reportAIAssertion(kPath, __LINE__, "pPhysical", ("Bot plugins missing " + typeNameOf(equipment)).c_str());

    Information* place = informationManager != nullptr ? informationManager->getInformation(target) : nullptr;
    // Gaps in the target's records are collected here rather than returned at once, so that the
    // old plan and context are still cleared below.
    bool complete = place != nullptr;
    if (place == nullptr) {
        reportAIAssertion(kPath, __LINE__, "vehicleInfo", "Vehicle information missing");
    } else if (!hasPlugIn(place, IPTPhysical) || !hasPlugIn(place, IPTUnit)) {
        reportAIAssertion(kPath, __LINE__, "vehiclePhysical && vehicleUnit", "Vehicle plugins missing");
        complete = false;
    } else if (AIObject* object = place->getAIObject(); object != nullptr && !object->isPrimary()) {
        // A target that is not primary, such as a seat, belongs to a primary object. That object's
        // record is looked up as the bot's own side knows it, and it needs the same two plug-ins
        // as the target.
        AIObject* primary = object->getPrimaryObject();
        Information* vehicle = primary != nullptr && informationManager != nullptr
                                   ? informationManager->getInformation(primary->getInformation(bot->getSide()))
                                   : nullptr;
        if (vehicle == nullptr) {
            reportAIAssertion(kPath, __LINE__, "primaryInfo", "Vehicle's primary information missing");
            complete = false;
        } else {
            if (!hasPlugIn(vehicle, IPTPhysical)) {
                reportAIAssertion(kPath, __LINE__, "primaryPhysical", "Vehicle's primary plugins missing");
                complete = false;
            }
            if (!hasPlugIn(vehicle, IPTUnit)) {
                reportAIAssertion(kPath, __LINE__, "primaryUnit", "Vehicle's primary plugins missing");
                complete = false;
            }
        }
    }
    destroyPlan(bot);
    freshContext(bot);
    // Without the target's record and plug-ins there is nothing to build towards.
    if (!complete) return nullptr;
    return build(bot, equipment, place, target);
}

// The order of the tests matters: a soldier is handled before the same-vehicle flag is read, and
// that flag comes before the motion test, so a seat change is made by key even in a unit that
// cannot move.
BotScript* BBPChange::build(Bot* bot, Information* equipment, Information* target, unsigned int handle) {
    using namespace change_plan;
    const int id = getId();
    PendingStatement inner;
    if (equipment->isOfType(ITSoldier)) {
        inner = PendingStatement(walkAndEnter(bot, equipment, target, handle));
    } else if (getSameVehicle(bot)) {
        const AIObjectUnit* seat = unitObjectOf(target);
        // A target without a unit object falls back to the first select key.
        const int key = seat != nullptr ? seat->getSelectKey() : zarn::io::PIMenuSelect1;
        unsigned long long mask = 0;
        if (!selectKeyMask(key, typeNameOf(target), mask)) return nullptr;
        inner = pressOnce(zarn::io::PlayerInputMap(key), mask, id);
    } else if (!hasPlugIn(equipment, IPTMobile)) {
        // A unit without motion cannot be brought nearer, so the bot gets out where it is; once on
        // foot, a new plan would take the walking branch.
        inner = pressOnce(zarn::io::PIUse, kUseMask, id);
    } else {
        inner = PendingStatement(driveAndLeave(bot, equipment, target, handle));
    }
    auto parallel = make<BAPCombinerParallel>(id);
    auto change = make<BAPICChangeVehicle>(handle);
    // The inner part may be empty when one of the builders failed. It is not tested before this
    // point, so the result of fill has to be checked.
    if (!fill(parallel, change, inner)) return nullptr;
    // The wrapper is made from a borrowed pointer, and the holder lets go of the parallel node
    // only after the wrapper exists. Releasing it earlier would leave it without an owner if the
    // allocation failed.
    auto root = make<BAPIWChange>(handle, parallel.as<BAPStatement>(), id);
    if (!root) return nullptr;
    parallel.release<BAPStatement>();
    return adopt(root.release<BotScript>());
}

// Builds a serial plan: first the approach and the use trigger side by side, then the lookup of
// what the bot occupies. The trigger runs beside the walk so that use can be pressed as soon as
// its condition holds. Null means that a node could not be made, and the caller takes over the
// returned statement.
BAPStatement* BBPChange::walkAndEnter(Bot* bot, Information* equipment, Information* target, unsigned int handle) {
    using namespace change_plan;
    const int id = getId();
    const zarn::Pos3& from = equipment->getPosition();
    const zarn::Pos3& at = target->getPosition();
    const float dx = at.x - from.x, dy = at.y - from.y, dz = at.z - from.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Squares are compared to save the root, and height counts: a target 10 away and 5 higher
    // gives 125 against 156.25 and is near, so no path-finding walk is added.
    const bool far = d2 > kRadius * kRadius;
    const AIObjectUnit* unit = unitObjectOf(target);
    const bool noPathfinding = unit != nullptr && unit->useNoPathfindingToGetToObject();
    const float speed = maxSpeedOf(equipment);
    const unsigned long long drive = driveControlsOf(equipment);

    auto walk = make<BAPCombinerParallel>(id, false);
    if (!walk) return nullptr;
    // The walk aims for half the radius, well inside the distance at which use is pressed. It ends
    // early once the target is taken, and it has a second condition for a target that moves by 5.
    if (far && !noPathfinding) {
        auto taken = takenCondition(handle);
        auto repath = make<BAPConObjectMoved>(handle, kWalkRepath);
        if (!taken || !repath) return nullptr;
        auto move =
            make<BAPAMoveToObjectFinding>(bot, handle, kHalfRadius, speed, 0.5f * speed, taken.as<BAPCondition>(),
                                          drive, id, false, repath.as<BAPCondition>(), 0.0f);
        if (!move) return nullptr;
        taken.release<BAPCondition>();
        repath.release<BAPCondition>();
        if (!fill(walk, move)) return nullptr;
    }
    // This walk is added at any distance, because such a target has to be entered from behind and
    // even a near soldier may stand on the wrong side.
    if (noPathfinding) {
        const zarn::Pos3 behind = behindPoint(target, vehicleNumberOf(equipment), true, "canPF");
        auto taken = takenCondition(handle);
        if (!taken) return nullptr;
        auto move = make<BAPAMoveToFinding>(bot, behind, speed, 0.75f * speed, taken.as<BAPCondition>(), drive, id,
                                            false, 0.5f);
        if (!move) return nullptr;
        taken.release<BAPCondition>();
        if (!fill(walk, move)) return nullptr;
    }
    auto close = make<BAPConObjectDistance>(handle, kRadius * kEntryFactor, false, false);
    if (!close) return nullptr;
    PendingCondition press;
    // Being close is not enough for a target entered from behind: use waits until the soldier is
    // behind it too. The distance condition moves into the combined one, so a single holder is
    // left to release below.
    if (noPathfinding) {
        press = make<BAPConAnd>();
        auto behind = make<BAPConObjectBehind>(handle, kWalkBehindLimit, false);
        if (!press || !behind) return nullptr;
        press.as<BAPConAnd>()->addCondition(close.release<BAPCondition>());
        press.as<BAPConAnd>()->addCondition(behind.release<BAPCondition>());
    } else {
        press = std::move(close);
    }
    // Ends the trigger once the target is occupied, so that use is not pressed again, which could
    // take the soldier back out.
    auto stop = make<BAPConObjectOccupied>(handle);
    if (!stop) return nullptr;
    auto enter = make<BAPATrigger>(zarn::io::PIUse, press.as<BAPCondition>(), stop.as<BAPCondition>(), kUseMask, id);
    if (!enter) return nullptr;
    press.release<BAPCondition>();
    stop.release<BAPCondition>();
    auto update = make<BAPAUpdateVehicle>(id);
    auto serial = make<BAPCombinerSerial>(id);
    // The parts go in from the inside out: the walk must hold its trigger before the serial plan
    // takes the walk, and the update comes last so that it sees the result of entering.
    if (!fill(walk, enter) || !fill(serial, walk, update)) return nullptr;
    return serial.release<BAPStatement>();
}

// Builds a serial plan that moves the vehicle, then leaves it and looks up what the bot occupies.
// Entering the target is not part of it: that takes a plan made when the bot is on foot. Null
// means that a node could not be made.
BAPStatement* BBPChange::driveAndLeave(Bot* bot, Information* equipment, Information* target, unsigned int handle) {
    using namespace change_plan;
    const int id = getId();
    const zarn::Pos3& from = equipment->getPosition();
    const zarn::Pos3& at = target->getPosition();
    const float d = std::sqrt((at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z)) - kReachedMargin;
    const AIObjectUnit* unit = unitObjectOf(target);
    const bool noPathfinding = unit != nullptr && unit->useNoPathfindingToGetToObject();
    const bool aircraft = equipment->isOfType(ITAir);
    const float speed = maxSpeedOf(equipment);
    const unsigned long long drive = driveControlsOf(equipment);

    auto reached = make<BAPConPosition>(zarn::Pos2(at.x, at.z), d);
    if (!reached) return nullptr;
    PendingStatement move;
    // Four moves are possible: an aircraft flies to the object or, without path-finding, to the
    // position it has now; a surface vehicle follows a path to the object or goes to a point
    // behind it. Both flights keep a minimum altitude of 25.
    if (!noPathfinding && aircraft) {
        move = make<BAPAMoveTo3dObject>(handle, kVehicleMinDistance, speed, 0.5f * speed, kMinAltitude,
                                        reached.as<BAPCondition>(), drive, id);
        // The condition changes hands only if the move was made; otherwise its holder keeps it for
        // the early return below.
        if (move) reached.release<BAPCondition>();
    } else if (!noPathfinding) {
        auto repath = make<BAPConObjectMoved>(handle, kDriveRepath);
        if (!repath) return nullptr;
        move = make<BAPAMoveToObjectFinding>(bot, handle, kVehicleMinDistance, speed, 0.5f * speed,
                                             reached.as<BAPCondition>(), drive, id, false, repath.as<BAPCondition>(),
                                             0.0f);
        if (move) {
            reached.release<BAPCondition>();
            repath.release<BAPCondition>();
        }
    } else if (aircraft) {
        const zarn::Pos3 goal = at;
        move = make<BAPAMoveTo3d>(bot, goal, goal, speed, 0.75f * speed, reached.as<BAPCondition>(), drive,
                                  kMinAltitude, id);
        if (move) reached.release<BAPCondition>();
    } else {
        const zarn::Pos3 behind = behindPoint(target, vehicleNumberOf(equipment), false, "worked");
        auto both = make<BAPConAnd>();
        auto behindTest = make<BAPConObjectBehind>(handle, kDriveBehindLimit, false);
        if (!both || !behindTest) return nullptr;
        // From here on the combined condition owns the reached test, so this branch releases only
        // the combined one.
        both.as<BAPConAnd>()->addCondition(reached.release<BAPCondition>());
        both.as<BAPConAnd>()->addCondition(behindTest.release<BAPCondition>());
        move =
            make<BAPAMoveToFinding>(bot, behind, speed, 0.75f * speed, both.as<BAPCondition>(), drive, id, false, 0.0f);
        if (move) both.release<BAPCondition>();
    }
    if (!move) return nullptr;
    auto lock = make<BAPICTurnLock>(true);
    // This condition holds from the start, so use is pressed as soon as the step begins; an enemy
    // in the target is the trigger's stop condition.
    auto press = make<BAPConTrue>();
    auto enemy = make<BAPConObjectEnemyOccupied>(handle);
    if (!press || !enemy) return nullptr;
    auto leave = make<BAPATrigger>(zarn::io::PIUse, press.as<BAPCondition>(), enemy.as<BAPCondition>(), kUseMask, id);
    if (!leave) return nullptr;
    press.release<BAPCondition>();
    enemy.release<BAPCondition>();
    auto update = make<BAPAUpdateVehicle>(id);
    auto unlock = make<BAPICTurnLock>(false);
    auto serial = make<BAPCombinerSerial>(id);
    // The steps run in this order: the turn lock goes on before the bot gets out and comes off
    // only after the lookup. The lock nodes and the update are not tested one by one, so the plan
    // depends on the check of this result.
    if (!fill(serial, move, lock, leave, update, unlock)) return nullptr;
    return serial.release<BAPStatement>();
}

}  // namespace vosk::qv::ai
