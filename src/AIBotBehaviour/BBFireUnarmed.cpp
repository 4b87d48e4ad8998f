/*
 * Rates the enemies a bot has spotted although it returns an urgency of 0 on every path; what
 * counts is the share added to the bot's fire inclination. A full update picks the best enemy,
 * stores it as the bot's object and keeps the share in mShares. Partial updates add that same
 * share again for as long as the object still resolves to a record. When a full update lacks the
 * bot's own record or plug-ins, or finds no enemy, the share is set to 0.
 */
#include "AIBotBehaviour/BBFireUnarmed.h"

#include <algorithm>
#include <cmath>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AIBot/SpottedObject.h"
#include "AIBotBehaviour/FireRatings.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIKnowledge/Knowledge/VehicleOccupied.h"
#include "AIStrategicEntity/AIStrategicArea.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/ResponseCurves.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kUnarmedSource = "AIBotBehaviour/BBFireUnarmed";
// Enemies farther than this do not count.
constexpr float kUnarmedRange = 250.0f;
}  // namespace

struct BBFireUnarmed::Evaluation {
    float now = 0.0f;
    int side = 0;
    zarn::Pos3 position;
    bool mobile = false;
    int ownType = CSTInfantry;
    AIStrategicArea* area = nullptr;
    float baseFactor = 1.0f;
    fire::OrderMatch* orders = nullptr;
};

BBFireUnarmed::BBFireUnarmed(unsigned char id, unsigned char priority)
    : BotBehaviour(id, priority), mShares(botCapacity(), 0.0f) {
    allocateObjects();
}

float BBFireUnarmed::getInclinationShare(Bot* bot) const {
    const int i = bot != nullptr ? slot(bot) : -1;
    return i >= 0 && size_t(i) < mShares.size() ? mShares[size_t(i)] : 0.0f;
}

void BBFireUnarmed::setShare(Bot* bot, float share) {
    const int i = slot(bot);
    if (i >= 0 && size_t(i) < mShares.size()) mShares[size_t(i)] = share;
}

