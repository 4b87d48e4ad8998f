/*
 * Steers a tracked vehicle by its own plan instead of the common driving decision. Each call reads
 * position, facing and signed speed, derives a heading error and a wanted speed, and feeds both to
 * the regulators that adjust the yaw and throttle inputs. The path's map level decides how early
 * it moves on to the next point, how far it cuts corners and how fast it goes. The statement keeps
 * the last direction, the last speed and the turning-about flag between calls, so the regulators
 * must run before the new values are stored.
 */
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToDirection.h"

#include <algorithm>
#include <cmath>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kTankDirectionPath = "AIPlanInterpreter/EntryTankMoveToDirection";
constexpr float kRightAngle = 90.0f * kOneDegree;
// Turning about starts above this error and stops only below the smaller one that follows; the gap
// keeps the vehicle from flipping between the two modes around a single limit.
constexpr float kBehindAngle = 0.87266463f;  // 50 degrees
constexpr float kAheadAgain = 0.34906584f;   // 20 degrees
constexpr float kThirty = 0.5235988f, kFifteen = 0.2617994f, kTwo = 0.034906585f, kFifty = 0.87266463f;

using zarn::Vec2;

// Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
// clamp prevents that.
float arcCosineOf(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }
// The input's value when the bot drives it, else 0.
float readInput(const zarn::io::PlayerInput& input, int control) {
    // The range test must come first, as shifting by a negative count or by the full width of the
    // set is undefined.
    return control >= 0 && control < 64 && (input.mMappedSet >> control & 1u) != 0 ? input.mValues[control] : 0.0f;
}

}  // namespace

// Errors are tested from the largest down, so the first match is the strictest one. With a top
// speed of 10 on the lowest level and the point 30 away, an error of 0.6 gives min(3, 2) = 2, an
// error of 0.3 gives 3, 0.1 gives 3.5, and a straight run 4.
float plannedTankSpeed(float topSpeed, float headingError, float firstDistance, int level, int minLevel) {
    const float v = topSpeed, a = headingError, r = firstDistance;
    if (level <= minLevel) {
        // Far from the point the heading error no longer matters, as there is room left to turn.
        if (r > 60.0f) return 0.4f * v;
        if (a > kThirty) return std::min(0.3f * v, 2.0f);
        if (a > kFifteen) return std::min(0.4f * v, 3.0f);
        if (a > kTwo) return std::min(0.5f * v, 3.5f);
        return 0.4f * v;
    }
    // One level up: full speed beyond 40 or when nearly aligned. With a top speed of 10, an error
    // of 1.0 at distance 20 gives 3.
    if (level == minLevel + 1) {
        if (r > 40.0f) return v;
        if (a > kFifty) return std::min(0.4f * v, 3.0f);
        if (a > kFifteen) return std::min(0.6f * v, 4.0f);
        return v;
    }
    // On the coarser levels only a near point slows the vehicle: with a top speed of 10 and the
    // point 10 away, an error of 1.0 gives 5 and one of 0.6 gives 7.
    if (a > kFifty && r < 20.0f) return std::min(0.6f * v, 5.0f);
    if (a > kThirty && r < 20.0f) return 0.7f * v;
    return v;
}

