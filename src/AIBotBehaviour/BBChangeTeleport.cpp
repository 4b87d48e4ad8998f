/*
 * Rates the vehicle first and its seats after it, then chooses between teleporting, changing seats
 * and staying. Both reasons to teleport need the bot's present place to be the best one, so a
 * better seat comes before either of them.
 */
#include "AIBotBehaviour/BBChangeTeleport.h"

#include "AIBot/Bot.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"

namespace vosk::qv::ai {

namespace teleport {
constexpr float kRequestedUrgency = 6.0f;
constexpr float kIdleUrgency = 2.0f;
constexpr float kLittleWishToFire = 0.05f;
}  // namespace teleport

const BBChangeInVehicle::FactorTable BBChangeTeleport::kFactors{
    {1.0f, 1.0f, 0.5f}, {1.0f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.65f}, {0.5f, 1.0f, 0.7f}, {0.5f, 1.5f, 0.5f}};

void BBChangeTeleport::score(Bot* bot, Scene& scene) {
    // The vehicle is always the first best, whatever its value.
    const bool driving = scene.vehicle == scene.own;
    // The order factor raises or lowers the other places against the own one: with a factor of 2,
    // a place worth 2 counts 4 and beats an own place worth 3.
    scene.bestValue = value(bot, scene, scene.vehicle, driving ? scene.factors.own : scene.factors.primary) *
                      (driving ? 1.0f : scene.order);
    scene.best = scene.vehicleHandle;
    if (driving) scene.ownValue = scene.bestValue;
    int iterator = scene.vehicle->getFirstSecondaryObjectIterator();
    while (true) {
        const unsigned int handle = scene.vehicle->getSecondaryObject(iterator, bot->getSide());
        Information* seat = place::recordOf(handle);
        if (seat == nullptr) break;
        const bool own = seat == scene.own;
        const float v =
            value(bot, scene, seat, own ? scene.factors.own : scene.factors.seat) * (own ? 1.0f : scene.order);
        if (own) scene.ownValue = v;
        // A seat must beat the vehicle strictly. If all places rate 0, a bot in a seat is still
        // sent to the vehicle's primary place.
        if (v > scene.bestValue) {
            scene.bestValue = v;
            scene.best = handle;
        }
    }
}

float BBChangeTeleport::decide(Bot* bot, Scene& scene) {
    using namespace teleport;
    const bool staying = scene.best == scene.ownHandle;
    // The request is tested before the idle case, so 6 wins when both hold.
    if (staying && bot->getPlayerRequestedPlayerControlObject() == scene.ownHandle)
        return leave(bot, scene, kRequestedUrgency);
    if (staying && scene.fireShare < kLittleWishToFire && bot->getLodLevel() != BLLFull)
        return leave(bot, scene, kIdleUrgency);
    if (!staying) return moveSeat(bot, scene);
    return stay(bot);
}

}  // namespace vosk::qv::ai
