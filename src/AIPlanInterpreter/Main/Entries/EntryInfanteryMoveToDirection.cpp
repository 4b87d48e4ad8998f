#include "AIPlanInterpreter/Main/Entries/EntryInfanteryMoveToDirection.h"

#include <algorithm>
#include <cmath>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToDirection.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/ControlMath.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace cm = controlmath;

namespace {

constexpr const char* kMoveToDirectionPath = "AIPlanInterpreter/EntryInfanteryMoveToDirection";
constexpr float kTurnAngle = 0.17453292f;  // 10 degrees
constexpr float kFullThrottleSpeed = 6.829f;

float planeLength(const zarn::Vec2& a) { return std::sqrt(cm::dot(a, a)); }

}  // namespace

bool EntryInfanteryMoveToDirection::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kMoveToDirectionPath, __LINE__);
    auto* move = cachedCast<BAPAMoveToDirection>(statement);
    if (move == nullptr || bot == nullptr) {
        success = false;
        finished = true;
        return false;
    }
    // The soldier's record and input; nothing to do once the break condition holds.
    Information* body = prepareInfanteryMove(kMoveToDirectionPath, move->getBreakCondition(), bot, success, finished,
                                             "Condition true.");
    if (body == nullptr) return true;
    zarn::io::PlayerInput& input = *bot->getPlayerInput();
    const auto* mobile = static_cast<const IPIMobile*>(body->getPlugIn(IPTMobile));
    const zarn::Pos3& position = body->getPosition();
    const zarn::Pos2 p(position.x, position.z);
    // The soldier's facing and its normal.
    const zarn::Vec3 facing = body->getFaceing();
    const zarn::Vec2 f(facing.x, facing.z);
    const zarn::Vec2 n = cm::normalised(f.y, -f.x);
    float c = 0.0f, b = 0.0f;
    BAPCondition* turnInPlace = move->getTurnInPlaceCondition();
    if (turnInPlace != nullptr && turnInPlace->evaluate(bot)) {
        // Turning on the spot towards the direction, without walking.
        const zarn::Vec3& d = move->getDirection();
        const zarn::Vec2 u(d.x, d.z);
        c = cm::dot(f, u) > 0.0f ? cm::kHalfPi - std::acos(cm::clampUnit(cm::dot(n, u)))
                                 : cm::signOf(cm::dot(n, u)) * cm::kHalfPi;
    } else {
        // The directions to the first and second path points.
        const zarn::Pos2* first = move->getFirstPoint();
        const zarn::Pos2* second = move->getSecondPoint(success);
        zarn::Vec2 d1 = first != nullptr ? zarn::Vec2(first->x - p.x, first->y - p.y) : zarn::Vec2(0.0f, 0.0f);
        zarn::Vec2 d2 = second != nullptr ? zarn::Vec2(second->x - p.x, second->y - p.y) : zarn::Vec2(0.0f, 0.0f);
        float r1 = planeLength(d1), r2 = planeLength(d2);
        // The speed, negative while going backwards.
        const zarn::Vec3 speed = mobile->getSpeed();
        const float along = facing.x * speed.x + facing.y * speed.y + facing.z * speed.z;
        const float v = mobile->getSpeedMagnitude() * cm::signOf(along);
        // The path-finding level the soldier stands on.
        const IAIPathfinding* paths = IAIPathfinding::instance;
        const int vehicle = mobile->getVehicleNumber();
        const int level = paths != nullptr ? paths->getLevel(vehicle, position) : 0;
        const int lowest = paths != nullptr ? paths->getMinSearchLevel(vehicle) : 0;
        // The next point once the first is near: by map level, else by speed.
        const bool next = level == lowest ? r1 < 4.0f : level == lowest + 1 ? r1 < 5.0f : r1 < 2.5f * v;
        if (next) {
            bool flag = false;
            move->getNewPoints(bot, flag);
            d1 = d2;
            r1 = r2;
            second = move->getSecondPoint(success);
            d2 = second != nullptr ? zarn::Vec2(second->x - p.x, second->y - p.y) : zarn::Vec2(0.0f, 0.0f);
            r2 = planeLength(d2);
        }
        // No next point: the move has ended.
        if (!success) {
            finished = true;
            return true;
        }
        // The wanted direction blends in the second point by speed.
        const float g = level == lowest       ? 0.0f
                        : level == lowest + 1 ? std::max(0.0f, 2.5f * v - r1)
                                              : std::max(0.0f, 4.5f * v - r1);
        const float k = r2 > 0.0f ? g / r2 : 0.0f;
        const zarn::Vec2 t = cm::normalised(d1.x + k * d2.x, d1.y + k * d2.y);
        // The turn towards the wanted direction, at top speed.
        c = cm::kHalfPi - std::acos(cm::clampUnit(cm::dot(n, t)));
        if (cm::dot(f, t) < 0.0f) c = cm::signOf(c) * 90.0f * 0.017453292f;
        b = mobile->getMaxSpeed();
    }
    // The turn and the throttle inputs.
    writeBotInput(input, zarn::io::PIMouseLookX, std::fabs(c) > kTurnAngle ? 5.0f * cm::signOf(c) : c / kTurnAngle);
    writeBotInput(input, zarn::io::PIThrottle,
                  std::fabs(b) >= kFullThrottleSpeed ? cm::signOf(b) : b / kFullThrottleSpeed);
    // The soldier's pose.
    const AIObject* object = body->getAIObject();
    const int current = object != nullptr ? object->getSoldierPose() : 0;
    const int wanted = chooseInfanteryPose(*move, bot, *body, false);
    success = infanteryPose(input, static_cast<SoldierPose>(current), static_cast<SoldierPose>(wanted));
    finished = false;
    return true;
}

}  // namespace vosk::qv::ai