bool EntryTankMoveToDirection::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kTankDirectionPath, __LINE__);
    auto* move = cachedCast<BAPAMoveToDirection>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = prepareTrackedVehicle(bot, kTankDirectionPath, __LINE__, success, finished);
    if (info == nullptr) return true;
    auto* mobile = static_cast<IPIMobile*>(info->getPlugIn(IPTMobile));
    if (mobile == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    const zarn::Pos3& at = info->getPosition();
    const Vec2 p(at.x, at.z);
    const zarn::Vec3 facing = info->getFaceing();
    Vec2 f(facing.x, facing.z);
    // The facing turned a quarter on the ground: facing (0, 1) gives (1, 0). Measuring against
    // this side vector gives the heading error a sign, which the angle to the facing alone would
    // lack.
    const Vec2 n = normalised2d(Vec2(f.y, -f.x));
    // Negative while the vehicle moves against its facing, so the throttle regulator can tell
    // reversing from driving on.
    const float v = mobile->getSpeedMagnitude() * signOf(facing.dot(mobile->getSpeed()));
    AIObject* object = info->getAIObject();
    const auto* mobileObject =
        object != nullptr ? cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile)) : nullptr;
    const float topSpeed = mobileObject != nullptr ? mobileObject->getMaxSpeed() : 0.0f;

    // The wanted speed stays 0 when turning in place, so the throttle is regulated towards a
    // standstill.
    float heading = 0.0f, wanted = 0.0f;
    if (BAPCondition* turnInPlace = move->getTurnInPlaceCondition();
        turnInPlace != nullptr && turnInPlace->evaluate(bot)) {
        const Vec2 u(move->getDirection().x, move->getDirection().z);
        heading = dot2d(f, u) > 0.0f ? arcCosineOf(dot2d(n, u)) - kHalfPiFloat : signOf(dot2d(n, u)) * kHalfPiFloat;
    } else {
        const zarn::Pos2* first = move->getFirstPoint();
        const zarn::Pos2* second = move->getSecondPoint(success);
        Vec2 d1 = first != nullptr ? Vec2(first->x - p.x, first->y - p.y) : Vec2(0.0f, 0.0f);
        Vec2 d2 = second != nullptr ? Vec2(second->x - p.x, second->y - p.y) : Vec2(0.0f, 0.0f);
        float r1 = std::sqrt(dot2d(d1, d1)), r2 = std::sqrt(dot2d(d2, d2));
        IAIPathfinding* pathfinding = IAIPathfinding::instance;
        const int vehicle = mobileObject != nullptr ? mobileObject->getVehicleNumber() : mobile->getVehicleNumber();
        // Without pathfinding both levels are 0, which selects the slow rules of the lowest level.
        const int level = pathfinding != nullptr ? pathfinding->getLevel(vehicle, at) : 0;
        const int minLevel = pathfinding != nullptr ? pathfinding->getMinSearchLevel(vehicle) : 0;
        // On coarser levels the switching distance grows with the speed: at 10 the next point is
        // taken from 25 away, against a fixed 4 or 5 on the two lowest levels.
        const bool next = (level == minLevel && r1 < 4.0f) || (level == minLevel + 1 && r1 < 5.0f) ||
                          (level != minLevel && level != minLevel + 1 && r1 < 2.5f * v);
        if (next) {
            // The old second point becomes the first before new points are fetched; the second is
            // then read again, as it has changed.
            d1 = d2, r1 = r2;
            bool unread = false;
            move->getNewPoints(bot, unread);
            second = move->getSecondPoint(success);
            d2 = second != nullptr ? Vec2(second->x - p.x, second->y - p.y) : Vec2(0.0f, 0.0f);
            r2 = std::sqrt(dot2d(d2, d2));
        }
        // Both points are needed: when no second one can be had, the statement ends as failed and
        // the inputs are not written.
        if (!success || second == nullptr) {
            success = false;
            finished = true;
            zarn::streamDebug() << "Step out!";
            return true;
        }
        // Towards the first point, bent towards the second by a blend that grows with the speed.
        const float blend = level == minLevel       ? 0.0f
                            : level == minLevel + 1 ? std::max(0.0f, 2.5f * v - r1)
                                                    : std::max(0.0f, 4.5f * v - r1);
        // The bend has the length of the blend. At speed 10 on a coarse level with the first point
        // 20 away it is 45 - 20 = 25, so the second point outweighs the first; on the level above
        // the lowest it is only 5. A second point at distance 0 gives no bend, which avoids
        // dividing by zero.
        const Vec2 bend = r2 > 0.0f ? Vec2(d2.x * blend / r2, d2.y * blend / r2) : Vec2(0.0f, 0.0f);
        const Vec2 t = normalised2d(Vec2(d1.x + bend.x, d1.y + bend.y));
        // Zero when the target direction is straight ahead, -90 degrees along the side vector and
        // +90 opposite it.
        heading = arcCosineOf(dot2d(n, t)) - kHalfPiFloat;
        const float error = std::fabs(heading);
        // Needed because the heading error is also 0 for a point straight behind. Only the sign is
        // decisive, so the facing need not be a unit vector yet.
        const float ahead = dot2d(f, t);
        if (!move->isBehind()) {
            f = normalised2d(f);
            // The second test catches what the angle misses: a point 135 degrees off shows an
            // error of only 45, below the limit, but lies behind.
            if (error > kBehindAngle || ahead < 0.0f) {
                move->setIsBehind(true);
                heading = signOf(heading) * kRightAngle;
            }
            // The statement's own maximum caps the plan. In the step that starts turning about, a
            // point still ahead keeps this speed; from the next step on the wanted speed is 0.
            wanted = std::min(plannedTankSpeed(topSpeed, error, r1, level, minLevel), move->getMaxSpeed());
            if (ahead < 0.0f) wanted = 0.0f;
        } else {
            // Turning about on the spot at full steering until the point lies ahead again.
            if (ahead > 0.0f && error < kAheadAgain) move->setIsBehind(false);
            // Holds even in the step that clears the flag, so planned driving resumes with the
            // next call.
            heading = signOf(heading) * kRightAngle;
            wanted = 0.0f;
        }
    }
    // The heading change since the last step, unsigned.
    const float turned = arcCosineOf(dot2d(f, *move->getLastDir()));
    zarn::io::PlayerInput& input = *bot->getPlayerInput();
    // The regulators start from the inputs now in force and adjust them; an input the bot does not
    // drive starts from 0.
    float yaw = readInput(input, zarn::io::PIYaw), throttle = readInput(input, zarn::io::PIThrottle);
    updateAngle(heading, turned, yaw, 1.0f, 1.0f, 0.8f);
    updateLinear(wanted, v, move->getLastSpeed(), throttle, -0.9f, 1.0f, 1.0f);
    // Stored only after the turn and the regulators have used the old values; stored earlier, the
    // heading change would always come out as 0.
    move->setLastDir(f);
    move->setLastSpeed(v);
    writeBotInput(input, zarn::io::PIYaw, yaw);
    writeBotInput(input, zarn::io::PIThrottle, throttle);
    // The flag was lent to the point lookups, so it is set again here. `finished` is left alone,
    // and the move goes on.
    success = true;
    return true;
}

}  // namespace vosk::qv::ai
