/*
 * Carries the steps that vehicle entries build on: resolving the bot's vehicle record, switching
 * its physics on, and turning the next path point into a direction. followPoint drives the last
 * part, taking point, direction and distance from nextPointFrom and testing the distance with
 * arrivedAt. Results travel through the success and finished references, while the return value
 * tells the caller whether to go on.
 */
#include "AIPlanInterpreter/Main/VehicleEntries.h"

#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/BAPCondition.h"
#include "AIBotActionPlan/BotInput.h"
#include "AIPlanInterpreter/Main/GroundDriving.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

bool botCanBeDriven(const Bot* bot) { return bot != nullptr && bot->getPlayerInput() != nullptr; }

bool arrivedAt(BAPAMoveTo& move, float distance) {
    // The second test catches a distance of 0 when the arrival distance is 0 too, since 0 < 0 is
    // false; written with the negation, it also counts a NaN distance as arrived.
    return distance < move.getMaxPointRemovalDistance() || !(distance > 0.0f);
}

bool resetVehicleControls(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    auto* reset = cachedCast<BAPAResetControls>(statement);
    zarn::io::PlayerInput* input = bot != nullptr ? bot->getPlayerInput() : nullptr;
    // Set before the checks, so the statement ends after one run whether it succeeds or fails.
    finished = true;
    if (reset == nullptr || input == nullptr) {
        success = false;
        return false;
    }
    success = true;
    if (reset->hasSingleInput())
        writeBotInput(*input, reset->getInput(), 0.0f);
    else
        releaseVehicleControls(*input, reset->resetMove(), reset->resetLook(), reset->resetTrigger());
    return true;
}

Information* resolvedInformation(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

Information* vehicleInformationOf(const Bot* bot) {
    return bot != nullptr ? resolvedInformation(bot->getCurrentEquipment()) : nullptr;
}

AIObjectPlugIn* physicalObjectOf(Information& info) {
    AIObject* object = info.getAIObject();
    return object != nullptr ? object->getPlugIn(AOKPhysical) : nullptr;
}

void enableVehiclePhysics(Information& info, AIObjectPlugIn& physical) {
    if (!physical.hasPhysicsEnabled()) physical.enablePhysics(info.getSide());
}

Information* prepareTrackedVehicle(Bot* bot, const char* path, int line, bool& success, bool& finished) {
    Information* info = vehicleInformationOf(bot);
    if (info == nullptr) {
        success = false;
        finished = true;
        return nullptr;
    }
    AIObject* object = info->getAIObject();
    // A missing or non-physical object is reported but does not fail the move: the record is still
    // returned, and the physics step is skipped if there is no physical part.
    if (object == nullptr || (object->getFlags() & (1u << AOKPhysical)) == 0)
        reportAIAssertion(path, line, "pInfo->getObject()->isPhysical()", "Object is not physical.");
    if (AIObjectPlugIn* physics = physicalObjectOf(*info)) enableVehiclePhysics(*info, *physics);
    return info;
}

// Comparing with the mask demands all its bits: mask 5 (physical and mobile) against flags 1 gives
// 1, not 5, so false. An empty mask holds for every record.
bool hasPlugInFlags(const Information& info, unsigned mask) { return (info.getPlugInFlags() & mask) == mask; }

bool hasDriveParts(Information& info) {
    return info.getPlugIn(IPTPhysical) != nullptr && info.getPlugIn(IPTMobile) != nullptr &&
           info.getPlugIn(IPTControlInfo) != nullptr;
}

void centreOfFacingSide(const zarn::Pos2& from, const zarn::Pos2& cornerA, const zarn::Pos2& cornerB,
                        const zarn::Pos2& towards, zarn::Vec2& out) {
    const zarn::Pos2 corners[4] = {zarn::Pos2(cornerA.x, cornerA.y), zarn::Pos2(cornerA.x, cornerB.y),
                                   zarn::Pos2(cornerB.x, cornerA.y), zarn::Pos2(cornerB.x, cornerB.y)};
    const float tx = towards.x - from.x, ty = towards.y - from.y;
    zarn::Vec2 k[4];
    float key[4];
    for (int i = 0; i < 4; ++i) {
        k[i] = zarn::Vec2(corners[i].x - from.x, corners[i].y - from.y);
        // The dot product is positive for corners ahead. From (0, 0) towards (5, 0), a box from
        // (1, -1) to (3, 1) gives the keys 2, 2, 10, 10, so the corners at x = 1 are chosen and
        // the result is (1, 0).
        key[i] = tx * k[i].x + ty * k[i].y > 0.0f ? k[i].x * k[i].x + k[i].y * k[i].y : -1.0f;
    }
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (key[i] < key[first]) first = i;
    // Starts at the lowest index that is not the first pick, so the strict comparison below keeps
    // the earlier corner on a tie.
    int second = first == 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (i != first && key[i] < key[second]) second = i;
    out = zarn::Vec2((k[first].x + k[second].x) * 0.5f, (k[first].y + k[second].y) * 0.5f);
}

bool followPoint(BAPAMoveTo& move, Bot* bot, Information& info, bool stepOut, bool endsOnArrival, bool& success,
                 bool& finished, zarn::Vec2& direction) {
    float distance = 0.0f;
    if (!nextPointFrom(move, bot, info, success, direction, distance)) {
        finished = true;
        if (stepOut) zarn::streamDebug() << "Step out!";
        return false;
    }
    if (arrivedAt(move, distance)) {
        if (bot->getPlayerInput() != nullptr) releaseVehicleControls(*bot->getPlayerInput(), true, false, false);
        success = true;
        // Arriving at a point before the path's end leaves finished false, so the statement can
        // run again for the next point.
        finished = endsOnArrival && bot->reachedEndOfPath();
        return false;
    }
    return true;
}

bool nextPointFrom(BAPAMoveTo& move, Bot* bot, Information& info, bool& success, zarn::Vec2& direction,
                   float& distance) {
    // The update has to come before the point is read, or the direction would lead to the point of
    // the previous step.
    move.update(bot, 0);
    const zarn::Pos2* point = move.getSecondPoint(success);
    if (!success || point == nullptr) {
        success = false;
        return false;
    }
    const zarn::Pos3& at = info.getPosition();
    // The path point is two-dimensional, so its y is matched with the world z. From x 1, z 2 to
    // the point (4, 6) the offsets are 3 and 4, the distance 5 and the direction (0.6, 0.8).
    const float dx = point->x - at.x, dz = point->y - at.z;
    distance = std::sqrt(dx * dx + dz * dz);
    // On the point itself the direction is zero rather than a division by 0; followPoint does not
    // drive along it, because arrivedAt accepts that distance.
    direction = distance > 0.0f ? zarn::Vec2(dx / distance, dz / distance) : zarn::Vec2(0.0f, 0.0f);
    return true;
}

}  // namespace vosk::qv::ai
