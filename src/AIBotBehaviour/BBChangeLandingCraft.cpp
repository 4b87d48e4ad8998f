/*
 * Picks the best place in the craft and decides between staying, changing seats and getting out.
 * The reasons to get out are tested first and override any better seat, while the best place found
 * by score still goes into the leaving plan. Landing is judged by a chain of tests that must all
 * hold, capsizing by the tilt of the craft against the vertical or the ground. Only when neither
 * applies does the rating decide.
 */
#include "AIBotBehaviour/BBChangeLandingCraft.h"

#include "AI/IAIPathfinding.h"
#include "AIBot/Bot.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIStrategicEntity/AILandingZone.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace landing_craft {
constexpr float kStopped = 2.0f;     // slower than this the craft has come to rest
constexpr float kDeepWater = 2.0f;   // deeper than this the craft floats
constexpr float kUpright = 0.7071f;  // 45 degrees
constexpr float kLeaveUrgency = 4.0f;
constexpr float kOtherSeat = 0.25f;

zarn::Vec3 upOf(Information* record) {
    // Elements 4 to 6 are the matrix's second row, its up axis.
    const zarn::Mat4& m = record->getTransformation();
    return zarn::Vec3(m[4], m[5], m[6]);
}
}  // namespace landing_craft

// Each row reads own place, vehicle, other seats. In a seat of an undriven ground vehicle the own
// place counts 0.25 and the driver's place 1.0, so at equal urgency taking the controls is worth
// four times as much as staying.
const BBChangeInVehicle::FactorTable BBChangeLandingCraft::kFactors{
    {1.0f, 1.0f, 0.25f}, {1.0f, 0.25f, 0.25f}, {0.5f, 1.0f, 0.25f}, {0.25f, 1.0f, 0.25f}, {0.25f, 1.5f, 0.25f}};

void BBChangeLandingCraft::score(Bot* bot, Scene& scene) {
    using namespace landing_craft;
    // Starting from the own place at 0 means that another place must rate above 0 to win; if all
    // rate 0, the bot keeps its place. On a tie the place considered first wins.
    scene.best = scene.ownHandle;
    scene.bestValue = 0.0f;
    auto consider = [&](Information* place, unsigned int handle) {
        // The own place is tested first, so a driver's place gets the own factor and not the
        // primary one.
        const float factor = place == scene.own        ? scene.factors.own
                             : place::isPrimary(place) ? scene.factors.primary
                                                       : kOtherSeat;
        // The order factor applies to the own place too, so it changes neither the ranking nor
        // moveSeat's ratio while the values are positive.
        const float v = value(bot, scene, place, factor) * scene.order;
        if (place == scene.own) scene.ownValue = v;
        if (v > scene.bestValue) {
            scene.bestValue = v;
            scene.best = handle;
        }
    };
    consider(scene.vehicle, scene.vehicleHandle);
    int iterator = scene.vehicle->getFirstSecondaryObjectIterator();
    while (true) {
        // The loop relies on this call to advance the iterator, and ends at the first handle
        // without a record.
        const unsigned int handle = scene.vehicle->getSecondaryObject(iterator, bot->getSide());
        Information* seat = place::recordOf(handle);
        if (seat == nullptr) break;
        consider(seat, handle);
    }
}

float BBChangeLandingCraft::decide(Bot* bot, Scene& scene) {
    using namespace landing_craft;
    Information* craft = scene.vehicle;
    const zarn::Pos3& at = scene.own->getPosition();
    IAIEnvironment* environment = IAIEnvironment::instance;
    const auto* physical = static_cast<const IPIPhysical*>(craft->getPlugIn(IPTPhysical));
    zarn::Vec3 contact;
    const AILandingZoneManager* zones = AILandingZoneManager::getInstance();
    bool landed = physical != nullptr && physical->isTouchingLand(contact) && zones != nullptr &&
                  zones->isInsideLandingZone(craft->getPosition());
    if (landed) {
        const auto* mobile = static_cast<const IPIMobile*>(craft->getPlugIn(IPTMobile));
        // A craft without the mobile plug-in never counts as landed; a speed of exactly 2 is still
        // too fast.
        landed = mobile != nullptr && mobile->getSpeedMagnitude() < kStopped;
        AIPlayer* player = bot->getPlayer();
        IAIObject* soldierObject = player != nullptr ? player->getSoldier() : nullptr;
        const Information* soldier =
            soldierObject != nullptr ? place::recordOf(soldierObject->getInformation(bot->getSide())) : nullptr;
        // This test can only withdraw the landing. Without a mobile soldier record or a
        // pathfinder, the earlier tests stand alone.
        if (landed && place::hasPlugIn(soldier, IPTMobile) && IAIPathfinding::instance != nullptr)
            landed = IAIPathfinding::instance->isValidPosition(place::vehicleNumberOf(soldier), zarn::Pos2(at.x, at.z));
    }
    bool leaving = landed;
    if (!craft->isOfType(ITAir) && !craft->isOfType(ITSoldier) && environment != nullptr) {
        const zarn::Vec3 up = upOf(craft);
        // Ground at -5 under water at 0 gives -3 < 0, so the craft floats and its tilt is taken
        // against the vertical. Ground at -1 gives 1, so the ground's normal is used and a craft
        // lying flat on a steep beach is not taken for capsized.
        if (environment->getHeight(at.x, at.z) + kDeepWater < environment->getWaterLevel(at.x, at.z)) {
            leaving = leaving || up.y < kUpright;
        } else {
            zarn::Vec3 normal(0.0f, 1.0f, 0.0f);
            environment->getNormal(at.x, at.z, normal);
            leaving = leaving || up.x * normal.x + up.y * normal.y + up.z * normal.z < kUpright;
        }
    }
    if (leaving) {
        const float urgency = leave(bot, scene, kLeaveUrgency);
        bot->resetAllControls(true, true, true);
        // The driver leaves the craft at rest where it lies.
        if (scene.own == craft) {
            AIObject* object = craft->getAIObject();
            AIObjectPlugIn* objectPhysical = object != nullptr ? object->getPlugIn(AOKPhysical) : nullptr;
            // A failure here is only reported, and the bot still leaves. Physics already switched
            // off is not switched off again on later updates.
            if (objectPhysical == nullptr)
                reportAIAssertion(sourcePath(), __LINE__, "objectPhysical", "");
            else if (objectPhysical->hasPhysicsEnabled() && !objectPhysical->disablePhysics(bot->getSide()))
                reportAIAssertion(sourcePath(), __LINE__, "success", "");
        }
        return urgency;
    }
    if (scene.best == scene.ownHandle) return stay(bot);
    return moveSeat(bot, scene);
}

}  // namespace vosk::qv::ai
