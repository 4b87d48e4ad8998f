/*
 * Picks the cover a vehicle should drive behind, and holds the small ratings and lookups that go
 * with taking cover. Candidates come from the environment, lose those without the needed parts or
 * without a valid point on the side away from the danger, and are rated by cover value, distance,
 * size and portals. Orders then weigh each value, and the best one is kept with its point. The
 * caller gets its own vehicle's parts from `ownVehicle` and must check them for null, because the
 * choice takes them by reference.
 */
#include "AIBotBehaviour/TakeCoverRating.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AI/IAIPathfinding.h"
#include "AI/IAIRadio.h"
#include "AI/IAITimer.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai::takecover {

Information* record(uint32_t handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

// Returns a reference to a live record, the environment's when there is one and otherwise the
// bot's own, so changes made through it stay.
Bot::IncomingFire& incomingFire(Bot* bot) {
    IAIEnvironment* environment = IAIEnvironment::getInstance();
    return environment != nullptr ? environment->getIncommingFire(bot) : bot->getIncommingFire();
}

OwnVehicle ownVehicle(Bot* bot, const char* sourcePath) {
    OwnVehicle own;
    own.record = record(bot->getCurrentEquipment());
    if (own.record != nullptr) {
        own.physical = static_cast<IPIPhysical*>(own.record->getPlugIn(IPTPhysical));
        own.mobile = static_cast<IPIMobile*>(own.record->getPlugIn(IPTMobile));
    }
    // A missing part is reported and left null in the result; a missing record leads to both
    // reports.
    if (own.physical == nullptr) reportAIAssertion(sourcePath, __LINE__, "botPhysical", "Bot has no physical");
    if (own.mobile == nullptr) reportAIAssertion(sourcePath, __LINE__, "botMobile", "No Mobile plugin in bot");
    return own;
}

float gameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

float radio(menu::RadioMessage message, Bot* bot) {
    return IAIRadio::instance != nullptr ? IAIRadio::instance->getMessageStrength(message, int(bot->getBotId())) : 0.0f;
}

// The strength falls with the shot's age: strength 10 and weight 0.5 give 10 / (1 + 2 x 0.5) = 5
// after 2 seconds. `now` must not lie before the shot's time, or the divisor drops below 1.
float decayed(const FireObject& shot, int type, float now) {
    return shot.getStrength(type) / (1.0f + (now - shot.getTime()) * shot.getWeight());
}

float battleStrength(const Information& rec, int type) {
    const auto* unit = static_cast<const IPIUnit*>(rec.getPlugIn(IPTUnit));
    return unit != nullptr ? unit->getBattleStrength(type) : 0.0f;
}

Information* sectorOf(Information* rec) {
    const auto* mobile = rec != nullptr ? static_cast<const IPIMobile*>(rec->getPlugIn(IPTMobile)) : nullptr;
    return mobile != nullptr ? record(mobile->getSector()) : nullptr;
}

// Two different records can stand for one object, so their AI objects are compared as well. Null
// is the same as nothing, not even another null, and two records without an AI object do not match
// each other.
bool sameObject(const Information* a, const Information* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a == b) return true;
    return a->getAIObject() != nullptr && a->getAIObject() == b->getAIObject();
}

void footprint(const IPIPhysical& physical, float& width, float& height) {
    zarn::Vec3 low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    physical.getLocalBoundingBox(low, high);
    // The larger horizontal side counts as the width, whichever way the object faces: a box of 3 x
    // 2 x 6 has width 6 and height 2.
    width = std::max(high.x - low.x, high.z - low.z);
    height = high.y - low.y;
}

float coverSize(const IPIPhysical& cover, float botWidth, float botHeight) {
    float width = 0.0f, height = 0.0f;
    footprint(cover, width, height);
    const auto share = [](float part, float whole, float factor) {
        if (!(whole > 0.0f)) return 1.0f;
        return std::clamp(part / whole * factor, 0.0f, 1.0f);
    };
    return 0.25f * share(width, botWidth, 0.2f) + 0.75f * share(height, botHeight, 0.5f);
}

