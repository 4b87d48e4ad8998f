/*
 * Rates the bot's vehicle and its seats, and turns the result into an urgency and a prepared plan.
 * calculateUrgency fills a Scene on the stack with the bot's place, the vehicle, the factors and
 * the enemy tables, then hands it to the derived class's score and decide. The deciding step ends
 * in stay, leave or moveSeat, which set the changed flag, the object, the generator and the
 * urgency together. The scene is rebuilt on every full update, so only those four results carry
 * over to the next one.
 */
#include "AIBotBehaviour/BBChangeInVehicle.h"

#include "AI/IAIRadio.h"
#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIBotBehaviour/BBChange.h"
#include "AIBotBehaviour/VehicleUrgencyCalculator.h"
#include "AIBotBehaviourPattern/PlaceRecords.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"

namespace vosk::qv::ai {

namespace in_vehicle {
constexpr float kUrgencyScale = 4.0f;
constexpr float kRequestedUrgency = 6.0f;
}  // namespace in_vehicle

BBChangeInVehicle::BBChangeInVehicle(unsigned char id, unsigned char priority, BBPChangeInVehicle* generator,
                                     UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {
    allocateObjects();
    setAllBots(0.0f, true);
}

float BBChangeInVehicle::stay(Bot* bot) {
    // The flag has to be taken before unInit, which ends the very state it asks about.
    setChangedTarget(bot, generator()->isInitiated(bot));
    generator()->unInit(bot);
    setObject(bot, kNoInformation);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBChangeInVehicle::leave(Bot* bot, const Scene& scene, float urgency) {
    // Leaving stores no seat, so the flag is set only when an earlier update had picked a seat to
    // move to.
    setChangedTarget(bot, getObject(int(bot->getBotId())) != kNoInformation);
    setObject(bot, kNoInformation);
    generator()->init(scene.best, false, bot);
    setUrgency(bot, urgency);
    return urgency;
}

float BBChangeInVehicle::moveSeat(Bot* bot, const Scene& scene) {
    using namespace in_vehicle;
    setChangedTarget(bot, getObject(int(bot->getBotId())) != scene.best);
    setObject(bot, scene.best);
    generator()->init(scene.best, true, bot);
    float urgency = kRequestedUrgency;
    // A player's request for the bot's present place skips the curve, so the urgency then does not
    // depend on how much better the new seat is.
    if (bot->getPlayerRequestedPlayerControlObject() != scene.ownHandle) {
        // Half the ratio of the values goes into the curve: an equal seat gives 0.5, one worth 3
        // against 1.5 gives 1.0. An own value of 0 or less would break the division, so half the
        // best value is used instead.
        const float x = scene.ownValue > 0.0f ? 0.5f * scene.bestValue / scene.ownValue : 0.5f * scene.bestValue;
        urgency = DecleiningSlopeCurve::calculate(x) * kUrgencyScale;
    }
    setUrgency(bot, urgency);
    return urgency;
}

float BBChangeInVehicle::value(Bot* bot, const Scene& scene, Information* place, float factor) const {
    // The radio factor is the same for every place of a scene, so it scales all values alike and
    // cancels out in moveSeat's ratio; at 0 it makes them all 0.
    return calculateVehicleUrgency(bot, place, scene.strengths, scene.types, place != scene.own, scene.own,
                                   scene.fireShare, scene.moveShare, bot->getSide()) *
           factor * scene.radio;
}

float BBChangeInVehicle::calculateUrgency(Bot* bot, bool fullUpdate, float /*weight*/) {
    // A bot without a slot has nowhere to store a result, so nothing is written for it.
    if (slot(bot) < 0) return 0.0f;
    if (getPlanGenerator() == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    if (!fullUpdate) return stay(bot);

    Scene scene;
    BBChange::shares(bot, scene.fireShare, scene.moveShare);
    const int side = bot->getSide();
    scene.ownHandle = bot->getCurrentEquipment();
    scene.own = place::recordOf(scene.ownHandle);
    // Without the bot's place, or the vehicle of its seat, there is nothing to rate.
    if (scene.own == nullptr) {
        reportAIAssertion(sourcePath(), __LINE__, "pOwnInfo", "Information missing about bot equipment");
        return stay(bot);
    }
    // The memory's factor counts only for an ordered behaviour of a bot that takes orders and
    // whose order list for it is empty; otherwise the factor stays 1.
    if (bot->isOrderedBehaviour(getId()) && bot->isTakingOrders() && bot->getOrderList(getId()).empty()) {
        BotMemory* memory = bot->getMemory();
        scene.order = memory != nullptr ? memory->getUrgencyFactor() : 1.0f;
    }
    const FactorTable& table = factorTable();
    if (place::isPrimary(scene.own)) {
        scene.vehicle = scene.own;
        scene.vehicleHandle = scene.ownHandle;
        scene.factors = table.driving;
    } else {
        scene.vehicleHandle = place::primaryHandleOf(scene.own, side);
        scene.vehicle = place::recordOf(scene.vehicleHandle);
        // Giving up here lets score and decide use scene.vehicle without a null test.
        if (scene.vehicle == nullptr) {
            reportAIAssertion(sourcePath(), __LINE__, "primary != __null", "No valid primary information found.");
            return stay(bot);
        }
        if (!place::hasPlugIn(scene.vehicle, IPTUnit)) {
            reportAIAssertion(sourcePath(), __LINE__, "primary->isUnit()", "Primary information is not Unit.");
            return stay(bot);
        }
        // A seat of a vehicle nobody drives of none of the three kinds counts as one on land.
        if (place::occupied(scene.vehicle))
            scene.factors = table.driven;
        else if (scene.own->isOfType(ITNaval))
            scene.factors = table.naval;
        else if (scene.own->isOfType(ITGround))
            scene.factors = table.ground;
        else if (scene.own->isOfType(ITAir))
            scene.factors = table.air;
        else
            scene.factors = table.ground;
    }
    const IAIRadio* radio = IAIRadio::instance;
    const menu::RadioMessage call = scene.own->isOfType(ITNaval) ? menu::RMLocalAbandonShip : menu::RMLocalBailOut;
    // A call heard with strength 0.25 leaves a factor of 0.75; without a radio the factor is 1.
    scene.radio = 1.0f - (radio != nullptr ? radio->getMessageStrength(call, int(bot->getBotId())) : 0.0f);
    scene.strengths = IAIEnvironment::kNoEnemy;
    scene.types = IAIEnvironment::kNoEnemy;
    if (IAIEnvironment* environment = IAIEnvironment::instance) {
        scene.strengths = environment->getEnemyStrengths(bot);
        scene.types = environment->getEnemyTypes(bot);
    }
    // The order matters: decide reads the best place and the values that score writes.
    score(bot, scene);
    return decide(bot, scene);
}

}  // namespace vosk::qv::ai
