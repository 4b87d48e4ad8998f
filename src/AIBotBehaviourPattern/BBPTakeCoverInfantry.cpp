#include "AIBotBehaviourPattern/BBPTakeCoverInfantry.h"

#include <climits>
#include <cmath>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToFinding.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPALookAtObject.h"
#include "AIBotActionPlan/Actions/BAPALookInDir.h"
#include "AIBotActionPlan/Conditions/BAPCConLookDeviation.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConEndOfPath.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConObjectLineOfFire.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotActionPlan/Flow/BAPFlowCIf.h"
#include "AIBotActionPlan/Flow/BAPFlowCWhile.h"
#include "AIBotActionPlan/Wrappers/BAPIWTakeCover.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIBotBehaviourPattern/CoverPlanParts.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/PlaneTools.h"
#include "Engine/Core/Debug.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kInfantryPlanPath = "AIBotBehaviourPattern/BBPTakeCoverInfantry";
// The opening turns the soldier to the danger: its look may deviate 12.5 degrees (a place, in the
// look's own measure; an object, in radians) and the loop ends once the view is within 12.5 or 15
// degrees given in these units (the condition clamps them to pi).
constexpr float kOpeningDeviation = 12.5f;
constexpr float kOpeningObjectDeviation = 0.21816616f;
constexpr float kOpeningAngle = 716.1972f;
constexpr float kOpeningObjectAngle = 859.4366f;
// The watching look's deviation.
constexpr float kWatchDeviation = 0.01f;
// The dip search: half the box's width across the danger, its depth away from it, its grid.
constexpr int kDipHalfWidth = 50;
constexpr int kDipDepth = 100;
constexpr int kDipStep = 4;
constexpr float kDipArrival = 4.0f;
constexpr float kAlongX = 0.70710677f;

Information* resolved(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// A node of the plan, reported when its pool gave none; the plan is built on without it.
template <class Node>
Node* made(Node* node) {
    return reportedNode(node);
}

}  // namespace

// What one plan is built from.
struct BBPTakeCoverInfantry::Plan {
    Bot* bot = nullptr;
    int id = 0;
    bool dangerIsObject = false;
    uint32_t dangerHandle = kNoInformation;
    zarn::Pos3 danger{0.0f, 0.0f, 0.0f};
    zarn::Pos3 position{0.0f, 0.0f, 0.0f};
    unsigned long long look = 0;
    unsigned long long drive = 0;
    int vehicle = -1;
    float maxSpeed = 0.0f;
};

float BBPTakeCoverInfantry::arrivalRadius(float maxSpeed) { return coverArrivalRadius(maxSpeed); }

bool BBPTakeCoverInfantry::coverGoal(Information& cover, const IPICover& plugIn, const zarn::Pos3& danger,
                                     const zarn::Pos2& hidingPoint, int vehicle, zarn::Pos2& goal) {
    const IAIPathfinding* pathfinding = IAIPathfinding::getInstance();
    if (pathfinding == nullptr) return false;
    const unsigned portals = plugIn.getPortalCount();
    if (portals == 0) {
        // Past the object from where the soldier meant to hide.
        zarn::Pos3 onObject = cover.getPosition();
        zarn::Vec3 local(0.0f, 0.0f, 0.0f);
        if (IAIEnvironment* environment = IAIEnvironment::getInstance())
            environment->pickRandomSensePosition(onObject, local, zarn::Pos3(0.0f, 0.0f, 0.0f), cover.getAIObject());
        pathfinding->trace(vehicle, hidingPoint, zarn::Pos2(onObject.x, onObject.z), &goal);
        return true;
    }
    // The portal whose normal points most nearly at the danger, in the object's own frame.
    const zarn::Mat4& frame = cover.getTransformation();
    const zarn::Vec3 localDanger = zarn::pointIntoRigid(frame, danger);
    float best = -3.4028235e38f;
    unsigned chosen = 0;
    for (unsigned i = 0; i < portals; ++i) {
        const float score =
            plugIn.getPortalNormal(i).dot(zarn::normalisedByEngineRule(localDanger - plugIn.getPortalCenter(i)));
        if (score > best) {
            best = score;
            chosen = i;
        }
    }
    const zarn::Vec3 c = zarn::pointOutOfRigid(frame, plugIn.getPortalCenter(chosen));
    const zarn::Vec3 n = zarn::rotateOutOfRigid(frame, plugIn.getPortalNormal(chosen));
    // Behind the portal, against its normal, then aside to its extent on the danger's side.
    zarn::Pos2 behind(c.x, c.z);
    if (!pathfinding->traceValidPoint(vehicle, behind, zarn::Pos2(c.x - 2.0f * n.x, c.z - 2.0f * n.z), behind))
        return false;
    const zarn::Vec3 side(n.z, 0.0f, -n.x);
    const float extent =
        (danger - c).dot(side) > 0.0f ? plugIn.getPortalXZExtentR(chosen) : plugIn.getPortalXZExtentL(chosen);
    const zarn::Pos2 aside(c.x + 2.0f * extent * side.x, c.z + 2.0f * extent * side.z);
    pathfinding->trace(vehicle, behind, aside, &goal);
    return true;
}