CoverChoice chooseVehicleCover(Bot* bot, Information& own, const IPIPhysical& physical, const IPIMobile& mobile,
                               const zarn::Pos3& danger, Information* dangerSector, OrderWeighting& order) {
    CoverChoice choice;
    float botWidth = 0.0f, botHeight = 0.0f;
    footprint(physical, botWidth, botHeight);
    std::vector<unsigned int> covers;
    if (IAIEnvironment* environment = IAIEnvironment::getInstance(); environment != nullptr && bot != nullptr)
        environment->getCover(*bot, covers);
    const IAIPathfinding* pathfinding = IAIPathfinding::getInstance();
    const zarn::Pos3 p = own.getPosition();
    // Both bits must be set in the record's flags; a candidate with only one of the two plug-ins
    // is skipped.
    constexpr uint32_t kNeeded = (1u << IPTPhysical) | (1u << IPTCover);
    for (const unsigned int c : covers) {
        Information* cover = record(c);
        if (cover == nullptr || (cover->getPlugInFlags() & kNeeded) != kNeeded) continue;
        const auto* coverPhysical = static_cast<const IPIPhysical*>(cover->getPlugIn(IPTPhysical));
        const auto* coverPlugIn = static_cast<const IPICover*>(cover->getPlugIn(IPTCover));
        if (coverPhysical == nullptr || coverPlugIn == nullptr) continue;
        // The sector the danger is in cannot serve as cover from it.
        if (dangerSector != nullptr && sameObject(cover, dangerSector)) continue;
        const zarn::Pos3 q = cover->getPosition();
        // Points from the danger through the cover's centre, so both trace ends lie on the far
        // side. With the danger at the origin, the cover at z 20 and a radius of 4, the trace runs
        // from z 23 to z 32.
        const zarn::Vec3 away = zarn::normalisedByEngineRule(q - danger);
        const float radius = coverPhysical->getRadius();
        const zarn::Vec3 nearPoint = q + scaled(away, radius * 0.75f);
        const zarn::Vec3 farPoint = q + scaled(away, radius * 3.0f);
        zarn::Pos2 reached(0.0f, 0.0f);
        // Without pathfinding no point can be confirmed, so each candidate is skipped and the
        // choice keeps its initial values.
        if (pathfinding == nullptr ||
            !pathfinding->traceValidPoint(mobile.getVehicleNumber(), zarn::Pos2(nearPoint.x, nearPoint.z),
                                          zarn::Pos2(farPoint.x, farPoint.z), reached))
            continue;
        const zarn::Vec3 toCover = q - p;
        float e = std::sqrt(toCover.dot(toCover)) * coverSize(*coverPhysical, botWidth, botHeight);
        // A cover with portals rates ten times as high: a cover value of 8 over 40 is 0.2, over 4
        // it is 2.
        if (coverPlugIn->getPortalCount() != 0) e *= 0.1f;
        // Weighed only after the skips above, because weighing a listed handle uses up one of the
        // order's matches.
        const float v = order.weigh(c, coverPlugIn->getCoverValue() / e);
        // Strictly greater, so the earliest of equal candidates stays. The multiplier grows with
        // the number of usable covers and depends on their order: from 1, values 2 then 1 give 1.3
        // and then 1.3 + 0.5 x 0.3 x 1.3 = 1.495, while 1 then 2 give 1.3 x 1.3 = 1.69.
        if (v > choice.best) {
            choice.best = v;
            choice.handle = c;
            choice.multiplier *= 1.3f;
            // The trace works on the ground plane, so the second coordinate of `reached` is the
            // world's z and the height is left at 0.
            choice.point = zarn::Pos3(reached.x, 0.0f, reached.y);
        } else if (v > 0.0f) {
            // Here the best is at least v and v is above 0, so the quotient is at most 1 and a
            // lesser cover raises the multiplier by no more than 30 percent.
            choice.multiplier += (v / choice.best) * 0.3f * choice.multiplier;
        }
    }
    return choice;
}

}  // namespace vosk::qv::ai::takecover
