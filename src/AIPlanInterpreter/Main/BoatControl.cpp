/*
 * Turns a driving decision into a boat's yaw and throttle, and releases its inputs again.
 * towardsDirection obtains the decision and hands it to speedControl, which compares it with the
 * boat's motion and writes both inputs. The regulated path also stores direction and speed in the
 * statement, and the next step's regulation reads that speed back. resetControls works without a
 * statement and brakes over repeated calls until the boat is slow enough.
 */
#include "AIPlanInterpreter/Main/BoatControl.h"

#include <algorithm>
#include <cmath>

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/CommonControls.h"
#include "AIPlanInterpreter/Main/ControlFunctions.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kBoatControlPath = "AIPlanInterpreter/BoatControl";
// Upper edges of the turn angle bands in radians: 2, 15, 30 and 50 degrees, each edge belonging to
// the band below it.
constexpr float kBoatBand2 = 0.034906585f, kBoatBand15 = 0.2617994f, kBoatBand30 = 0.5235988f,
                kBoatBand50 = 0.87266463f;
// Straight ahead: the cosine of the direction against the nose above it.
constexpr float kStraightAhead = 0.996f;

// The part of a vector along one axis of the frame: row 2 gives the speed along the nose, row 1
// the yaw rate.
float rowDot(const zarn::Mat4& m, int row, const zarn::Vec3& v) {
    return m[row * 4] * v.x + m[row * 4 + 1] * v.y + m[row * 4 + 2] * v.z;
}

const AIObjectMobile* mobileObjectOf(Information& info) {
    AIObject* object = info.getAIObject();
    return object != nullptr ? cachedCast<const AIObjectMobile>(object->getPlugIn(AOKMobile)) : nullptr;
}

// The level class of the water at the position: its path-finding level above the vehicle's lowest
// search level, the lowest where the vehicle may not be.
int levelClassAt(int vehicle, const zarn::Pos3& at) {
    const IAIPathfinding* pathfinding = IAIPathfinding::instance;
    // Without path-finding the class is 0, the row with the lowest speed shares.
    if (pathfinding == nullptr) return 0;
    const int lowest = pathfinding->getMinSearchLevel(vehicle);
    const int level =
        pathfinding->isValidPosition(vehicle, zarn::Pos2(at.x, at.z)) ? pathfinding->getLevel(vehicle, at) : lowest;
    return level - lowest;
}

}  // namespace

// Zero and ±1 map to themselves while small values are lifted: 0.1 becomes about 0.28, so slight
// corrections still have an effect.
float BoatControl::compressed(float x) { return std::log10(9.0f * std::fabs(x) + 1.0f) * signOf(x); }

float BoatControl::speedLimitFactor(int levelClass, float angle) {
    static constexpr float kTable[3][5] = {
        {0.4f, 0.5f, 0.4f, 0.3f, 0.3f}, {1.0f, 1.0f, 0.6f, 0.6f, 0.4f}, {1.0f, 1.0f, 1.0f, 0.8f, 0.6f}};
    const float a = std::fabs(angle);
    const int band = a <= kBoatBand2 ? 0 : a <= kBoatBand15 ? 1 : a <= kBoatBand30 ? 2 : a <= kBoatBand50 ? 3 : 4;
    // An angle of -0.4 falls in the third band (up to 30 degrees), which on class 1 water allows
    // 0.6 of the top speed. Classes above 2 share the last row.
    return kTable[std::clamp(levelClass, 0, 2)][band];
}

bool BoatControl::towardsDirection(Bot* bot, Information* info, zarn::Vec2 w, BAPAMoveTo* statement,
                                   zarn::io::PlayerInput* input, float wantedSpeed) {
    float t = 0.0f, a = 0.0f, m = 0.0f;
    if (info == nullptr || !CommonControls::actionStatusDecision(bot, info, w, statement, t, a, m)) return false;
    return speedControl(info, w, t, a, statement, wantedSpeed, input, m);
}