bool BBPTakeCoverInfantry::dipBox(const zarn::Pos3& soldier, const zarn::Pos3& danger, DipBox& box) {
    // Far from every int, or no number: no box to search.
    constexpr float kReach = float(INT_MAX / 2);
    if (!std::isfinite(soldier.x) || !std::isfinite(soldier.z) || std::fabs(soldier.x) > kReach ||
        std::fabs(soldier.z) > kReach)
        return false;
    const zarn::Vec2 d = zarn::normalisedXZ(danger.x - soldier.x, danger.z - soldier.z);
    const int x = int(soldier.x), z = int(soldier.z);
    if (std::fabs(d.x) > kAlongX) {
        box.zmin = z - kDipHalfWidth;
        box.zmax = z + kDipHalfWidth;
        box.xmin = d.x >= 0.0f ? x - kDipDepth : x;
        box.xmax = d.x >= 0.0f ? x : x + kDipDepth;
    } else {
        box.xmin = x - kDipHalfWidth;
        box.xmax = x + kDipHalfWidth;
        box.zmin = d.y >= 0.0f ? z - kDipDepth : z;
        box.zmax = d.y >= 0.0f ? z : z + kDipDepth;
    }
    if (box.xmin < 0) box.xmin = 0;
    if (box.zmin < 0) box.zmin = 0;
    if (const IAISettings* settings = IAISettings::instance) {
        const float sizeX = settings->getWorldMapSizeX(), sizeZ = settings->getWorldMapSizeZ();
        if (sizeX < float(box.xmax)) box.xmax = sizeX > 0.0f ? int(sizeX) : 0;
        if (sizeZ < float(box.zmax)) box.zmax = sizeZ > 0.0f ? int(sizeZ) : 0;
    }
    return true;
}

zarn::Pos3 BBPTakeCoverInfantry::dipGoal(const zarn::Pos3& soldier, const zarn::Pos3& danger, int vehicle) {
    zarn::Pos3 goal = soldier;
    DipBox box;
    IAIEnvironment* environment = IAIEnvironment::getInstance();
    const IAIPathfinding* pathfinding = IAIPathfinding::getInstance();
    if (environment == nullptr || pathfinding == nullptr || !dipBox(soldier, danger, box)) return goal;
    float lowest = environment->getHeight(soldier.x, soldier.z);
    for (int z = box.zmin; z < box.zmax; z += kDipStep) {
        for (int x = box.xmin; x < box.xmax; x += kDipStep) {
            if (!pathfinding->isValidPosition(vehicle, zarn::Pos2(float(x), float(z)))) continue;
            const float h = environment->getHeight(float(x), float(z));
            if (h < lowest) {
                lowest = h;
                goal = zarn::Pos3(float(x), h, float(z));
            }
        }
    }
    return goal;
}

BAPStatement* BBPTakeCoverInfantry::opening(const Plan& plan) {
    BAPALook* look = nullptr;
    if (plan.dangerIsObject)
        look = made(new (std::nothrow) BAPALookAtObject(plan.bot, plan.dangerHandle, kOpeningObjectDeviation,
                                                        made(new (std::nothrow) BAPConFalse), plan.look, plan.id));
    else
        look = made(new (std::nothrow) BAPALookInDir(plan.danger - plan.position, kOpeningDeviation,
                                                     made(new (std::nothrow) BAPConFalse), plan.look, plan.id));
    auto* facing = made(
        new (std::nothrow) BAPCConLookDeviation(look, plan.dangerIsObject ? kOpeningObjectAngle : kOpeningAngle, true));
    auto* notYet = made(new (std::nothrow) BAPConNot(facing));
    return made(new (std::nothrow) BAPFlowCWhile(notYet, look, plan.id));
}

