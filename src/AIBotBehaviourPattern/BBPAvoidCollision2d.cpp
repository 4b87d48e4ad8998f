// A surface vehicle's evasive drive: 30 degrees off its course, straight to the border of its
// path-finding box, for one and a half times the predicted contact time.
#include <algorithm>
#include <cmath>
#include <new>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirect.h"
#include "AIBotActionPlan/Conditions/BAPConPosition.h"
#include "AIBotActionPlan/Conditions/BAPConTime.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/BBPAvoidCollision.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kSurfacePath = "AIBotBehaviourPattern/BBPAvoidCollision2d";
// 30 degrees.
constexpr float kSwerve = 0.5235988f;

// Without an information manager the answer is null, which createPlan treats like a threat that
// has no record.
Information* recordOf(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}
}  // namespace

// Each early return gives null, so a call that lacks a threat, a motion plug-in, a box or memory
// makes no plan. A threat without a record or motion ends the call silently, while gaps in the
// bot's own vehicle are reported first.
BotScript* BBPAvoidCollision2d::createPlan(Bot* bot) {
    static unsigned int timer = zarn::Profiler::NoTimer;
    zarn::ScopedProfilerTimer timed(timer, "BBPAvoidCollision2d_createPlan");
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    freshStart(bot);

    Information* threat = recordOf(getThreat(bot));
    const auto* threatMobile =
        threat != nullptr ? static_cast<const IPIMobile*>(threat->getPlugIn(IPTMobile)) : nullptr;
    if (threatMobile == nullptr) return nullptr;
    const float t = getContactTime(bot);

    Information* own = vehicleOf(bot);
    if (own == nullptr) {
        reportAIAssertion(kSurfacePath, __LINE__, "botInfo", "");
        return nullptr;
    }
    const auto* ownMobile = static_cast<const IPIMobile*>(own->getPlugIn(IPTMobile));
    if (ownMobile == nullptr) {
        reportAIAssertion(kSurfacePath, __LINE__, "botMobile", "");
        return nullptr;
    }
    if (own->getAIObject() == nullptr || own->getAIObject()->getPlugIn(AOKControlInfo) == nullptr) {
        reportAIAssertion(kSurfacePath, __LINE__, "botControl", "");
        return nullptr;
    }

    // The plan is worked out on the ground plane: the y of these 2D values holds the world's z,
    // and height is left out.
    const zarn::Pos2 pb(own->getPosition().x, own->getPosition().z);
    const zarn::Pos2 pt(threat->getPosition().x, threat->getPosition().z);
    const zarn::Vec3 ownSpeed = ownMobile->getSpeed();
    zarn::Vec2 vb(ownSpeed.x, ownSpeed.z);
    if (vb.x == 0.0f && vb.y == 0.0f) {
        // A standing vehicle leaves along its heading.
        const zarn::Mat4& m = own->getTransformation();
        vb = zarn::Vec2(m[8], m[10]);
    }
    const zarn::Vec3 threatSpeed = threatMobile->getSpeed();
    const zarn::Vec2 dt = avoid_plans::normalised(zarn::Vec2(threatSpeed.x, threatSpeed.z));
    // The two directions are normalised for the angle test, but vb keeps its length, so the steer
    // vector below is as long as the vehicle's speed.
    const zarn::Vec2 db = avoid_plans::normalised(vb);
    // k is the cosine of the angle between the two courses, and the sign of s tells to which side
    // of the threat's course the vehicle is heading.
    const float k = db.dot(dt);
    const float s = dt.x * db.y - dt.y * db.x;
    // Positive when the threat lies ahead, negative when it lies behind; just the sign is used, so
    // vb need not be of unit length.
    const float d = zarn::Vec2(pt.x - pb.x, pt.y - pb.y).dot(vb);
    float angle;
    // At -0.2588 or less the courses are 105 degrees or more apart. Close to head-on the sign of s
    // flips with the slightest change, so the turn has a fixed sign there. Otherwise s picks the
    // side: dt (1, 0) and db (0, 1) give k = 0 and s = 1, hence -0.5236. With equal courses d
    // counts too, as a threat ahead and one behind need opposite turns.
    if (k <= -0.2588f)
        angle = -kSwerve;
    else if (k < 1.0f)
        angle = -signOf(s) * kSwerve;
    else
        angle = -signOf(s) * signOf(d) * kSwerve;
    angle = std::clamp(angle, -1000.0f, 1000.0f);
    const zarn::Vec2 steer = avoid_plans::rotated(vb, angle);

    IAIPathfinding* pathfinding = IAIPathfinding::instance;
    zarn::Pos2 low, high, centre, border;
    if (pathfinding == nullptr || !pathfinding->getBox(ownMobile->getVehicleNumber(), pb, low, high, centre))
        return nullptr;
    // The border point is where the steer line from the vehicle's place meets the box, so the
    // straight drive stays inside it.
    if (!getIntersection(low, high, steer, pb, border)) return nullptr;

    const zarn::Pos3 target(border.x, 0.0f, border.y);
    const float speed = maxSpeedOf(own);
    auto* stop = new (std::nothrow) BAPConOr;
    auto* late = new (std::nothrow) BAPConTime(1.5f * t, false, false);
    auto* there = new (std::nothrow) BAPConPosition(border, 1.0f);
    BAPStatement* swerve = nullptr;
    // The conditions are handed over only once all three nodes exist, so stop holds both of them
    // or none. The cleanup below relies on this.
    if (stop != nullptr && late != nullptr && there != nullptr) {
        stop->addCondition(late);
        stop->addCondition(there);
        swerve =
            new (std::nothrow) BAPAMoveToDirect(bot, target, speed, speed, stop, driveControlsOf(own), getId(), true);
    }
    if (swerve == nullptr) {
        allocationFailed();
        // An empty stop does not own the two conditions yet, so they are destroyed one by one; a
        // filled one takes them along when it is destroyed.
        if (stop == nullptr || stop->getConditions().empty()) {
            if (late != nullptr) late->destroyByOwner(nullptr);
            if (there != nullptr) there->destroyByOwner(nullptr);
        }
        if (stop != nullptr) stop->destroyByOwner(nullptr);
        return nullptr;
    }
    return adopt(swerve);
}

}  // namespace vosk::qv::ai