bool BoatControl::speedControl(Information* info, zarn::Vec2 w, float t, float a, BAPAMoveTo* statement,
                               float wantedSpeed, zarn::io::PlayerInput* input, float m) {
    auto* mobile = info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
    if (mobile == nullptr) {
        reportAIAssertion(kBoatControlPath, 72, "botMobile", "");
        return false;
    }
    if (statement == nullptr || input == nullptr) return false;
    const zarn::Mat4& frame = info->getTransformation();
    // The speed along the nose, negative while the boat goes astern: with the size alone a boat
    // going astern faster than its limit would be driven astern harder still.
    const float speed = mobile->getSpeedMagnitude() * signOf(rowDot(frame, 2, mobile->getSpeed()));
    const float yawRate = rowDot(frame, 1, mobile->getRotationalSpeed());
    const zarn::Vec3 facing = info->getFaceing();
    const zarn::Vec2 f(facing.x, facing.z);
    // The horizontal vector at right angles to the nose: a nose along (0, 1) gives (1, 0). Its
    // product with the wanted direction tells which side to turn to.
    const zarn::Vec2 s = normalised2d(zarn::Vec2(f.y, -f.x));
    const AIObjectMobile* mobileObject = mobileObjectOf(*info);
    const int levelClass =
        levelClassAt(mobileObject != nullptr ? mobileObject->getVehicleNumber() : 0, info->getPosition());
    // A boat that is driven is no longer its spawner's.
    if (AIObject* object = info->getAIObject()) object->releaseObjectFromSpawner();

    // A direction more than 30 degrees off leads to a turn in place only while the statement's
    // status is 0; with another status the boat keeps driving and steers round at reduced speed.
    if (t == 0.0f || (statement->getStatus() == 0 && std::fabs(a) > kBoatBand30)) {
        const float ahead = dot2d(f, w), aside = dot2d(s, w);
        const float v = rowDot(frame, 2, mobile->getSpeed());
        // Yaw is cleared first, so the straight-ahead branch leaves it at zero; the turning branch
        // overwrites it.
        writeBotInput(*input, zarn::io::PIYaw, 0.0f);
        if (ahead <= kStraightAhead) {
            // The throttle already in the input acts as memory. At v = 3.2 it becomes -1 and,
            // being full, is kept through standstill until v passes -3, where it turns to 1. The
            // boat thus rocks to and fro at low speed while it turns.
            float current = input->value(zarn::io::PIThrottle);
            if (std::fabs(v) <= 3.0f && std::fabs(current) != 1.0f)
                current = signOf(v);
            else if (std::fabs(v) > 3.0f)
                current = -signOf(v);
            writeBotInput(*input, zarn::io::PIThrottle, current);
            // The side is turned over while the boat moves astern: a positive aside with v = -2
            // gives a yaw of -1.
            writeBotInput(*input, zarn::io::PIYaw, signOf(aside) * signOf(v));
        } else {
            // The direction lies straight ahead: brake to a stop.
            const float brake = std::fabs(v) > 1.0f ? -signOf(v) : std::fabs(v) > 0.03f ? -compressed(v) : 0.0f;
            writeBotInput(*input, zarn::io::PIThrottle, brake);
        }
        return true;
    }
    if (t != m) a = -a;
    // The control information only has to be present; nothing is read from it.
    if (info->getPlugIn(IPTControlInfo) == nullptr) {
        reportAIAssertion(kBoatControlPath, 226, "controls", "");
        return false;
    }
    // With a top speed of 20, class 0 water and an angle of 0.2 the limit is 10. Without a mobile
    // object it is 0.
    const float limit =
        (mobileObject != nullptr ? mobileObject->getMaxSpeed() : 0.0f) * speedLimitFactor(levelClass, a);
    const float wanted = t * std::min(limit, wantedSpeed);
    float throttle = 0.0f;
    // The second argument is the speed change since the last stored step, negative when the speed
    // has risen, so setLastSpeed must come after this call.
    simpleReg(wanted - speed, statement->getLastSpeed() - speed, 1.0f, throttle);
    // The angle is held within 90 degrees because the sine falls again beyond it, which would
    // weaken the yaw in the sharpest turns. An angle of 0.5 with a yaw rate of 0.5 gives 0.479 -
    // 0.05 = 0.429, sent out as about 0.69.
    const float y = std::clamp(
        std::sin(std::clamp(a, -kHalfPiFloat, kHalfPiFloat)) - 0.1f * std::clamp(yawRate, -1.0f, 1.0f), -1.0f, 1.0f);
    statement->setLastDir(f);
    statement->setLastSpeed(speed);
    writeBotInput(*input, zarn::io::PIYaw, compressed(y));
    writeBotInput(*input, zarn::io::PIThrottle, throttle);
    return true;
}

bool BoatControl::resetControls(Bot* bot, bool drive, bool aim, bool buttons, bool& stopped) {
    using namespace zarn::io;
    checkpointPassed(kBoatControlPath, 859);
    // Stays true unless the drive group is still braking, so it is also true without an input or
    // without the vehicle's information.
    stopped = true;
    PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    if (input == nullptr) return true;
    if (drive) {
        Information* info = vehicleInformationOf(bot);
        auto* mobile = info != nullptr ? static_cast<IPIMobile*>(info->getPlugIn(IPTMobile)) : nullptr;
        if (info == nullptr) {
            reportAIAssertion(kBoatControlPath, 866, "botInfo", "");
        } else if (mobile == nullptr) {
            reportAIAssertion(kBoatControlPath, 869, "botMobile", "");
        } else {
            // The signed speed along the nose lets the same formula brake a boat going ahead or
            // astern.
            const float v = rowDot(info->getTransformation(), 2, mobile->getSpeed());
            for (int control : {PIYaw, PIRoll, PIPitch}) writeBotInput(*input, control, 0.0f);
            if (std::fabs(v) <= 1.0f) {
                writeBotInput(*input, PIThrottle, 0.0f);
            } else {
                writeBotInput(*input, PIThrottle, -compressed(v));
                stopped = false;
            }
        }
    }
    // The look axes and buttons are released at once and have no influence on `stopped`.
    if (aim)
        for (int control : {PIMouseLookX, PIMouseLookY}) writeBotInput(*input, control, 0.0f);
    if (buttons)
        for (int control : {PIFire, PIAltFire, PIMenuSelect1, PIMenuSelect2, PIMenuSelect3, PIMenuSelect4,
                            PIMenuSelect5, PIMenuSelect6, PICrouch, PILie, PIUse, PIReload})
            writeBotInput(*input, control, 0.0f);
    return true;
}

}  // namespace vosk::qv::ai