BAPStatement* BBPTakeCoverInfantry::watch(const Plan& plan) {
    BAPStatement* look = nullptr;
    BAPCondition* seen = nullptr;
    if (plan.dangerIsObject) {
        look = made(new (std::nothrow) BAPALookAtObject(plan.bot, plan.dangerHandle, kWatchDeviation,
                                                        made(new (std::nothrow) BAPConFalse), plan.look, plan.id));
        seen = made(new (std::nothrow) BAPConObjectLineOfFire(plan.dangerHandle, false));
    } else {
        look = made(new (std::nothrow) BAPALookInDir(plan.danger - plan.position, kWatchDeviation,
                                                     made(new (std::nothrow) BAPConFalse), plan.look, plan.id));
        seen = made(new (std::nothrow) BAPConLineOfFire(plan.danger, false));
    }
    return made(new (std::nothrow) BAPFlowCWhile(made(new (std::nothrow) BAPConNot(seen)), look, plan.id));
}

BAPStatement* BBPTakeCoverInfantry::coverBody(const Plan& plan, const zarn::Pos2& goal, float radius) {
    const int id = plan.id;
    const auto lineOfFire = [&](SoldierPose pose) -> BAPCondition* {
        if (plan.dangerIsObject) return made(new (std::nothrow) BAPConObjectLineOfFire(plan.dangerHandle, false, pose));
        return made(new (std::nothrow) BAPConLineOfFire(plan.danger, false, pose));
    };
    const auto pose = [&](SoldierPose p) {
        return made(new (std::nothrow) BAPASoldierPose(p, made(new (std::nothrow) BAPConTrue), id));
    };
    auto* body = made(new (std::nothrow) BAPCombinerSerial(id));
    if (body == nullptr) return nullptr;
    body->addStatement(opening(plan));
    body->addStatement(made(new (std::nothrow) BAPAResetControls(true, false, true, id)));
    // Into cover, the pose following the danger and the fire on the way.
    auto* arrived = made(new (std::nothrow) BAPConAnd);
    if (arrived != nullptr) {
        arrived->addCondition(made(new (std::nothrow) BAPConEndOfPath));
        arrived->addCondition(made(new (std::nothrow) BAPConPosition(goal, radius)));
    }
    auto* stop = made(new (std::nothrow) BAPConOr);
    if (stop != nullptr) {
        stop->addCondition(made(new (std::nothrow) BAPConFalse));
        stop->addCondition(arrived);
    }
    auto* run = made(new (std::nothrow) BAPCombinerParallel(id, false));
    if (run != nullptr) {
        run->addStatement(made(new (std::nothrow) BAPASoldierPose(SPStanding, SPLying, 5, SPCrouching, 0.0f,
                                                                  made(new (std::nothrow) BAPConTrue),
                                                                  made(new (std::nothrow) BAPConFalse), id)));
        run->addStatement(
            made(new (std::nothrow) BAPAMoveToFinding(plan.bot, zarn::Pos3(goal.x, 0.0f, goal.y), plan.maxSpeed,
                                                      plan.maxSpeed, stop, plan.drive, id, false, 0.0f)));
    }
    body->addStatement(run);
    // The move ends within the arrival radius with the soldier at a run: he stops there. Without it
    // the drive input of the move's last step would carry him on, out of cover and on for as long
    // as the danger cannot see him, while the watch below turns him about.
    body->addStatement(made(new (std::nothrow) BAPAResetControls(true, false, false, id)));
    // The highest pose the danger cannot see.
    auto* crouchOrLie =
        made(new (std::nothrow) BAPFlowCIf(lineOfFire(SPCrouching), pose(SPLying), pose(SPCrouching), id, false));
    auto* choose =
        made(new (std::nothrow) BAPFlowCIf(lineOfFire(SPStanding), crouchOrLie, pose(SPStanding), id, false));
    auto* take = made(new (std::nothrow) BAPCombinerParallel(id, false));
    if (take != nullptr) take->addStatement(choose);
    body->addStatement(take);
    body->addStatement(watch(plan));
    return body;
}

BAPStatement* BBPTakeCoverInfantry::dipBody(const Plan& plan, const zarn::Pos3& goal) {
    const int id = plan.id;
    auto* body = made(new (std::nothrow) BAPCombinerSerial(id));
    if (body == nullptr) return nullptr;
    body->addStatement(opening(plan));
    body->addStatement(made(new (std::nothrow) BAPASoldierPose(SPLying, made(new (std::nothrow) BAPConTrue), id)));
    body->addStatement(made(new (std::nothrow) BAPAMoveToFinding(
        plan.bot, goal, plan.maxSpeed, plan.maxSpeed, made(new (std::nothrow) BAPConPosition(goal, kDipArrival)),
        plan.drive, id, false, 0.0f)));
    body->addStatement(made(new (std::nothrow) BAPAResetControls(true, false, false, id)));
    body->addStatement(made(new (std::nothrow) BAPASoldierPose(SPLying, made(new (std::nothrow) BAPConTrue), id)));
    // Watching for ever: the plan runs until the behaviour replaces it.
    BAPStatement* look =
        plan.dangerIsObject
            ? static_cast<BAPStatement*>(made(new (std::nothrow) BAPALookAtObject(
                  plan.bot, plan.dangerHandle, kWatchDeviation, made(new (std::nothrow) BAPConFalse), plan.look, id)))
            : made(new (std::nothrow) BAPALookInDir(plan.danger - plan.position, kWatchDeviation,
                                                    made(new (std::nothrow) BAPConFalse), plan.look, id));
    body->addStatement(made(new (std::nothrow) BAPFlowCWhile(made(new (std::nothrow) BAPConTrue), look, id)));
    return body;
}

