// The waypoint plans of aircraft.
#include <new>

#include "AIBot/Bot.h"
#include "AIBot/Waypoints.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3d.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo3dObject.h"
#include "AIBotActionPlan/Conditions/BAPConFalse.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/BotScript.h"
#include "AIBotBehaviourPattern/BBPGotoWaypoint.h"
#include "AIBotBehaviourPattern/BBPGotoWaypointParts.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

using waypoint_plans::find;

// Decides whether the running flight may stay, and otherwise builds a single move statement from
// the aircraft's record and the waypoint list. A plan of this behaviour survives only while the
// list's goal is unchanged; any change destroys it, with no comparison of how far the goal moved.
// Radius, speed and controls are read after that decision, so a kept plan goes on with the values
// it was built with. Lists 6 and 7 fly to a point, list 5 flies after an object, and other lists
// leave the bot without a plan.
BotScript* BBPGotoWaypoint3d::createPlan(Bot* bot) {
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    if (bot->getBotType() != 0)
        reportAIAssertion("AIBotBehaviourPattern/BBPGotoWaypoints3d", __LINE__, "pBotRaw->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
    WaypointList* list = bot->getWaypoints();
    if (list == nullptr) {
        destroyPlan(bot);
        freshContext(bot);
        return nullptr;
    }
    if (bot->hasPlan()) {
        if (!list->getGoalChanged()) {
            if (BotScript* own = reusablePlan(bot)) return own;
            // Another behaviour's plan stays where it is; the decision disposes of it.
        } else {
            // Clearing the flag before building loses nothing when the build fails: a bot without
            // a plan goes on to build at the next call whatever the flag says.
            list->setGoalChanged(false);
            destroyPlan(bot);
        }
    } else {
        destroyPlan(bot);
    }
    freshContext(bot);

    Information* aircraft = vehicleOf(bot);
    // Without its physical and mobile parts the aircraft has no radius or speed to fly by.
    if (aircraft == nullptr || aircraft->getPlugIn(IPTPhysical) == nullptr || aircraft->getPlugIn(IPTMobile) == nullptr)
        return nullptr;
    const int id = getId();
    const float speed = maxSpeedOf(aircraft);
    const float distance = waypoint_plans::kDistanceRadii * radiusOf(aircraft);
    const unsigned long long controls = driveControlsOf(aircraft);
    switch (list->getId()) {
        case 6:
        case 7: {
            zarn::Pos3 goal;
            if (!list->getGoalPoint(goal)) return nullptr;
            // The whole point is passed, not its x and z as for land vehicles, so height counts
            // too. An aircraft of radius 5 has to come within 20 in space.
            auto* near = new (std::nothrow) BAPConPosition(goal, distance);
            BAPStatement* fly = near != nullptr ? new (std::nothrow) BAPAMoveTo3d(bot, goal, goal, speed, speed, near,
                                                                                  controls, list->getMinAltitude(), id)
                                                : nullptr;
            // The move takes over its condition only when it is made, so after a failure the
            // condition still has to be freed here.
            if (fly == nullptr) {
                waypoint_plans::allocationFailed();
                waypoint_plans::discard(near);
            }
            return adopt(fly);
        }
        case 5: {
            const uint32_t object = list->getFollowedObject();
            Information* target = find(object);
            if (target == nullptr) return nullptr;
            float minimum = distance;
            // The gap grows with the size of the object: radius 5 following radius 10 keeps 4 * 5
            // + 10 = 30. An object without a physical part adds nothing.
            if (target->getPlugIn(IPTPhysical) != nullptr) minimum += radiusOf(target);
            auto* never = new (std::nothrow) BAPConFalse;
            BAPStatement* fly = never != nullptr ? new (std::nothrow)
                                                       BAPAMoveTo3dObject(object, minimum, speed, speed,
                                                                          list->getMinAltitude(), never, controls, id)
                                                 : nullptr;
            if (fly == nullptr) {
                waypoint_plans::allocationFailed();
                waypoint_plans::discard(never);
            }
            return adopt(fly);
        }
        // This also removes another behaviour's plan that was left standing above, which the
        // earlier null returns of the build do not do.
        default:
            freshContext(bot);
            destroyPlan(bot);
            return nullptr;
    }
}

}  // namespace vosk::qv::ai