float BBFireUnarmed::calculateUrgency(Bot* bot, bool fullUpdate, float weight) {
    const int id = bot != nullptr ? slot(bot) : -1;
    if (id < 0) return 0.0f;
    if (!fullUpdate) {
        if (informationManager != nullptr && informationManager->getInformation(getObject(id)) != nullptr) {
            setChangedTarget(bot, false);
            bot->addToFireInclination(getInclinationShare(bot));
        } else {
            // The object's record is gone, so the share is cleared too and later partial updates
            // have nothing old to add.
            setChangedTarget(bot, true);
            bot->setFiringTarget(kNoInformation);
            setShare(bot, 0.0f);
        }
        return 0.0f;
    }

    Evaluation e;
    e.now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f;
    if (bot->getBotType() != 0)
        reportAIAssertion(kUnarmedSource, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain.h implementation");
    e.side = bot->getSide();
    Information* own =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (own == nullptr) {
        reportAIAssertion(kUnarmedSource, __LINE__, "botEquipment", "Bot equipment missing");
        setShare(bot, 0.0f);
        return 0.0f;
    }
    const auto* unit = static_cast<const IPIUnit*>(own->getPlugIn(IPTUnit));
    const auto* physical = static_cast<const IPIPhysical*>(own->getPlugIn(IPTPhysical));
    if (unit == nullptr || physical == nullptr) {
        AIObject* object = own->getAIObject();
        zarn::Debug::constdebug(zarn::DTAssert, kUnarmedSource, __LINE__, "botUnit && botPhysical")
            << "Bot equipment missing necessary plugins: " << (object != nullptr ? object->getAIName() : "")
            << " UnitType: " << static_cast<const void*>(unit);
        setShare(bot, 0.0f);
        return 0.0f;
    }
    e.ownType = physical->getStrengthType();
    e.mobile = own->getPlugIn(IPTMobile) != nullptr;
    e.position = own->getPosition();
    e.area = fire::orderedArea(bot);
    // Without an ordered area nothing is taken off; standing outside one costs a quarter.
    e.baseFactor = e.area != nullptr && !e.area->isInside(e.position) ? 0.75f : 1.0f;
    fire::OrderMatch orders(bot, getId());
    e.orders = &orders;

    // Read before the loop, since setObject overwrites the stored object as better ones turn up.
    const unsigned int current = getObject(id);
    float best = 0.0f;
    float currentRating = 0.0f;
    bool currentRated = false;
    for (Bot::SpottedObject* spotted : bot->getSpottedEnemyObjects()) {
        float r = 0.0f;
        if (spotted == nullptr || !rate(bot, e, *spotted, r)) continue;
        const unsigned int h = spotted->getHandle();
        if (h == current) {
            currentRating = r;
            currentRated = true;
        }
        // A rating must exceed best, which starts at 0, so a rating of 0 is never chosen and the
        // first of equals stays.
        if (r > best) {
            best = r;
            setObject(bot, h);
        }
    }

    const float radio = fire::radioFactor(bot);
    if (best > 0.0f) {
        // The current object stays while 1.2 times its rating exceeds the best, which stops
        // flicker between near equals. With a best of 1.0, a current of 0.85 stays (1.02) and one
        // of 0.8 gives way (0.96). best is left as it is either way, and currentRated from here on
        // means that the object was kept.
        if (currentRated && 1.2f * currentRating > best)
            setObject(bot, current);
        else
            currentRated = false;
        if (fire::generallyOrdered(bot, getId())) best = best * fire::memoryOrderFactor(bot);
        setChangedTarget(bot, !currentRated);
        const float share = DecleiningSlopeCurve::calculate(2.0f * best) * radio * weight;
        // Stored with radio and weight already in it, so partial updates repeat the very same
        // amount.
        setShare(bot, share);
        bot->addToFireInclination(share);
        return 0.0f;
    }
    // Nothing rated: a change only for a bot that had an object.
    setChangedTarget(bot, !currentRated && current != kNoInformation);
    bot->setFiringTarget(kNoInformation);
    setShare(bot, 0.0f);
    return 0.0f;
}

bool BBFireUnarmed::rate(Bot* bot, Evaluation& e, Bot::SpottedObject& spotted, float& rating) {
    const unsigned int h = spotted.getHandle();
    Information* target = informationManager->getInformation(h);
    if (target == nullptr || target->getSide() == e.side) return false;
    const auto* physical = static_cast<const IPIPhysical*>(target->getPlugIn(IPTPhysical));
    if (physical == nullptr || target->isOfType(ITLowPriority) || target->isOfType(ITVegetation) ||
        target->isOfType(ITNoTemperature) || physical->getHealth() <= 0.0f)
        return false;
    const zarn::Pos3 q = fire::expectedPosition(*target, spotted.worldPosition);
    const float dx = q.x - e.position.x, dy = q.y - e.position.y, dz = q.z - e.position.z;
    // The floor of 0.5 keeps the division at the end finite when both positions coincide.
    const float d = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 0.5f);
    if (d > kUnarmedRange) return false;
    const float view = spotted.lost ? 1.0f / (1.0f + 0.05f * (e.now - spotted.lostTime)) : 1.0f;
    // Only advances the matches: the parts below test again, the object itself included.
    e.orders->matches(h);
    float areaFactor = e.baseFactor;
    // Multiplies with the base factor: own position and target both outside give 0.5625.
    if (e.mobile && e.area != nullptr && !e.area->isInside(q)) areaFactor *= 0.75f;
    if (target->getPlugIn(IPTUnit) == nullptr || !vehicleOccupied(h, e.side)) return false;

    const int targetType = physical->getStrengthType();
    // Taken from the target itself and applied to its parts as well.
    const float armour = fire::armourValue(targetType);
    float threat = 0.0f;
    float sum = 0.0f;
    unsigned int partHandle = h;
    Information* part = target;
    // The walk begins with the target itself and goes on to its secondary objects until a handle
    // resolves to no record.
    int iterator = target->getFirstSecondaryObjectIterator();
    while (part != nullptr) {
        if (const auto* u = static_cast<const IPIUnit*>(part->getPlugIn(IPTUnit))) {
            const float strength = u->getBattleStrength(e.ownType);
            // Threat sums bare strength, without armour, order or area factors, for the comparison
            // with the harmless threshold.
            threat += strength;
            const float k = e.orders->matches(partHandle) ? fire::memoryOrderFactor(bot) : 1.0f;
            sum += (part->getTemperature() + strength) * armour * k * areaFactor;
        }
        // Stands outside the unit test so that a part without a unit is passed over instead of
        // looping forever.
        partHandle = target->getSecondaryObject(iterator, e.side);
        part = informationManager->getInformation(partHandle);
    }
    // The divisor is 0.3 times the distance: with full view a sum of 60 gives 2 at 100 and 1 at
    // 200. For a harmless target the 2 then becomes 0.66.
    float r = sum * view / (1.5f * d * 0.2f);
    if (float(bot->getHarmlessThrsh()) >= threat) r = r * 0.33f;
    rating = r;
    return true;
}

}  // namespace vosk::qv::ai
