/*
 * Rates how much an aircraft is threatened and starts or stops its evasion plan accordingly. A
 * full update adds fire and enemy aircraft into a single sum; no direction, danger or cover is
 * chosen, so the generator is given nothing but the bot. The orders weigh each enemy first and
 * then the whole sum, before weight and radio scale it.
 */
#include "AIBotBehaviour/BBTakeCover3d.h"

#include <cmath>

#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/OrderWeighting.h"
#include "AIBotBehaviour/TakeCoverRating.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kAircraftCoverPath = "AIBotBehaviour/BBTakeCover3d";

// Reports a sum that is negative or not a number, and lets the rating go on.
void checkSum(float sum) {
    if (!(sum >= 0.0f))
        reportAIAssertion(kAircraftCoverPath, __LINE__, "fUrgSum >= 0.f", "Negative urgency not alowed.");
}
}  // namespace

BBTakeCover3d::BBTakeCover3d(unsigned char id, unsigned char priority, BBPTakeCover3d* generator,
                             std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors)
    : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {
    allocateObjects();
    setAllBots(0.0f, true);
}

// Uses the generator without a null check, so it may be called only after calculateUrgency has
// found one.
float BBTakeCover3d::standDown(Bot* bot) {
    getPlanGenerator()->unInit(bot);
    setChangedTarget(bot, false);
    setUrgency(bot, 0.0f);
    return 0.0f;
}

float BBTakeCover3d::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    if (slot(bot) < 0) return 0.0f;
    auto* generator = static_cast<BBPTakeCover3d*>(getPlanGenerator());
    if (generator == nullptr) {
        setUrgency(bot, 0.0f);
        return 0.0f;
    }
    if (!fullUpdate) return keepWhileInitiated(bot);

    std::list<Bot::SpottedObject*>& spotted = bot->getSpottedEnemyObjects();
    const int side = bot->getSide();
    Information* own = takecover::record(bot->getCurrentEquipment());
    const auto* physical = own != nullptr ? static_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical)) : nullptr;
    if (own == nullptr) return standDown(bot);
    const zarn::Mat4& frame = own->getTransformation();
    const zarn::Vec3 forward(frame[8], frame[9], frame[10]);
    const zarn::Pos3 p = own->getPosition();
    Bot::IncomingFire& fire = takecover::incomingFire(bot);
    const float s = takecover::radio(menu::RMLocalCheckYourSix, bot);
    // Nothing around: no danger to rate.
    if (spotted.empty() && fire.empty()) return standDown(bot);

    float sum = 0.0f;
    OrderWeighting order(bot, getId());
    // Without a physical plug-in the aircraft is still rated, with strengths taken as against
    // infantry.
    const int type = physical != nullptr ? physical->getStrengthType() : CSTInfantry;
    const float now = takecover::gameTime();
    for (const auto& [shot, shooter] : fire) {
        if (shot == nullptr) continue;
        sum += takecover::decayed(*shot, type, now);
        checkSum(sum);
    }
    for (Bot::SpottedObject* sighting : spotted) {
        const unsigned int h = sighting->getHandle();
        Information* enemy = takecover::record(h);
        if (enemy == nullptr || enemy->getSide() == side || !enemy->isOfType(ITUnit) || !enemy->isOfType(ITAir))
            continue;
        const float g = takecover::battleStrength(*enemy, type);
        const zarn::Vec3 u = zarn::normalisedByEngineRule(enemy->getPosition() - p);
        // The dot product of two unit directions runs from -1 to 1, so this factor runs from 0 to
        // 2. An enemy of strength 4 counts 8 dead ahead, 4 abeam and 0 dead astern; its distance
        // plays no part.
        const float ahead = forward.dot(u) + 1.0f;
        sum += order.weigh(h, ahead * g);
        checkSum(sum);
    }
    if (!(sum > 0.0f)) return standDown(bot);
    sum = order.general(sum);
    // No curve limits the sum: 3 at weight 0.5 gives 1.5, or 3 when the radio term is 1.
    const float urgency = sum * weight * (1.0f + s);
    setUrgency(bot, urgency);
    // There is no target that could change, so the flag is cleared on each full rating.
    setChangedTarget(bot, false);
    generator->init(bot);
    return urgency;
}

}  // namespace vosk::qv::ai
