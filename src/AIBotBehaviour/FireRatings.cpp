/*
 * Supplies the factors and lookups from which a fire behaviour builds an enemy's rating and turns
 * the best one into an urgency. A missing radio or memory gives the neutral factor 1, while
 * missing settings or a missing unit give the value 0. Orders act in one of two ways: a filled
 * order list is matched per handle, an empty one scales the best rating as a whole. The feedback
 * books grow on request and are trimmed by the purge, which ends the life of the records it
 * removes.
 */
#include "AIBotBehaviour/FireRatings.h"

#include <algorithm>
#include <new>

#include "AI/IAIMain.h"
#include "AI/IAIRadio.h"
#include "AI/IAISettings.h"
#include "AIBot/Bot.h"
#include "AIBot/BotMemory.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIStrategic/ISAI.h"
#include "AIStrategicEntity/AIStrategicObjectManager.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai::fire {

float radioFactor(Bot* bot) {
    const IAIRadio* radio = IAIRadio::instance;
    if (radio == nullptr) return 1.0f;
    const int id = int(bot->getBotId());
    float factor = 1.0f + radio->getMessageStrength(menu::RMLocalFire, id);
    factor = factor * (1.0f + radio->getMessageStrength(menu::RMLocalCoverMe, id));
    // A hold-fire strength of 1 brings the whole product to 0, whatever the other two are. With
    // fire 0.5, cover me 0.5 and hold fire 0.2 the factor is 1.5 x 1.5 x 0.8 = 1.8.
    factor = factor * (1.0f - radio->getMessageStrength(menu::RMLocalHoldFire, id));
    return factor;
}

AIStrategicArea* orderedArea(Bot* bot) {
    const ISAI* commander = IAIMain::instance != nullptr ? IAIMain::instance->getSAI(bot->getSide()) : nullptr;
    AIStrategicObjectManager* areas = AIStrategicObjectManager::getInstance();
    if (commander == nullptr || areas == nullptr) return nullptr;
    return areas->getStrategicArea(commander->getBotOrderedPos(int(bot->getBotId())));
}

float memoryOrderFactor(Bot* bot) {
    BotMemory* memory = bot->getMemory();
    return memory != nullptr ? memory->getUrgencyFactor() : 1.0f;
}

bool generallyOrdered(Bot* bot, unsigned char behaviour) {
    return bot->isOrderedBehaviour(behaviour) && bot->isTakingOrders() && bot->getOrderList(behaviour).empty();
}

// Whether the bot is ordered is settled here once and the match count never goes back, so each
// evaluation needs a new object.
OrderMatch::OrderMatch(Bot* bot, unsigned char behaviour)
    : mBot(bot), mBehaviour(behaviour), mOrdered(bot->isOrderedBehaviour(behaviour) && bot->isTakingOrders()) {}

bool OrderMatch::matches(unsigned int handle) {
    if (!mOrdered) return false;
    const Bot::HandleList& list = mBot->getOrderList(mBehaviour);
    // An empty list matches nothing, which leaves that case to `generallyOrdered`. Matches are
    // counted, not remembered by handle: with two handles listed, passing the first one twice uses
    // up both matches.
    if (mMatched >= list.size() || std::find(list.begin(), list.end(), handle) == list.end()) return false;
    ++mMatched;
    return true;
}

zarn::Pos3 expectedPosition(Information& enemy, const zarn::Vec3& lastSeen) {
    zarn::Pos3 at(lastSeen.x, lastSeen.y, lastSeen.z);
    if (const auto* mobile = static_cast<const IPIMobile*>(enemy.getPlugIn(IPTMobile))) mobile->getPositionEstimate(at);
    return at;
}

float armourValue(int strengthType) {
    const IAISettings* settings = IAISettings::instance;
    return settings != nullptr ? settings->getArmourClassValue(strengthType) : 0.0f;
}

float battleStrength(const Information& record, int strengthType) {
    const auto* unit = static_cast<const IPIUnit*>(record.getPlugIn(IPTUnit));
    return unit != nullptr ? unit->getBattleStrength(strengthType) : 0.0f;
}

// The order factor goes in before the curve, radio and weight after it, so only the order's effect
// is bent by the slope: a best of 0.2 with a factor of 2 is read at 0.8. Each call adds to the
// bot's fire inclination, so a second call for the same choice counts it twice.
float chosenUrgency(Bot* bot, unsigned char behaviour, float best, float radio, float weight) {
    if (generallyOrdered(bot, behaviour)) best = best * memoryOrderFactor(bot);
    const float urgency = DecleiningSlopeCurve::calculate(2.0f * best) * radio * weight;
    bot->addToFireInclination(urgency);
    return urgency;
}

int FireBooks::weaponSlot(int botSlot) const {
    return botSlot >= 0 && size_t(botSlot) < mWeaponSlots.size() ? mWeaponSlots[size_t(botSlot)] : -1;
}

// The books own the record. The pointer stays valid while others are added, because the map holds
// records by pointer, but not after a purge that removes this one.
FireBooks::Feedback* FireBooks::feedback(unsigned int handle) {
    auto found = mFeedback.find(handle);
    if (found != mFeedback.end()) return found->second.get();
    auto* made = new (std::nothrow) Feedback;
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    mFeedback.emplace(handle, std::unique_ptr<Feedback>(made));
    return made;
}

void FireBooks::purge(float now) {
    // Exactly 60 seconds is not yet enough. The last purge starts at 0, so the first one runs once
    // the game time has passed 60.
    if (!(now - mLastPurge > 60.0f)) return;
    // Without an information manager no handle can be confirmed, and all records go. The iterator
    // continues from what erase returns, since the erased one is no longer valid.
    for (auto it = mFeedback.begin(); it != mFeedback.end();)
        it = informationManager == nullptr || informationManager->getInformation(it->first) == nullptr
                 ? mFeedback.erase(it)
                 : std::next(it);
    mLastPurge = now;
}

}  // namespace vosk::qv::ai::fire