BotScript* BBPTakeCoverInfantry::createPlan(Bot* bot) {
    if (bot == nullptr) return nullptr;
    // A behaviour that is not initiated drops its plan.
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    // Planning needs the path finding and the main bot kind.
    if (IAIPathfinding::getInstance() == nullptr) reportAIAssertion(kInfantryPlanPath, __LINE__, "pathfinding", "");
    if (bot->getBotType() != 0)
        reportAIAssertion(kInfantryPlanPath, __LINE__, "rawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    // The bot's danger and cover point.
    const int i = slots().index(bot);
    if (i < 0) return nullptr;
    Plan plan;
    plan.bot = bot;
    plan.id = getId();
    plan.dangerIsObject = mTargets.isDangerObject(i);
    plan.dangerHandle = mTargets.getDangerHandle(i);
    const zarn::Pos3 hiding = mTargets.getCoverPoint(i);
    // The plan it made before is kept while they stand.
    if (BotScript* kept = mTargets.keptPlan(bot, i, getId(), kInfantryPlanPath)) return kept;
    // Else a new plan.
    destroyPlan(bot);
    freshContext(bot);
    // What the plans need.
    Information* own = resolved(bot->getCurrentEquipment());
    if (own == nullptr) {
        zarn::streamDebug() << "No info";
        return nullptr;
    }
    const AIObjectPlugIn* control =
        own->getAIObject() != nullptr ? own->getAIObject()->getPlugIn(AOKControlInfo) : nullptr;
    const auto* controlTemplate =
        control != nullptr ? dynamic_cast<const AITemplateControlInfo*>(control->getTemplate()) : nullptr;
    if (controlTemplate == nullptr) {
        zarn::streamDebug() << "No control info";
        return nullptr;
    }
    const auto* mobile = static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile));
    if (mobile == nullptr) {
        zarn::streamDebug() << "No mobile";
        return nullptr;
    }
    Information* cover = resolved(mTargets.getCoverHandle(i));
    const IPICover* coverPlugIn = nullptr;
    if (cover != nullptr) {
        if (cover->getPlugIn(IPTPhysical) == nullptr) {
            zarn::streamDebug() << "No physical plugin";
            return nullptr;
        }
        coverPlugIn = static_cast<const IPICover*>(cover->getPlugIn(IPTCover));
        if (coverPlugIn == nullptr) {
            zarn::streamDebug() << "No cover plugin";
            return nullptr;
        }
    }
    plan.look = widenedControls(controlTemplate->getLookControls());
    plan.drive = widenedControls(controlTemplate->getDriveControls());
    plan.vehicle = mobile->getVehicleNumber();
    plan.maxSpeed = mobile->getMaxSpeed();
    plan.position = own->getPosition();
    // A danger object that is gone: nothing to hide from.
    if (plan.dangerIsObject) {
        Information* danger = resolved(plan.dangerHandle);
        if (danger == nullptr) return nullptr;
        plan.danger = danger->getPosition();
    } else {
        plan.danger = mTargets.getDangerPosition(i);
    }
    // The plan's body: to the cover, or a dip where there is none.
    BAPStatement* body = nullptr;
    if (cover != nullptr) {
        zarn::Pos2 goal(0.0f, 0.0f);
        // No passable point behind the portal facing the danger: no plan.
        if (!coverGoal(*cover, *coverPlugIn, plan.danger, zarn::Pos2(hiding.x, hiding.z), plan.vehicle, goal))
            return nullptr;
        body = coverBody(plan, goal, arrivalRadius(plan.maxSpeed));
    } else {
        body = dipBody(plan, dipGoal(plan.position, plan.danger, plan.vehicle));
    }
    // The bot holds the plan.
    if (body == nullptr) return nullptr;
    return adoptCoverPlan(plan.dangerIsObject, plan.dangerHandle, plan.danger, body, plan.id);
}

}  // namespace vosk::qv::ai
