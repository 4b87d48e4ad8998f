/*
 * Steers an aircraft so that its active weapon bears on a target. On each call execute checks the
 * statement, record, armament, weapon and mobile plug-in, firingDirection picks the direction,
 * distance and throttle, and the plane control flies them. The pitch and roll left between weapon
 * and solution are then written into the statement, together with the flight memory that the next
 * call's control law reads.
 */
#include "AIPlanInterpreter/Main/Entries/EntryPlaneAimAt.h"

#include <cmath>

#include "AI/IAIDebugRenderer.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAAimAt3d.h"
#include "AIBotActionPlan/Actions/BAPAAimAtObject3d.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/AimVector.h"
#include "AIPlanInterpreter/Main/FlightMath.h"
#include "AIPlanInterpreter/Main/PlaneControl.h"
#include "AIPlanInterpreter/Main/PlaneFlight.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

using namespace flight;

namespace {

constexpr const char* kPlaneAimPath = "AIPlanInterpreter/EntryPlaneAimAt";

// The aim cannot go on: failed and finished, no aim angle.
bool planeAimFails(BAPAAimAt3d& aim, bool& success, bool& finished) {
    success = false;
    finished = true;
    // Returning true says the statement was handled; the failure itself travels in success.
    aim.setLastRollAngle(kPi);
    return true;
}

float groundLength(const zarn::Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

// Tries three sources in turn: the ballistic solution, the straight line to the target, and the
// aircraft's level facing. The solution is kept as the solver returned it, while direction may be
// flattened or scaled, so the angles measured later refer to the real solution and not to what is
// flown.
EntryPlaneAimAt::Aim EntryPlaneAimAt::firingDirection(BAPAAimAt3d& aim, Bot* bot, Information& vehicle,
                                                      const Weapon& weapon, const IPIMobile& mobile) {
    Aim out;
    Information* target = nullptr;
    if (aim.getAimAtType() == 1)
        if (const auto* object = dynamic_cast<const BAPAAimAtObject3d*>(&aim))
            target = resolvedInformation(object->getTarget());
    const float speed = mobile.getSpeedMagnitude();
    const zarn::Vec3 from(vehicle.getPosition());
    const WeaponTemplate* kind = weapon.getTemplate();
    AimBallistics ballistics;
    ballistics.drag = kind->drag;
    ballistics.gravityModifier = weapon.getGravityModifier();
    const bool lob = kind->indirect;
    const zarn::Mat4 frame = weapon.getAbsoluteTransformation();
    zarn::Vec3 a(0.0f, 0.0f, 0.0f);
    bool usable = false;
    // A target that is a plain point, or an object that did not resolve, is null here and is
    // treated like an air target.
    if (target == nullptr || target->isOfType(ITAir)) {
        ballistics.precision = 0.5f;
        ballistics.exitVelocity = weapon.getExitVelocity();
        ballistics.indirect = lob;
        out.solved = getAimVec(aim, bot, frame, weapon.getProjectileOrigin(), mobile.getSpeed(), a, ballistics);
        out.solution = a;
        if (out.solved) {
            usable = true;
        } else {
            if (!getVectorToTarget(aim, from, a)) {
                out.found = false;
                return out;
            }
            const float l = length(a);
            // A line of length 1 or less is too short to give a dependable direction, so usable
            // stays false and the facing is taken below.
            if (l > 1.0f) {
                a = scaled(a, 1.0f / l);
                usable = true;
            }
        }
        out.distance = groundLength(a);
    } else {
        out.throttle = 0.5f;
        ballistics.precision = 0.75f;
        // The aircraft's speed is added to the shot's, for example 300 + 60 = 360, so the solver
        // gets a zero own velocity; passing the real one as well would count the motion twice.
        ballistics.exitVelocity = weapon.getExitVelocity() + speed;
        ballistics.indirect = false;
        out.solved =
            getAimVec(aim, bot, frame, weapon.getProjectileOrigin(), zarn::Vec3(0.0f, 0.0f, 0.0f), a, ballistics);
        out.solution = a;
        bool ok = out.solved;
        if (ok && lob) {
            // A lobbed shot is flown level.
            a.y = 0.0f;
            // A solution of (0.6, 0.5, 0) flattens to length 0.6 and is flown as (1, 0, 0). One
            // that is almost vertical has no horizontal direction left, so it falls through to the
            // line to the target, although solved stays true.
            const float l = length(a);
            if (l < 0.001f) {
                ok = false;
            } else {
                out.distance = l;
                a = scaled(a, 1.0f / l);
                usable = true;
            }
        } else if (ok) {
            out.distance = groundLength(a);
            usable = true;
        }
        if (!ok) {
            if (!getVectorToTarget(aim, from, a)) {
                out.found = false;
                return out;
            }
            // The line to a ground target is flown level too: (30, -20, 40) becomes (30, 0, 40),
            // which gives distance 50 and direction (0.6, 0, 0.8).
            a.y = 0.0f;
            const float l = length(a);
            if (l > 1.0f) {
                out.distance = l;
                a = scaled(a, 1.0f / l);
                usable = true;
            }
        }
    }
    if (!usable) {
        const zarn::Vec3 facing = vehicle.getFaceing();
        a = normalised(zarn::Vec3(facing.x, 0.0f, facing.z));
        out.distance = 1.0f;
    }
    out.direction = a;
    return out;
}

void EntryPlaneAimAt::aimAngles(const zarn::Mat4& weapon, const zarn::Vec3& g, float& pitch, float& roll) {
    // For a unit g, a right angle to the weapon's up row gives 0, and g along that row gives minus
    // half pi, so a negative pitch means the solution lies above the weapon. Roll works the same
    // way with the right row.
    pitch = arcCos(dot(row(weapon, 1), g)) - kHalfPi;
    roll = arcCos(dot(row(weapon, 0), g)) - kHalfPi;
    // The arc cosine alone cannot tell front from back. With g behind, a roll of 0.2 becomes about
    // 2.94 and -0.2 becomes about -2.94, so a target straight behind reads as pi instead of 0.
    if (dot(row(weapon, 2), g) < 0.0f) roll = roll >= 0.0f ? kPi - roll : -kPi - roll;
}

bool EntryPlaneAimAt::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    if (bot == nullptr) reportAIAssertion(kPlaneAimPath, 68, "botMain", "");
    if (statement == nullptr) reportAIAssertion(kPlaneAimPath, 71, "aimAt", "");
    auto* aim = dynamic_cast<BAPAAimAt3d*>(statement);
    // False is returned only here, for a missing bot or a statement of another kind; the later
    // failures return true.
    if (aim == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    success = true;
    finished = false;
    // A met break condition only marks the statement finished. The rest of the step still runs, so
    // the aircraft is controlled on its last call as well.
    if (BAPCondition* stop = aim->getBreakCondition(); stop != nullptr && stop->evaluate(bot)) finished = true;
    Information* info = vehicleInformationOf(bot);
    if (info == nullptr) return planeAimFails(*aim, success, finished);
    auto* arms = static_cast<IPIArmament*>(info->getPlugIn(IPTArmament));
    if (arms == nullptr) {
        reportAIAssertion(kPlaneAimPath, 91, "botArmament", "");
        return planeAimFails(*aim, success, finished);
    }
    const Weapon* weapon = arms->getWeapon(arms->getActiveWeapon());
    if (weapon == nullptr || weapon->getTemplate() == nullptr) {
        reportAIAssertion(kPlaneAimPath, 94, "botWeapon", "");
        return planeAimFails(*aim, success, finished);
    }
    IPIMobile* mobile = planeMobile(*info);
    if (mobile == nullptr) {
        reportAIAssertion(kPlaneAimPath, 97, "botMobile", "");
        return planeAimFails(*aim, success, finished);
    }
    const Aim chosen = firingDirection(*aim, bot, *info, *weapon, *mobile);
    if (!chosen.found) {
        success = false;
        finished = true;
        return true;
    }
    // The last direction, right and up passed here are those of the previous step, so the memory
    // may be overwritten only after this call.
    success = PlaneControl::aimAtDirection(bot, info, chosen.direction, chosen.distance, chosen.throttle,
                                           aim->getMinAltitude(), aim->getLastDof(), aim->getLastRight(),
                                           aim->getLastUp(), bot->getPlayerInput());
    const zarn::Mat4 frame = weapon->getAbsoluteTransformation();
    if (IAIDebugRenderer* debug = IAIDebugRenderer::instance) {
        const zarn::Vec3 at = row(frame, 3);
        debug->renderLine(at, add(at, scaled(chosen.direction, 10.0f)), 0x0000FF00u, 0.05f);
    }
    if (aim->isAimVecValid()) {
        // A solve that failed this step leaves the statement's last valid aim vector to measure.
        zarn::Vec3 g = chosen.solution;
        if (!chosen.solved) aim->getLastAimVec(g);
        float pitch = 0.0f, roll = 0.0f;
        aimAngles(frame, g, pitch, roll);
        aim->setLastPitchAngle(pitch);
        aim->setLastRollAngle(roll);
    } else {
        aim->setLastPitchAngle(kPi);
        aim->setLastRollAngle(kPi);
    }
    storeFlightMemory(*aim, *info, true);
    // Set after storeFlightMemory, so the record's facing has the last word on what the next step
    // reads as its last direction.
    aim->setLastDof(info->getFaceing());
    return true;
}

}  // namespace vosk::qv::ai
